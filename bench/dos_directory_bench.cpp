// FENOX in directories of many entries, as a user runs it (a whole process, keys from a pipe,
// output to /dev/null), side by side with the host's own tools doing the same work in the same
// run: start-up in 100,000 and in 1,000,000 entries against ls (sorted, no stat, C locale, to
// /dev/null), with the memory both hold; the same count of names that share 1,000 six-letter
// stems against ordinary names; M with :V of 384 files of 4 KiB out of a 2,000-entry and out of
// a 100,000-entry directory (the host's side listing it first, as FENOX does at its start), and
// into a directory that already holds 100,000 other entries, against cp --preserve=timestamps
// of those files followed by diff -q --to-file of exactly them; ten N in the 100,000-entry directory against start-up alone. Each figure is the fastest
// of a few runs, the two sides run by turns, the host's caches warm for both. The directories
// are made on tmpfs (/dev/shm) where there is one. Prints its figures; it is not a test.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench/whole_process.h"

namespace {

constexpr int kLargeEntries = 100000;
constexpr int kHugeEntries = 1000000;
constexpr int kSmallEntries = 2000;
constexpr int kCopiedFiles = 384;
constexpr int kCopiedBytes = 4096;
constexpr int kStems = 1000;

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

// `count` entries: the copied files (when `copied`), then empty files of long names with their
// own stems.
void MakeOrdinaryDirectory(const std::string& directory, int count, bool copied) {
  ::mkdir(directory.c_str(), 0755);
  std::mt19937 random(1);
  int first = copied ? kCopiedFiles : 0;
  for (int i = 0; i < first; ++i) MakeFile(directory + "/" + CopiedName(i), kCopiedBytes);
  for (int i = first; i < count; ++i)
    MakeFile(directory + "/" + RandomStem(random) + " quarterly report " + std::to_string(i) + ".txt", 0);
}

// `count` long names of 1,000 six-letter stems that agree in their first three letters, so
// that the aliases of many stems compete for the same numbers.
void MakeSharedStemDirectory(const std::string& directory, int count) {
  ::mkdir(directory.c_str(), 0755);
  for (int i = 0; i < count; ++i) {
    int stem = i % kStems;
    std::string name = "rep";
    name += static_cast<char>('a' + stem / 100);
    name += static_cast<char>('a' + stem / 10 % 10);
    name += static_cast<char>('a' + stem % 10);
    MakeFile(directory + "/" + name + " quarterly report " + std::to_string(i) + ".txt", 0);
  }
}

std::string root;

std::string At(const std::string& relative) { return root + "/" + relative; }

// FENOX over C: = `directory` and B: = `target`, typing `keys`; the end of its input then ends it.
bench::ProcessSpec Fenox(const std::string& directory, const std::string& target, const std::string& keys,
                         const std::string& output = "/dev/null") {
  return bench::ProcessSpec{{FENOX_PROGRAM, "-?"},
                            {"DOS_DRIVES=C=" + At(directory) + ";B=" + At(target), "DOS_PRINTER=/dev/null"},
                            At(directory),
                            keys,
                            output};
}

bench::ProcessSpec Ls(const std::string& directory) {
  return bench::ProcessSpec{{"ls"}, {"LC_ALL=C"}, At(directory), {}};
}

bench::ProcessSpec Shelled(const std::string& command) { return bench::ProcessSpec{{"sh", "-c", command}, {}, root, {}}; }

// The copied files of `directory` into `target` by the host's tools, and their comparison.
std::string CopyAndCompare(const std::string& directory, const std::string& target) {
  std::string names;
  for (int i = 0; i < kCopiedFiles; ++i) names += " " + Quoted(At(directory + "/" + CopiedName(i)));
  return "cp --preserve=timestamps" + names + " " + Quoted(At(target)) + " && diff -q --to-file=" +
         Quoted(At(target)) + names;
}

// Removes the copies a run left in a target that holds other entries, or empties the target.
struct Target {
  std::string path;
  bool others;
};
void ClearTarget(void* context) {
  const Target& target = *static_cast<const Target*>(context);
  if (!target.others) {
    Shell("rm -rf " + Quoted(target.path) + " && mkdir " + Quoted(target.path));
    return;
  }
  for (int i = 0; i < kCopiedFiles; ++i) ::unlink((target.path + "/" + CopiedName(i)).c_str());
}

void StartUp(int entries, const std::string& directory, double target, bool memory) {
  std::printf("\nStart-up in %d entries\n", entries);
  bench::Pair best = bench::BestOfBoth(entries > kLargeEntries ? 3 : 7, Ls(directory), Fenox(directory, "target", "x"));
  bench::Line("ls (C locale, sorted, no stat) > /dev/null", best.first.seconds);
  bench::Line("FENOX from its start to X, its table full at 384", best.second.seconds);
  bench::Ratio("FENOX / ls in " + std::to_string(entries) + " entries", best.second.seconds / best.first.seconds, target);
  if (memory) {
    std::printf("  %-62s %9ld KiB\n", "ls's most memory", best.first.maxResidentKiB);
    std::printf("  %-62s %9ld KiB\n", "FENOX's most memory", best.second.maxResidentKiB);
    bench::Ratio("FENOX's memory / ls's in " + std::to_string(entries) + " entries",
                 static_cast<double>(best.second.maxResidentKiB) / static_cast<double>(best.first.maxResidentKiB), 1.0);
  }
}

// With `listed`, the host's side lists the source directory first, as FENOX shows it at its
// start: so both sides see the directory the user works in.
void MassCopy(const std::string& what, const std::string& directory, const std::string& target, bool others,
              bool listed) {
  std::printf("\nM with :V of %d files of %d bytes %s\n", kCopiedFiles, kCopiedBytes, what.c_str());
  Target clear{At(target), others};
  std::string host = CopyAndCompare(directory, target);
  if (listed) host = "(cd " + Quoted(At(directory)) + " && LC_ALL=C ls > /dev/null) && " + host;
  bench::Pair best = bench::BestOfBoth(5, Shelled(host),
                                       Fenox(directory, target, "w0COPY*.*\rmb:v\r"), &ClearTarget, &clear);
  int copied = 0;
  for (int i = 0; i < kCopiedFiles; ++i) {
    std::string name = CopiedName(i);  // made under its DOS name, in upper case
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    copied += ::access(At(target + "/" + name).c_str(), F_OK) == 0;
  }
  bench::Line(std::string(listed ? "ls of the source, " : "") + "cp --preserve=timestamps, diff -q --to-file",
              best.first.seconds);
  bench::Line("FENOX from its start through W, M B:V to the end (" + std::to_string(copied) + " copied)",
              best.second.seconds);
  bench::Ratio("FENOX / cp + diff, " + what, best.second.seconds / best.first.seconds, 3.0);
}

}  // namespace

int main() {
  const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : std::getenv("TMPDIR");
  root = std::string(base != nullptr ? base : "/tmp") + "/dos_directory_bench." + std::to_string(::getpid());
  ::mkdir(root.c_str(), 0755);
  std::printf("dos_directory_bench: directories in %s\n", root.c_str());
  MakeOrdinaryDirectory(At("large"), kLargeEntries, true);
  MakeOrdinaryDirectory(At("small"), kSmallEntries, true);
  MakeOrdinaryDirectory(At("crowded"), kLargeEntries, false);
  MakeOrdinaryDirectory(At("huge"), kHugeEntries, true);
  MakeSharedStemDirectory(At("shared"), kLargeEntries);
  ::mkdir(At("target").c_str(), 0755);

  StartUp(kLargeEntries, "large", 1.0, false);
  StartUp(kHugeEntries, "huge", 1.2, true);

  std::printf("\nStart-up in %d names of %d shared stems\n", kLargeEntries, kStems);
  bench::Pair stems = bench::BestOfBoth(7, Fenox("large", "target", "x"), Fenox("shared", "target", "x"));
  bench::Line("FENOX, ordinary names (the directory above)", stems.first.seconds);
  bench::Line("FENOX, names of shared stems", stems.second.seconds);
  bench::Ratio("shared stems / ordinary names", stems.second.seconds / stems.first.seconds, 1.5);

  MassCopy("out of 2000 entries", "small", "target", false, false);
  MassCopy("out of 100000 entries", "large", "target", false, true);
  MassCopy("into 100000 other entries", "small", "crowded", true, false);

  std::printf("\nTen N in %d entries\n", kLargeEntries);
  bench::Pair tenN = bench::BestOfBoth(9, Fenox("large", "target", "x"), Fenox("large", "target", "nnnnnnnnnnx"));
  bench::Line("FENOX from its start to X", tenN.first.seconds);
  bench::Line("FENOX from its start through ten N to X", tenN.second.seconds);
  bench::AtMost("what ten N add", (tenN.second.seconds - tenN.first.seconds) / tenN.first.seconds * 100, 5, "%");

  bench::PrintSummary();
  Shell("rm -rf " + Quoted(root));
  return 0;
}
