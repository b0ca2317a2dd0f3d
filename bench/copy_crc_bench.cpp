// The checksum on one 256 MiB file, side by side with the host's own tools: CrcFile against
// cksum, against reading the file with cat, against the checksum's definition written byte by
// byte, and against the fastest loop for the checksum found (the reference its figure is held
// to); then N as a user runs it, FENOX as a whole program against that loop as a program of its
// own (this bench, started with --checksum). Then verified copies as a user makes them, whole
// programs on the disk (not tmpfs): C:V of one 1 GiB file against cp --preserve=timestamps
// followed by cmp, and M:V of 384 files of 1 MiB against cp followed by diff -q --to-file, each
// with the most memory FENOX held. The whole programs' figures are medians of runs paired by
// turns. Nothing is dropped from the page
// cache: the sources are read warm, and each run writes its targets anew. Prints its figures;
// it is not a test.
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/whole_process.h"
#include "fenox/commands/copy.h"
#include "fenox/commands/crc.h"
#include "fenox/table/file_table.h"
#include "fenox/table/sweep_state.h"
#include "platform/pc/heap.h"
#include "platform/testing/scripted_disk.h"
#include "platform/testing/scripted_machine.h"

namespace {

constexpr std::size_t kFileBytes = 256u << 20;
constexpr std::size_t kCopiedFileBytes = 1024u << 20;
constexpr int kManyFiles = 384;
constexpr std::size_t kManyFileBytes = 1u << 20;
constexpr double kMiB = 1024.0 * 1024.0;

double Seconds(const std::function<void()>& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The fastest of three runs, so that one disturbed run does not decide.
double BestOfThree(const std::function<void()>& work) {
  double best = Seconds(work);
  for (int i = 0; i < 2; ++i) best = std::min(best, Seconds(work));
  return best;
}

void Report(const char* what, double seconds) {
  std::printf("  %-44s %8.3f s  %8.1f MiB/s\n", what, seconds, kFileBytes / kMiB / seconds);
}

void Shell(const std::string& command) {
  if (std::system(command.c_str()) != 0) std::fprintf(stderr, "failed: %s\n", command.c_str());
}

void MakeFile(const std::string& path, std::size_t bytes = kFileBytes) {
  std::vector<uint8_t> block(1 << 20);
  uint32_t state = 2463534242u ^ static_cast<uint32_t>(path.size());
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  for (std::size_t done = 0; done < bytes; done += block.size()) {
    for (uint8_t& byte : block) {
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      byte = static_cast<uint8_t>(state);
    }
    if (::write(fd, block.data(), block.size()) != static_cast<ssize_t>(block.size())) std::perror("write");
  }
  ::close(fd);
}

// The checksum written out step by step as its definition reads.
uint16_t DefinitionLoop(const uint8_t* bytes, std::size_t count, uint16_t crc) {
  for (std::size_t i = 0; i < count; ++i) {
    bool high = (crc & 0x8000) != 0;
    crc = static_cast<uint16_t>(crc << 1);
    crc = static_cast<uint16_t>((crc & 0xFF00) | ((crc + bytes[i]) & 0x00FF));
    if (high) crc ^= 0xA097;
  }
  return crc;
}

// The fastest loop found for the checksum. Each byte's step is bound by the one before through
// the low byte (double it, add the byte, fold in 0x97 or not: two instructions), so the loop
// keeps that chain alone: the high byte is not kept, only which steps fold in 0xA097. Whether
// step k does is the top bit of the low byte eight steps earlier, changed by the folds one and
// three steps earlier; a table gives four of them at once from four such top bits and the last
// three folds. The top bits come from the group of four before the last one, so that the
// table is read while the chain goes on.
struct alignas(32) FoldEntry {
  uint32_t lowMask[4];  // what the low byte takes at each of the four steps: 0x97 or 0
  uint32_t folds;       // the last three folds after the four steps, in bits 4 to 6
};

constexpr std::array<FoldEntry, 128> FoldTable() {
  std::array<FoldEntry, 128> table{};
  for (uint32_t index = 0; index < table.size(); ++index) {
    uint32_t folds = index >> 4;
    for (int k = 0; k < 4; ++k) {
      uint32_t fold = ((index >> (3 - k)) ^ folds ^ (folds >> 2)) & 1;
      table[index].lowMask[k] = fold ? 0x97 : 0;
      folds = ((folds << 1) | fold) & 7;
    }
    table[index].folds = folds << 4;
  }
  return table;
}
constexpr std::array<FoldEntry, 128> kFolds = FoldTable();

uint16_t FastestLoop(const uint8_t* bytes, std::size_t count, uint16_t crc) {
  uint32_t low = crc & 0xFF;  // bits above bit 7 never count
  // The high byte read as the top bits that made it: eight to five steps back, four to one.
  uint32_t olderTops = crc >> 12 & 0xF, recentTops = crc >> 8 & 0xF;
  uint32_t folds = 0;
  std::size_t whole = count & ~std::size_t{3};
  for (std::size_t i = 0; i < whole; i += 4) {
    const FoldEntry& entry = kFolds[olderTops | folds];
    folds = entry.folds;
    olderTops = recentTops;
    uint32_t tops = low & 0x80;
    low = (low * 2 + bytes[i]) ^ entry.lowMask[0];
    tops = tops * 2 + (low & 0x80);
    low = (low * 2 + bytes[i + 1]) ^ entry.lowMask[1];
    tops = tops * 2 + (low & 0x80);
    low = (low * 2 + bytes[i + 2]) ^ entry.lowMask[2];
    tops = tops * 2 + (low & 0x80);
    low = (low * 2 + bytes[i + 3]) ^ entry.lowMask[3];
    recentTops = tops >> 7;
  }
  uint32_t high = olderTops << 4 | recentTops;
  if (folds & 0x10) high ^= 0xA0;  // the last fold: bits 7 and 5
  if (folds & 0x20) high ^= 0x40;  // two back, shifted once since: bit 6
  if (folds & 0x40) high ^= 0x80;  // three back, its bit 5 shifted twice: bit 7
  crc = static_cast<uint16_t>((high & 0xFF) << 8 | (low & 0xFF));
  return DefinitionLoop(bytes + whole, count - whole, crc);
}

// A checksum loop over the file read in large blocks straight from the host.
uint16_t ChecksumOfFile(const std::string& path, uint16_t (*loop)(const uint8_t*, std::size_t, uint16_t)) {
  std::vector<uint8_t> block(1 << 20);
  uint16_t crc = 0;
  int fd = ::open(path.c_str(), O_RDONLY);
  for (ssize_t got; (got = ::read(fd, block.data(), block.size())) > 0;)
    crc = loop(block.data(), static_cast<std::size_t>(got), crc);
  ::close(fd);
  return crc;
}

// As N prints it: "48 2B".
std::string CrcText(uint16_t crc) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X %02X", crc >> 8, crc & 0xFF);
  return text;
}

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++count;
  return count;
}

std::string ThisProgram() {
  char path[4096];
  ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : "copy_crc_bench";
}

// Pairs of runs for each whole-program figure.
constexpr int kPairs = 7;

void PrintMedians(const char* first, const char* second, const bench::Medians& medians) {
  bench::Line(first, medians.first.seconds);
  bench::Line(second, medians.second.seconds);
}

}  // namespace

int main(int argc, char** argv) {
  // The fastest loop as a program of its own, for the whole-program figure of N.
  if (argc == 3 && std::string(argv[1]) == "--checksum") {
    std::printf("%s\n", CrcText(ChecksumOfFile(argv[2], FastestLoop)).c_str());
    return 0;
  }
  pc::ScriptedDisk disk;
  pc::ScriptedMachine machine;
  pc::ResetHeap(60 * 1024);
  SweepStateInit();
  FileTableInit();
  disk.StartDos();
  const std::string source = disk.HostPath("big.dat");
  std::printf("copy_crc_bench: one file of %zu MiB in %s\n", kFileBytes >> 20, disk.Root().c_str());
  std::printf("Warm: nothing is dropped from the page cache; the sources are read from it, and every run\n"
              "writes its targets anew, into a directory emptied before it.\n");
  MakeFile(source);

  // FENOX's view of the disk: C:\ with the one entry.
  SweepState.viewedDrive = "C:";
  SweepState.viewedPath = "C:\\";
  SweepState.driveLetters = "ABCDE";
  auto* entry = static_cast<DirEntry*>(pc::HeapAllocate(sizeof(DirEntry)));
  SetEntryName(*entry, "BIG     .DAT");
  entry->size = static_cast<int32_t>(kFileBytes);
  entry->sizeK = static_cast<int32_t>(kFileBytes / 1024);
  entry->mark = kUntagged;
  FileTable.entries[FileTable.count++] = entry;

  std::printf("\nChecksum\n");
  double cat = BestOfThree([&] { Shell("cat '" + source + "' > /dev/null"); });
  double cksum = BestOfThree([&] { Shell("cksum '" + source + "' > /dev/null"); });
  uint16_t definition = 0, reference = 0;
  double byteByByte = BestOfThree([&] { definition = ChecksumOfFile(source, DefinitionLoop); });
  double loop = BestOfThree([&] { reference = ChecksumOfFile(source, FastestLoop); });
  double crcFile = BestOfThree([&] {
    machine.stdoutBytes.clear();
    CrcFile(0);
  });
  Report("cat > /dev/null (reading alone)", cat);
  Report("cksum", cksum);
  Report("the definition, byte by byte", byteByByte);
  Report("reference: the fastest loop found", loop);
  Report("CrcFile (20480-byte blocks through DOS)", crcFile);
  const std::string expected = CrcText(reference);
  bool agrees = definition == reference && machine.stdoutBytes.find(expected) != std::string::npos;
  std::printf("  %-44s %8.2fx (target at most 1.20x) %s; checksums %s (%s)\n", "CrcFile / reference", crcFile / loop,
              crcFile / loop <= 1.2 ? "met" : "MISSED", agrees ? "agree" : "DIFFER", expected.c_str());
  bench::Ratio("CrcFile / the fastest loop found", crcFile / loop, 1.2);

  // N as a user runs it, against the fastest loop as a program.
  const std::string copies = disk.HostPath("copies");
  Shell("mkdir -p '" + copies + "/one' '" + copies + "/many' '" + copies + "/to'");
  const std::string output = copies + "/output.txt";
  auto fenox = [&](const std::string& directory, const std::string& drives, const std::string& keys) {
    bench::ProcessSpec spec{{FENOX_PROGRAM, "-?"}, {"DOS_DRIVES=" + drives, "DOS_PRINTER=/dev/null"}, directory, keys};
    spec.output = output;
    return spec;
  };
  auto shell = [&](const std::string& command) { return bench::ProcessSpec{{"sh", "-c", command}, {}, copies, {}}; };
  std::printf("\nN of one file of %zu MiB, whole programs\n", kFileBytes >> 20);
  bench::ProcessSpec loopProgram{{ThisProgram(), "--checksum", source}, {}, disk.Root(), {}};
  loopProgram.output = copies + "/loop.txt";
  bench::Medians n = bench::PairedMedians(kPairs, loopProgram, fenox(disk.Root(), "C=" + disk.Root(), "n"));
  bool nAgrees = ReadWhole(output).find("N] CRC = " + expected) != std::string::npos &&
                 ReadWhole(copies + "/loop.txt").find(expected) != std::string::npos;
  PrintMedians("the fastest loop found, as a program", nAgrees ? "FENOX from its start through N to the end"
                                                               : "FENOX through N (CHECKSUMS DIFFER)",
               n);
  bench::Ratio("N: FENOX / the fastest loop as a program", n.ratio, 1.2);

  // Whole programs on the disk, as a user copies: one large file, and many files of a MiB.
  MakeFile(copies + "/one/huge.dat", kCopiedFileBytes);
  std::string names;  // as they stand in many/
  for (int i = 0; i < kManyFiles; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "f%03d.dat", i);
    MakeFile(copies + "/many/" + name, kManyFileBytes);
    names += std::string(" ") + name;
  }
  auto copyDrives = [&](const std::string& directory) { return "C=" + copies + "/" + directory + ";B=" + copies + "/to"; };
  static std::string target;
  target = copies + "/to";
  auto emptyTarget = [](void*) { Shell("rm -rf '" + target + "' && mkdir '" + target + "'"); };

  std::printf("\nC:V of one file of %zu MiB, whole programs on the disk\n", kCopiedFileBytes >> 20);
  bench::Medians one = bench::PairedMedians(
      kPairs, shell("cp --preserve=timestamps one/huge.dat to/ && cmp one/huge.dat to/huge.dat"),
      fenox(copies + "/one", copyDrives("one"), "cb:v\r"), emptyTarget);
  bool oneDone = Count(ReadWhole(output), "Verifying  Done") == 1;
  PrintMedians("cp --preserve=timestamps, then cmp",
               oneDone ? "FENOX from its start through C B:V to the end" : "FENOX through C B:V (NOT VERIFIED)", one);
  bench::Ratio("C:V of a large file: FENOX / cp + cmp", one.ratio, 1.0);
  // The platform's pieces in flight for a verified copy are bounded (read ahead, written behind,
  // read back, waiting for a checksum), whatever the size of the file.
  bench::AtMost("C:V of a large file: FENOX's most memory", one.second.maxResidentKiB / 1024.0, 16.0, "MiB");

  std::printf("\nM:V of %d files of %zu MiB, whole programs on the disk\n", kManyFiles, kManyFileBytes >> 20);
  bench::Medians many = bench::PairedMedians(
      kPairs, shell("cd many && cp --preserve=timestamps" + names + " ../to/ && diff -q --to-file=../to" + names),
      fenox(copies + "/many", copyDrives("many"), "w*.*\rmb:v\r"), emptyTarget);
  bool manyDone = Count(ReadWhole(output), "Verifying  Done") == static_cast<std::size_t>(kManyFiles);
  PrintMedians("cp --preserve=timestamps, then diff -q --to-file",
               manyDone ? "FENOX from its start through W, M B:V to the end" : "FENOX through W, M B:V (NOT VERIFIED)",
               many);
  bench::Ratio("M:V of many files: FENOX / cp + diff", many.ratio, 1.0);
  bench::AtMost("M:V of many files: FENOX's most memory", many.second.maxResidentKiB / 1024.0, 16.0, "MiB");
  Shell("rm -rf '" + copies + "'");
  bench::PrintSummary();

  FreeEntries();
  FileTable.count = 0;
  return 0;
}
