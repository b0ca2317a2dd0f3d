// The checksum and the verified copy on one 256 MiB file, side by side with the host's own
// tools: CrcFile against cksum, against reading the file with cat, and against a plain loop
// that computes the same checksum byte by byte; CopyFile with verification against
// cp --preserve=timestamps followed by cmp. Prints its figures; it is not a test.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "fileops/copy.h"
#include "fileops/crc.h"
#include "platform/heap.h"
#include "platform/scripted_disk.h"
#include "platform/scripted_machine.h"
#include "sweep/file_table.h"
#include "sweep/sweep_state.h"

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

// The checksum written out step by step as its definition reads, over the file read in large
// blocks straight from the host.
uint16_t ReferenceChecksum(const std::string& path) {
  std::vector<uint8_t> block(1 << 20);
  uint16_t crc = 0;
  int fd = ::open(path.c_str(), O_RDONLY);
  for (ssize_t got; (got = ::read(fd, block.data(), block.size())) > 0;) {
    for (ssize_t i = 0; i < got; ++i) {
      bool high = (crc & 0x8000) != 0;
      crc = static_cast<uint16_t>(crc << 1);
      crc = static_cast<uint16_t>((crc & 0xFF00) | ((crc + block[static_cast<std::size_t>(i)]) & 0x00FF));
      if (high) crc ^= 0xA097;
    }
  }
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
  uint16_t reference = 0;
  double loop = BestOfThree([&] { reference = ReferenceChecksum(source); });
  double crcFile = BestOfThree([&] {
    machine.stdoutBytes.clear();
    CrcFile(0);
  });
  Report("cat > /dev/null (reading alone)", cat);
  Report("cksum", cksum);
  Report("reference loop, byte by byte", loop);
  Report("CrcFile (20480-byte blocks through DOS)", crcFile);
  char expected[8];
  std::snprintf(expected, sizeof expected, "%02X %02X", reference >> 8, reference & 0xFF);
  bool agrees = machine.stdoutBytes.find(expected) != std::string::npos;
  std::printf("  CrcFile / reference loop: %.2fx (target at most 1.20x); checksums %s (%s)\n", crcFile / loop,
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
