// The checksum and the verified copy on one 256 MiB file, side by side with the host's own
// tools: CrcFile against cksum, against reading the file with cat, against the checksum's
// definition written byte by byte, and against the fastest loop for the checksum found (the
// reference its figure is held to); CopyFile with verification against cp --preserve=timestamps
// followed by cmp. Prints its figures; it is not a test.
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "fenox/commands/copy.h"
#include "fenox/commands/crc.h"
#include "fenox/table/file_table.h"
#include "fenox/table/sweep_state.h"
#include "platform/heap.h"
#include "platform/scripted_disk.h"
#include "platform/scripted_machine.h"

namespace {

constexpr std::size_t kFileBytes = 256u << 20;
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

void MakeFile(const std::string& path) {
  std::vector<uint8_t> block(1 << 20);
  uint32_t state = 2463534242u;
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  for (std::size_t done = 0; done < kFileBytes; done += block.size()) {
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

}  // namespace

int main() {
  pc::ScriptedDisk disk;
  pc::ScriptedMachine machine;
  pc::ResetHeap(60 * 1024);
  SweepStateInit();
  FileTableInit();
  disk.StartDos();
  const std::string source = disk.HostPath("big.dat");
  const std::string hostCopy = disk.HostPath("hostcopy.dat");
  std::printf("copy_crc_bench: one file of %zu MiB in %s\n", kFileBytes >> 20, disk.Root().c_str());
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
  char expected[8];
  std::snprintf(expected, sizeof expected, "%02X %02X", reference >> 8, reference & 0xFF);
  bool agrees = definition == reference && machine.stdoutBytes.find(expected) != std::string::npos;
  std::printf("  CrcFile / reference: %.2fx (target at most 1.20x); checksums %s (%s)\n", crcFile / loop,
              agrees ? "agree" : "DIFFER", expected);

  std::printf("\nVerified copy\n");
  int copied = 0;
  double copy = BestOfThree([&] {
    machine.stdoutBytes.clear();
    copied = CopyFile("C:\\BIG     .DAT", "C:\\COPY    .DAT", false, true);
  });
  double cpCmp = BestOfThree([&] {
    Shell("cp --preserve=timestamps '" + source + "' '" + hostCopy + "' && cmp '" + source + "' '" + hostCopy + "'");
  });
  Report("CopyFile with verification", copy);
  Report("cp --preserve=timestamps, then cmp", cpCmp);
  std::printf("  CopyFile / cp + cmp: %.2fx (target at most 2.00x); copy %s\n", copy / cpCmp,
              copied == 1 && machine.stdoutBytes.find("Done") != std::string::npos ? "done" : "FAILED");

  FreeEntries();
  FileTable.count = 0;
  return 0;
}
