// FENOX in directories of many entries, as a user runs it (a whole process, keys from a pipe,
// output to /dev/null), side by side with the host's own tools doing the same work in the same
// run. Start-up in 100,000 and in 1,000,000 entries of three kinds (random long names, 8.3
// names, and long names that share one stem, made in order, as a camera names its pictures)
// against ls (sorted, no stat, C locale, to /dev/null), with the memory both hold. M with :V of
// 384 files of 4 KiB into a directory that already holds 100,000 other entries and into an
// empty one, and out of a 100,000-entry directory (the host's side listing it first, as FENOX
// does at its start), against cp --preserve=timestamps of those files followed by diff -q
// --to-file of exactly them. Ten N in 100,000 entries against start-up alone. Each figure is the
// median of paired runs, the two sides one after the other, the host's caches warm for both. The
// directories are made on tmpfs (/dev/shm) where it has room for them, one kind at a time.
// Prints its figures; it is not a test.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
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
constexpr int kPairs = 9;
constexpr int kHugePairs = 5;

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

// Removes a directory of files, quickly.
void RemoveDirectory(const std::string& path) {
  if (DIR* directory = ::opendir(path.c_str())) {
    int fd = ::dirfd(directory);
    while (const dirent* entry = ::readdir(directory)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") ::unlinkat(fd, name.c_str(), 0);
    }
    ::closedir(directory);
  }
  ::rmdir(path.c_str());
}

// The files a mass copy takes: valid 8.3 names that sort before every other name, so that they
// are the first entries FENOX's table holds.
std::string CopiedName(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "0copy%03d.dat", i);
  return name;
}

std::string RandomLetters(std::mt19937& random, int count) {
  std::string letters(static_cast<std::size_t>(count), 'a');
  for (char& c : letters) c = static_cast<char>('a' + random() % 26);
  return letters;
}

enum class Kind { kRandom, kShort, kCamera };

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::kRandom: return "random long names";
    case Kind::kShort: return "8.3 names";
    case Kind::kCamera: return "long names of one stem made in order";
  }
  return "";
}

// `count` entries of a kind: the copied files first (when `copied`), then empty files.
void MakeDirectory(const std::string& directory, Kind kind, int count, bool copied) {
  ::mkdir(directory.c_str(), 0755);
  std::mt19937 random(1);
  int first = copied ? kCopiedFiles : 0;
  for (int i = 0; i < first; ++i) MakeFile(directory + "/" + CopiedName(i), kCopiedBytes);
  char name[64];
  for (int i = first; i < count; ++i) {
    switch (kind) {
      case Kind::kRandom:
        std::snprintf(name, sizeof name, "%s quarterly report %d.txt", RandomLetters(random, 6).c_str(), i);
        break;
      case Kind::kShort:
        std::snprintf(name, sizeof name, "%s.%s", RandomLetters(random, 8).c_str(), RandomLetters(random, 3).c_str());
        break;
      case Kind::kCamera: std::snprintf(name, sizeof name, "PXL_20240501_%09d.jpg", i); break;
    }
    MakeFile(directory + "/" + name, 0);
  }
}

std::string root;

std::string At(const std::string& relative) { return root + "/" + relative; }

// FENOX over C: = `directory` and B: = `target`, typing `keys`; the end of its input then ends it.
bench::ProcessSpec Fenox(const std::string& directory, const std::string& target, const std::string& keys) {
  return bench::ProcessSpec{{FENOX_PROGRAM, "-?"},
                            {"DOS_DRIVES=C=" + At(directory) + ";B=" + At(target), "DOS_PRINTER=/dev/null"},
                            At(directory),
                            keys};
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

// Removes the copies a run left in a target, in any letter case.
void ClearTarget(void* context) {
  const std::string& target = *static_cast<const std::string*>(context);
  for (int i = 0; i < kCopiedFiles; ++i) {
    std::string name = CopiedName(i);
    ::unlink((target + "/" + name).c_str());
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    ::unlink((target + "/" + name).c_str());
  }
}

void StartUp(Kind kind, int entries) {
  const std::string directory = "startup";
  MakeDirectory(At(directory), kind, entries, true);
  std::printf("\nStart-up in %d entries, %s\n", entries, KindName(kind));
  bench::Run(Ls(directory));  // the caches warm for both
  bench::Medians medians =
      bench::PairedMedians(entries > kLargeEntries ? kHugePairs : kPairs, Ls(directory), Fenox(directory, "target", "x"));
  bench::Line("ls (C locale, sorted, no stat) > /dev/null", medians.first.seconds);
  bench::Line("FENOX from its start to X, its table full at 384", medians.second.seconds);
  bench::Ratio("FENOX / ls, " + std::to_string(entries) + " " + KindName(kind), medians.ratio, 1.0);
  if (entries == kHugeEntries && kind == Kind::kRandom) {
    std::printf("  %-62s %9ld KiB\n", "ls's most memory", medians.first.maxResidentKiB);
    std::printf("  %-62s %9ld KiB\n", "FENOX's most memory", medians.second.maxResidentKiB);
    bench::Ratio("FENOX's memory / ls's, " + std::to_string(entries) + " entries",
                 static_cast<double>(medians.second.maxResidentKiB) / static_cast<double>(medians.first.maxResidentKiB),
                 1.0);
  }
  RemoveDirectory(At(directory));
}

// With `listed`, the host's side lists the source directory first, as FENOX shows it at its
// start: so both sides see the directory the user works in.
void MassCopy(const std::string& what, const std::string& directory, const std::string& target, bool listed,
              double goal) {
  std::printf("\nM with :V of %d files of %d bytes %s\n", kCopiedFiles, kCopiedBytes, what.c_str());
  std::string clear = At(target);
  std::string host = CopyAndCompare(directory, target);
  if (listed) host = "(cd " + Quoted(At(directory)) + " && LC_ALL=C ls > /dev/null) && " + host;
  bench::Medians medians =
      bench::PairedMedians(kPairs, Shelled(host), Fenox(directory, target, "w0COPY*.*\rmb:v\r"), &ClearTarget, &clear);
  int copied = 0;
  for (int i = 0; i < kCopiedFiles; ++i) copied += ::access(At(target + "/" + CopiedName(i)).c_str(), F_OK) == 0;
  bench::Line(std::string(listed ? "ls of the source, " : "") + "cp --preserve=timestamps, diff -q --to-file",
              medians.first.seconds);
  bench::Line("FENOX from its start through W, M B:V to the end (" + std::to_string(copied) + " copied)",
              medians.second.seconds);
  bench::Ratio("FENOX / cp + diff, " + what, medians.ratio, goal);
}

// Where the directories go: tmpfs when it has the room and the inodes for them.
std::string Base() {
  struct statvfs shm;
  if (::statvfs("/dev/shm", &shm) == 0 && ::access("/dev/shm", W_OK) == 0 &&
      shm.f_favail > static_cast<fsfilcnt_t>(kHugeEntries + 3 * kLargeEntries))
    return "/dev/shm";
  const char* temporary = std::getenv("TMPDIR");
  return temporary != nullptr ? temporary : "/tmp";
}

}  // namespace

int main() {
  root = Base() + "/dos_directory_bench." + std::to_string(::getpid());
  ::mkdir(root.c_str(), 0755);
  std::printf("dos_directory_bench: directories in %s, medians of paired runs\n", root.c_str());
  ::mkdir(At("target").c_str(), 0755);

  for (Kind kind : {Kind::kRandom, Kind::kShort, Kind::kCamera})
    for (int entries : {kLargeEntries, kHugeEntries}) StartUp(kind, entries);

  MakeDirectory(At("small"), Kind::kRandom, kSmallEntries, true);
  MakeDirectory(At("crowded"), Kind::kRandom, kLargeEntries, false);
  MassCopy("into 100000 other entries", "small", "crowded", false, 3.0);
  MassCopy("into an empty directory", "small", "target", false, 1.5);
  RemoveDirectory(At("crowded"));

  MakeDirectory(At("large"), Kind::kRandom, kLargeEntries, true);
  MassCopy("out of 100000 entries", "large", "target", true, 3.0);
  std::printf("\nTen N in %d entries\n", kLargeEntries);
  bench::Medians tenN = bench::PairedMedians(kPairs, Fenox("large", "target", "x"), Fenox("large", "target", "nnnnnnnnnnx"));
  bench::Line("FENOX from its start to X", tenN.first.seconds);
  bench::Line("FENOX from its start through ten N to X", tenN.second.seconds);
  bench::AtMost("what ten N add", (tenN.ratio - 1) * 100, 5, "%");

  bench::PrintSummary();
  Shell("rm -rf " + Quoted(root));
  return 0;
}
