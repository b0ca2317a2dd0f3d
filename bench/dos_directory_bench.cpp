// FENOX in directories of many entries, side by side with the host's own tools in the same run:
// start-up in a 100,000-entry directory against ls (sorted, no stat, C locale); the same count
// of names that share 1,000 six-letter stems against ordinary names; M with :V of 384 files of
// 4 KiB out of a 2,000-entry and out of a 100,000-entry directory against cp --preserve=timestamps
// followed by diff -rq; ten N in the 100,000-entry directory against start-up alone. Each
// figure is the fastest of a few runs, each run a fresh start of DOS (nothing kept from the one
// before), with the host's caches warm for both sides, the two sides run by turns. Prints its figures; it is not a test.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "fenox/loop/startup.h"
#include "platform/scripted_disk.h"
#include "platform/scripted_machine.h"

namespace {

constexpr int kLargeEntries = 100000;
constexpr int kSmallEntries = 2000;
constexpr int kCopiedFiles = 384;
constexpr int kCopiedBytes = 4096;
constexpr int kStems = 1000;

double Seconds(const std::function<void()>& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The fastest of `runs` of each of two jobs, run by turns, so that a machine busy for a while
// slows both alike.
std::pair<double, double> BestOfBoth(int runs, const std::function<void()>& first, const std::function<void()>& second,
                                     const std::function<void()>& before = {}) {
  double a = 1e9, b = 1e9;
  for (int i = 0; i < runs; ++i) {
    if (before) before();
    a = std::min(a, Seconds(first));
    if (before) before();
    b = std::min(b, Seconds(second));
  }
  return {a, b};
}

void Shell(const std::string& command) {
  if (std::system(command.c_str()) != 0) std::fprintf(stderr, "failed: %s\n", command.c_str());
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

void MakeFile(const std::string& path, int bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) {
    std::perror(path.c_str());
    return;
  }
  std::string contents(static_cast<std::size_t>(bytes), 'c');
  if (bytes > 0 && ::write(fd, contents.data(), contents.size()) != bytes) std::perror(path.c_str());
  ::close(fd);
}

// The files a mass copy takes: valid 8.3 names that sort before every other name, so that they
// are the first entries FENOX's table holds.
std::string CopiedName(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "0copy%03d.dat", i);
  return name;
}

std::string RandomStem(std::mt19937& random) {
  std::string stem(6, 'a');
  for (char& c : stem) c = static_cast<char>('a' + random() % 26);
  return stem;
}

// `count` entries: the copied files, then empty files of long names with their own stems.
void MakeOrdinaryDirectory(const pc::ScriptedDisk& disk, const std::string& directory, int count) {
  disk.MakeDirectory(directory);
  std::mt19937 random(1);
  for (int i = 0; i < kCopiedFiles; ++i) MakeFile(disk.HostPath(directory + "/" + CopiedName(i)), kCopiedBytes);
  for (int i = kCopiedFiles; i < count; ++i)
    MakeFile(disk.HostPath(directory + "/" + RandomStem(random) + " quarterly report " + std::to_string(i) + ".txt"),
             0);
}

// `count` long names of 1,000 six-letter stems that agree in their first three letters, so
// that the aliases of many stems compete for the same numbers.
void MakeSharedStemDirectory(const pc::ScriptedDisk& disk, const std::string& directory, int count) {
  disk.MakeDirectory(directory);
  for (int i = 0; i < count; ++i) {
    int stem = i % kStems;
    std::string name = "rep";
    name += static_cast<char>('a' + stem / 100);
    name += static_cast<char>('a' + stem / 10 % 10);
    name += static_cast<char>('a' + stem % 10);
    MakeFile(disk.HostPath(directory + "/" + name + " quarterly report " + std::to_string(i) + ".txt"), 0);
  }
}

struct Fenox {
  pc::ScriptedDisk& disk;
  pc::ScriptedMachine& machine;

  // One run of FENOX from its start to X over C: = `directory` and B: = target: a fresh DOS,
  // as a new process has.
  void Run(const std::string& directory, const std::string& keys) {
    machine.stdoutBytes.clear();
    disk.StartDos("C=" + directory + ";B=target");
    machine.TypeWhenAsked(keys);
    const char* argv[] = {"FENOX", "-?"};
    try {
      FenoxMain(2, argv);
    } catch (const pc::ProgramEnded&) {
    }
  }

  int Count(const std::string& text) const {
    int found = 0;
    for (std::size_t at = machine.stdoutBytes.find(text); at != std::string::npos;
         at = machine.stdoutBytes.find(text, at + 1))
      ++found;
    return found;
  }
};

void Line(const char* what, double seconds) { std::printf("  %-58s %8.1f ms\n", what, seconds * 1000); }

void Ratio(const char* what, double ratio, double target) {
  std::printf("  %-58s %8.2fx (target at most %.2fx) %s\n", what, ratio, target, ratio <= target ? "" : "MISSED");
}

}  // namespace

int main() {
  pc::ScriptedDisk disk;
  pc::ScriptedMachine machine;
  Fenox fenox{disk, machine};
  std::printf("dos_directory_bench: directories in %s\n", disk.Root().c_str());
  MakeOrdinaryDirectory(disk, "large", kLargeEntries);
  MakeOrdinaryDirectory(disk, "small", kSmallEntries);
  MakeSharedStemDirectory(disk, "shared", kLargeEntries);
  disk.MakeDirectory("target");
  auto emptyTarget = [&] { Shell("rm -rf " + Quoted(disk.HostPath("target")) + " && mkdir " + Quoted(disk.HostPath("target"))); };

  std::printf("\nStart-up in %d entries\n", kLargeEntries);
  auto [ls, startUp] = BestOfBoth(
      7, [&] { Shell("cd " + Quoted(disk.HostPath("large")) + " && LC_ALL=C ls > /dev/null"); },
      [&] { fenox.Run("large", "x"); });
  bool full = fenox.Count("Too many files") == 1;
  Line("ls (C locale, sorted, no stat) > /dev/null", ls);
  Line(full ? "FENOX from its start to X (its table full at 384)" : "FENOX from its start to X: TABLE NOT FULL", startUp);
  Ratio("FENOX / ls", startUp / ls, 1.5);

  std::printf("\nStart-up in %d names of %d shared stems\n", kLargeEntries, kStems);
  auto [ordinary, shared] = BestOfBoth(7, [&] { fenox.Run("large", "x"); }, [&] { fenox.Run("shared", "x"); });
  Line("FENOX, ordinary names (the directory above)", ordinary);
  Line("FENOX, names of shared stems", shared);
  Ratio("shared stems / ordinary names", shared / ordinary, 1.5);

  for (const auto& [name, count] : {std::pair<const char*, int>{"small", kSmallEntries}, {"large", kLargeEntries}}) {
    const char* directory = name;  // named anew, since lambdas cannot capture a binding
    const int entries = count;
    std::printf("\nM with :V of %d files of %d bytes out of %d entries\n", kCopiedFiles, kCopiedBytes, entries);
    std::string names;
    for (int i = 0; i < kCopiedFiles; ++i) names += " " + Quoted(disk.HostPath(std::string(directory) + "/" + CopiedName(i)));
    auto [host, copy] = BestOfBoth(
        5,
        [&] {
          Shell("cp --preserve=timestamps" + names + " " + Quoted(disk.HostPath("target")) + " && { diff -rq " +
                Quoted(disk.HostPath(directory)) + " " + Quoted(disk.HostPath("target")) + " > /dev/null; true; }");
        },
        [&] { fenox.Run(directory, "w*.*\rmb:v\rx"); }, emptyTarget);
    int done = fenox.Count(" Verifying  Done");
    Line("cp --preserve=timestamps, then diff -rq", host);
    std::string what = "FENOX from its start through W *.*, M B:V and X (" + std::to_string(done) + " done)";
    Line(what.c_str(), copy);
    Ratio("FENOX / cp + diff", copy / host, 3.0);
  }

  std::printf("\nTen N in %d entries\n", kLargeEntries);
  auto [alone, tenN] = BestOfBoth(9, [&] { fenox.Run("large", "x"); }, [&] { fenox.Run("large", "nnnnnnnnnnx"); });
  Line("FENOX from its start to X", alone);
  Line("FENOX from its start through ten N to X", tenN);
  std::printf("  %-58s %8.1f %% (target under 5 %%) %s\n", "what ten N add", (tenN - alone) / alone * 100,
              (tenN - alone) / alone < 0.05 ? "" : "MISSED");
  return 0;
}
