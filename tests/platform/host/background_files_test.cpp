// The platform's threads for file work: a new file read back as it is written holds and reads
// back exactly what was written, however it was written (behind the program, or plainly when no
// thread or no memory can be had), and what the file holds otherwise is told. The running
// digests of what is read and read back cover exactly the bytes the caller got, in order, and
// are folded in on the platform's own threads while they can be had.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include "platform/host/services.h"
#include "platform/pc/host_files.h"
#include "platform/testing/hooks.h"
#include "platform/testing/scripted_disk.h"
#include "tests/platform/platform_test_support.h"

namespace pc {
namespace {

// Bytes 0, 1, 2... as a large file holds them, so that a piece out of place shows.
std::string NumberedBytes(std::size_t count) {
  std::string bytes(count, '\0');
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>((i * 7 + i / 4093) & 0xFF);
  return bytes;
}

constexpr std::size_t kBlock = 10240;

// A running digest that carries from byte to byte, as the programs' checksums do, so that a byte
// left out, taken twice or out of its place shows: CRC-16/CCITT. It counts the bytes it folds
// on the test's own thread.
constexpr std::array<uint16_t, 256> kCcittTable = [] {
  std::array<uint16_t, 256> table{};
  for (uint32_t byte = 0; byte < 256; ++byte) {
    uint32_t crc = byte << 8;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000) != 0 ? (crc << 1) ^ 0x1021 : crc << 1;
    table[byte] = static_cast<uint16_t>(crc);
  }
  return table;
}();
std::atomic<std::thread::id> theTestThread;
std::atomic<std::size_t> foldedOnTheTestThread{0};

uint16_t Ccitt(const uint8_t* bytes, int count, uint16_t crc) {
  if (std::this_thread::get_id() == theTestThread.load()) foldedOnTheTestThread += static_cast<std::size_t>(count);
  for (int i = 0; i < count; ++i) crc = static_cast<uint16_t>(crc << 8 ^ kCcittTable[(crc >> 8 ^ bytes[i]) & 0xFF]);
  return crc;
}

constexpr uint16_t kDigestStart = 0xFFFF;

uint16_t CcittOf(const std::string& bytes) {
  std::size_t before = foldedOnTheTestThread;
  uint16_t crc = Ccitt(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int>(bytes.size()), kDigestStart);
  foldedOnTheTestThread = before;
  return crc;
}

// Counts what the digests fold on this thread from now on.
void CountFoldsHere() {
  theTestThread = std::this_thread::get_id();
  foldedOnTheTestThread = 0;
}

// A new file written block by block, with what the writing has put in the file read back after
// each block, as a verified copy does; what is read back goes into a digest. A file that is said
// to be large is written behind from its first byte.
struct WrittenFile {
  HostFiles& files = PosixHostFiles();
  int file = -1, reader = -1;
  std::string back;
  bool asWritten = false;

  explicit WrittenFile(const std::string& path, uint64_t expected = 0) {
    EXPECT_EQ(files.Create(path, true, file), HostError::kNone);
    if (expected > 0) {
      EXPECT_EQ(files.ExpectSize(file, expected), HostError::kNone);
    }
    EXPECT_EQ(files.OpenReadBack(file, reader), HostError::kNone);
    EXPECT_EQ(files.DigestReads(reader, Ccitt, kDigestStart), HostError::kNone);
  }
  uint16_t Digest() {
    uint16_t digest = 0;
    EXPECT_EQ(files.ReadDigest(reader, digest), HostError::kNone);
    return digest;
  }
  void Write(const std::string& bytes) {
    for (std::size_t at = 0; at < bytes.size(); at += kBlock) {
      std::size_t count = std::min(kBlock, bytes.size() - at), done = 0;
      ASSERT_EQ(files.Write(file, bytes.data() + at, count, done), HostError::kNone);
      ASSERT_EQ(done, count);
      ReadBack(false, count);
    }
  }
  // What is left, to the end of the file.
  void ReadBackRest() {
    for (std::size_t before = ~std::size_t{0}; back.size() != before;) {
      before = back.size();
      ReadBack(true, 4093);
    }
  }
  void ReadBack(bool toEnd, std::size_t count) {
    std::string part(count, '\0');
    std::size_t done = 0;
    ASSERT_EQ(files.ReadBack(reader, part.data(), count, toEnd, done, asWritten), HostError::kNone);
    back.append(part, 0, done);
  }
  void Close() {
    EXPECT_EQ(files.Close(reader), HostError::kNone);
    EXPECT_EQ(files.Close(file), HostError::kNone);
  }
};

// What goes wrong for the threads while the file is written and read.
struct Trouble {
  const char* what;
  bool refuseJobs;
  int buffers;  // pieces that can still be had; -1: any
};

void PrintTo(const Trouble& c, std::ostream* out) { *out << c.what; }

class BackgroundFilesTest : public ::testing::TestWithParam<Trouble> {};

TEST_P(BackgroundFilesTest, ANewFileReadsBackAsWrittenAndALargeFileReadsAsItIs) {
  ScriptedDisk disk;
  const std::string bytes = NumberedBytes((3 << 20) + 12345);
  const uint16_t digest = CcittOf(bytes);
  std::optional<BackgroundTrouble> trouble;
  if (GetParam().refuseJobs || GetParam().buffers >= 0) trouble.emplace(GetParam().refuseJobs, GetParam().buffers);
  // Of a size not told, written plainly at first; and told large, written behind at once.
  for (uint64_t expected : {uint64_t{0}, uint64_t{bytes.size()}}) {
    WrittenFile written(disk.HostPath("big"), expected);
    written.Write(bytes);
    written.ReadBackRest();
    EXPECT_TRUE(written.asWritten) << expected;
    EXPECT_TRUE(written.back == bytes) << expected << ": read back " << written.back.size() << " bytes";
    EXPECT_EQ(written.Digest(), digest) << expected;
    written.Close();
    EXPECT_TRUE(disk.ReadBack("big") == bytes) << expected;
    disk.Remove("big");
  }

  // Read ahead, or plainly from where reading ahead gave up.
  disk.MakeFile("big", bytes);
  HostFiles& files = PosixHostFiles();
  int file = -1;
  ASSERT_EQ(files.Open(disk.HostPath("big"), HostAccess::kRead, file), HostError::kNone);
  ASSERT_EQ(files.DigestReads(file, Ccitt, kDigestStart), HostError::kNone);
  std::string read(bytes.size() + 1, '\0');
  std::size_t at = 0;
  for (std::size_t done = 1; done > 0; at += done)
    ASSERT_EQ(files.Read(file, read.data() + at, std::min<std::size_t>(20480, read.size() - at), done), HostError::kNone);
  uint16_t readDigest = 0;
  EXPECT_EQ(files.ReadDigest(file, readDigest), HostError::kNone);
  EXPECT_EQ(readDigest, digest);
  EXPECT_EQ(files.Close(file), HostError::kNone);
  read.resize(at);
  EXPECT_TRUE(read == bytes) << "read: " << read.size() << " bytes";
}

// The last piece written behind the program fails after every byte was handed over: the first
// call that finishes the writing says so, and so does every call after it until the close, so
// that a caller that cannot act on it (one that sets the time) leaves none counting the file as
// written.
TEST(WriteBehind, AWriteThatFailsIsToldAtEveryCallUntilTheFileIsClosed) {
  ScriptedDisk disk;
  const std::string bytes = NumberedBytes((3 << 20) + 12345);
  HostFiles& files = PosixHostFiles();
  int file = -1;
  ASSERT_EQ(files.Create(disk.HostPath("big"), true, file), HostError::kNone);
  ASSERT_EQ(files.ExpectSize(file, bytes.size()), HostError::kNone);
  HostEntryInfo info;
  {
    platform_test::FileSizeLimit limit(bytes.size() - 1);
    for (std::size_t at = 0; at < bytes.size(); at += kBlock) {
      std::size_t count = std::min(kBlock, bytes.size() - at), done = 0;
      ASSERT_EQ(files.Write(file, bytes.data() + at, count, done), HostError::kNone) << at;
    }
    EXPECT_EQ(files.SetModified(file, 600000000), HostError::kNoSpace);
  }
  EXPECT_EQ(files.StatOpen(file, info), HostError::kNoSpace);
  EXPECT_EQ(files.Sync(file), HostError::kNoSpace);
  EXPECT_EQ(files.Close(file), HostError::kNoSpace);
}

INSTANTIATE_TEST_SUITE_P(
    Troubles, BackgroundFilesTest,
    ::testing::Values(Trouble{"threads at work", false, -1}, Trouble{"no thread can be started", true, -1},
                      Trouble{"no memory for a piece", false, 0}, Trouble{"memory for one piece", false, 1},
                      Trouble{"memory running out halfway", false, 9},
                      Trouble{"no thread and no memory", true, 0}));

TEST(RunningDigests, AreFoldedOnThePlatformsThreadsWhileTheyCanBeHad) {
  ScriptedDisk disk;
  const std::string bytes = NumberedBytes((3 << 20) + 12345);
  disk.MakeFile("source", bytes);
  HostFiles& files = PosixHostFiles();
  CountFoldsHere();
  // A large file read, and a new one told large, written and read back, as a verified copy goes.
  int source = -1;
  ASSERT_EQ(files.Open(disk.HostPath("source"), HostAccess::kRead, source), HostError::kNone);
  ASSERT_EQ(files.DigestReads(source, Ccitt, kDigestStart), HostError::kNone);
  WrittenFile written(disk.HostPath("copy"), bytes.size());
  std::string block(kBlock, '\0');
  for (std::size_t done = 1; done > 0;) {
    ASSERT_EQ(files.Read(source, block.data(), block.size(), done), HostError::kNone);
    written.Write(block.substr(0, done));
  }
  written.ReadBackRest();
  uint16_t sourceDigest = 0;
  EXPECT_EQ(files.ReadDigest(source, sourceDigest), HostError::kNone);
  EXPECT_EQ(sourceDigest, CcittOf(bytes));
  EXPECT_EQ(written.Digest(), CcittOf(bytes));
  EXPECT_TRUE(written.asWritten);
  EXPECT_EQ(foldedOnTheTestThread.load(), 0u) << "bytes folded by the caller";
  written.Close();
  EXPECT_EQ(files.Close(source), HostError::kNone);

  // Without a thread, the caller folds them as it takes them.
  BackgroundTrouble noThread(true, -1);
  CountFoldsHere();
  ASSERT_EQ(files.Open(disk.HostPath("source"), HostAccess::kRead, source), HostError::kNone);
  ASSERT_EQ(files.DigestReads(source, Ccitt, kDigestStart), HostError::kNone);
  for (std::size_t done = 1; done > 0;) ASSERT_EQ(files.Read(source, block.data(), block.size(), done), HostError::kNone);
  EXPECT_EQ(files.ReadDigest(source, sourceDigest), HostError::kNone);
  EXPECT_EQ(sourceDigest, CcittOf(bytes));
  EXPECT_EQ(foldedOnTheTestThread.load(), bytes.size());
  EXPECT_EQ(files.Close(source), HostError::kNone);
}

// A digest covers the bytes the caller has got, wherever it stands in what is read ahead or read
// back, and goes on across a seek.
TEST(RunningDigests, HoldWhatWasTakenSoFar) {
  ScriptedDisk disk;
  const std::string bytes = NumberedBytes((2 << 20) + 777);
  disk.MakeFile("file", bytes);
  HostFiles& files = PosixHostFiles();
  int file = -1;
  ASSERT_EQ(files.Open(disk.HostPath("file"), HostAccess::kRead, file), HostError::kNone);
  ASSERT_EQ(files.DigestReads(file, Ccitt, kDigestStart), HostError::kNone);
  std::string taken;
  for (std::size_t upTo : {std::size_t{100000}, std::size_t{700000}, std::size_t{700001}}) {
    std::string part(upTo - taken.size(), '\0');
    std::size_t done = 0;
    ASSERT_EQ(files.Read(file, part.data(), part.size(), done), HostError::kNone);
    taken += part.substr(0, done);
    uint16_t digest = 0;
    EXPECT_EQ(files.ReadDigest(file, digest), HostError::kNone);
    EXPECT_EQ(digest, CcittOf(taken)) << "after " << taken.size() << " bytes";
  }
  // Read again from its start: the digest goes on over the bytes as they come.
  uint64_t position = 0;
  ASSERT_EQ(files.Seek(file, 0, HostOrigin::kStart, position), HostError::kNone);
  std::string again(bytes.size(), '\0');
  std::size_t done = 0;
  ASSERT_EQ(files.Read(file, again.data(), again.size(), done), HostError::kNone);
  uint16_t digest = 0;
  EXPECT_EQ(files.ReadDigest(file, digest), HostError::kNone);
  EXPECT_EQ(digest, CcittOf(taken + bytes));
  EXPECT_EQ(files.Close(file), HostError::kNone);

  // What the writing thread has read back and the digest's thread may have folded in whole.
  WrittenFile written(disk.HostPath("copy"), bytes.size());
  for (std::size_t at = 0; at < bytes.size(); at += kBlock) {
    std::size_t count = std::min(kBlock, bytes.size() - at);
    ASSERT_EQ(files.Write(written.file, bytes.data() + at, count, done), HostError::kNone);
  }
  HostEntryInfo info;
  ASSERT_EQ(files.StatOpen(written.file, info), HostError::kNone);  // every byte handed over is written
  written.ReadBack(false, 300001);
  EXPECT_EQ(written.Digest(), CcittOf(bytes.substr(0, 300001)));
  written.ReadBackRest();
  EXPECT_EQ(written.Digest(), CcittOf(bytes));
  written.Close();
}

TEST(RunningDigests, AreOnePerFileAndOnlyOfFilesOpen) {
  ScriptedDisk disk;
  disk.MakeFile("file", "bytes");
  HostFiles& files = PosixHostFiles();
  int file = -1;
  ASSERT_EQ(files.Open(disk.HostPath("file"), HostAccess::kRead, file), HostError::kNone);
  uint16_t digest = 0;
  EXPECT_EQ(files.ReadDigest(file, digest), HostError::kInvalid) << "no digest yet";
  EXPECT_EQ(files.DigestReads(file, nullptr, 0), HostError::kInvalid);
  EXPECT_EQ(files.DigestReads(file, Ccitt, kDigestStart), HostError::kNone);
  EXPECT_EQ(files.DigestReads(file, Ccitt, kDigestStart), HostError::kInvalid) << "a second one";
  EXPECT_EQ(files.ReadDigest(file, digest), HostError::kNone);
  EXPECT_EQ(digest, kDigestStart) << "nothing read yet";
  EXPECT_EQ(files.Close(file), HostError::kNone);
  EXPECT_EQ(files.DigestReads(file, Ccitt, kDigestStart), HostError::kInvalid) << "a file closed";
  EXPECT_EQ(files.ReadDigest(file, digest), HostError::kInvalid);
  EXPECT_EQ(files.ExpectSize(file, 1 << 30), HostError::kInvalid);
}

// What another program does to the file once it is written and before it is read to its end.
struct OtherBytes {
  const char* what;
  std::size_t size;               // of the file written
  std::size_t readBackBefore;     // bytes read back before the change
  void (*change)(int fd, std::size_t size);
};

void PrintTo(const OtherBytes& c, std::ostream* out) { *out << c.what; }

class OtherBytesTest : public ::testing::TestWithParam<OtherBytes> {};

TEST_P(OtherBytesTest, AreToldWhenTheFileIsReadBack) {
  ScriptedDisk disk;
  const OtherBytes& c = GetParam();
  const std::string bytes = NumberedBytes(c.size);
  WrittenFile written(disk.HostPath("file"));
  for (std::size_t at = 0; at < bytes.size(); at += kBlock) {
    std::size_t count = std::min(kBlock, bytes.size() - at), done = 0;
    ASSERT_EQ(written.files.Write(written.file, bytes.data() + at, count, done), HostError::kNone);
  }
  if (c.readBackBefore > 0) written.ReadBack(false, c.readBackBefore);
  int other = ::open(disk.HostPath("file").c_str(), O_WRONLY);
  ASSERT_GE(other, 0);
  // Everything handed over is written before another program changes the file.
  HostEntryInfo info;
  ASSERT_EQ(written.files.StatOpen(written.file, info), HostError::kNone);
  c.change(other, c.size);
  ::close(other);
  written.ReadBackRest();
  EXPECT_FALSE(written.asWritten);
  written.Close();
}

void ChangeByte(int fd, std::size_t at) { ASSERT_EQ(::pwrite(fd, "#", 1, static_cast<off_t>(at)), 1); }

INSTANTIATE_TEST_SUITE_P(
    Changes, OtherBytesTest,
    ::testing::Values(
        OtherBytes{"a byte changed in a small file", 30000, 0, [](int fd, std::size_t) { ChangeByte(fd, 12345); }},
        OtherBytes{"a byte changed past what was read back", 30000, 20000,
                   [](int fd, std::size_t) { ChangeByte(fd, 25000); }},
        OtherBytes{"a byte more at the end of a small file", 30000, 0,
                   [](int fd, std::size_t size) { ChangeByte(fd, size); }},
        OtherBytes{"a byte fewer at the end of a small file", 30000, 0,
                   [](int fd, std::size_t size) { ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size - 1)), 0); }},
        OtherBytes{"a byte more at the end of a large file", 3 << 20, 0,
                   [](int fd, std::size_t size) { ChangeByte(fd, size); }},
        OtherBytes{"a byte fewer at the end of a large file", 3 << 20, 0,
                   [](int fd, std::size_t size) { ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size - 1)), 0); }},
        OtherBytes{"emptied", 3 << 20, 0, [](int fd, std::size_t) { ASSERT_EQ(::ftruncate(fd, 0), 0); }}));

TEST(ReadBack, NeverMovesTheWriterAndIsOpenedOnlyBeforeTheWriting) {
  ScriptedDisk disk;
  HostFiles& files = PosixHostFiles();
  WrittenFile written(disk.HostPath("file"));
  uint64_t position = 0;
  EXPECT_EQ(files.Seek(written.reader, 0, HostOrigin::kStart, position), HostError::kInvalid);
  written.Write("the bytes");
  // A plain read of the reader reads back to the end, and the writer writes on where it was.
  char read[16] = {};
  std::size_t done = 0;
  ASSERT_EQ(files.Read(written.reader, read, sizeof read, done), HostError::kNone);
  EXPECT_EQ(done, 0u) << "everything was read back already";
  ASSERT_EQ(files.Write(written.file, "!", 1, done), HostError::kNone);
  written.ReadBackRest();
  EXPECT_EQ(written.back, "the bytes!");
  EXPECT_TRUE(written.asWritten);
  int another = -1;
  EXPECT_EQ(files.OpenReadBack(written.file, another), HostError::kInvalid) << "bytes are written already";
  written.Close();
  EXPECT_EQ(disk.ReadBack("file"), "the bytes!");

  int file = -1;
  ASSERT_EQ(files.Open(disk.HostPath("file"), HostAccess::kRead, file), HostError::kNone);
  EXPECT_EQ(files.OpenReadBack(file, another), HostError::kInvalid) << "a file open for reading only";
  EXPECT_EQ(files.Close(file), HostError::kNone);
}

TEST(ReadBack, AWriteElsewhereThanAtTheEndIsNeverTakenForTheBytesWritten) {
  ScriptedDisk disk;
  // A small file, and a large one whose pieces wait to be folded into the digest of what is
  // read back when the track is lost.
  for (std::size_t size : {std::size_t{5}, std::size_t{3} << 20}) {
    WrittenFile written(disk.HostPath("file"), size);
    written.Write(NumberedBytes(size));
    uint64_t position = 0;
    ASSERT_EQ(written.files.Seek(written.file, 0, HostOrigin::kStart, position), HostError::kNone);
    written.Write("F");
    written.ReadBackRest();
    EXPECT_FALSE(written.asWritten) << size;
    written.Digest();  // told, whatever it is, and never waited for in vain
    written.Close();
    disk.Remove("file");
  }
}

}  // namespace
}  // namespace pc
