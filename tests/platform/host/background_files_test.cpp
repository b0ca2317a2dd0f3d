// The platform's threads for file work: a new file read back as it is written holds and reads
// back exactly what was written, however it was written (behind the program, or plainly when no
// thread or no memory can be had), and what the file holds otherwise is told.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>

#include "platform/host/services.h"
#include "platform/pc/host_files.h"
#include "platform/testing/hooks.h"
#include "platform/testing/scripted_disk.h"

namespace pc {
namespace {

// Bytes 0, 1, 2... as a large file holds them, so that a piece out of place shows.
std::string NumberedBytes(std::size_t count) {
  std::string bytes(count, '\0');
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>((i * 7 + i / 4093) & 0xFF);
  return bytes;
}

constexpr std::size_t kBlock = 10240;

// A new file written block by block, with what the writing has put in the file read back after
// each block, as a verified copy does.
struct WrittenFile {
  HostFiles& files = PosixHostFiles();
  int file = -1, reader = -1;
  std::string back;
  bool asWritten = false;

  explicit WrittenFile(const std::string& path) {
    EXPECT_EQ(files.Create(path, true, file), HostError::kNone);
    EXPECT_EQ(files.OpenReadBack(file, reader), HostError::kNone);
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
  std::optional<BackgroundTrouble> trouble;
  if (GetParam().refuseJobs || GetParam().buffers >= 0) trouble.emplace(GetParam().refuseJobs, GetParam().buffers);
  WrittenFile written(disk.HostPath("big"));
  written.Write(bytes);
  written.ReadBackRest();
  EXPECT_TRUE(written.asWritten);
  EXPECT_TRUE(written.back == bytes) << "read back: " << written.back.size() << " bytes";
  written.Close();
  EXPECT_TRUE(disk.ReadBack("big") == bytes);

  // Read ahead, or plainly from where reading ahead gave up.
  HostFiles& files = PosixHostFiles();
  int file = -1;
  ASSERT_EQ(files.Open(disk.HostPath("big"), HostAccess::kRead, file), HostError::kNone);
  std::string read(bytes.size() + 1, '\0');
  std::size_t at = 0;
  for (std::size_t done = 1; done > 0; at += done)
    ASSERT_EQ(files.Read(file, read.data() + at, std::min<std::size_t>(20480, read.size() - at), done), HostError::kNone);
  EXPECT_EQ(files.Close(file), HostError::kNone);
  read.resize(at);
  EXPECT_TRUE(read == bytes) << "read: " << read.size() << " bytes";
}

INSTANTIATE_TEST_SUITE_P(
    Troubles, BackgroundFilesTest,
    ::testing::Values(Trouble{"threads at work", false, -1}, Trouble{"no thread can be started", true, -1},
                      Trouble{"no memory for a piece", false, 0}, Trouble{"memory for one piece", false, 1},
                      Trouble{"memory running out halfway", false, 9},
                      Trouble{"no thread and no memory", true, 0}));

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
  WrittenFile written(disk.HostPath("file"));
  written.Write("first");
  uint64_t position = 0;
  ASSERT_EQ(written.files.Seek(written.file, 0, HostOrigin::kStart, position), HostError::kNone);
  written.Write("F");
  written.ReadBackRest();
  EXPECT_FALSE(written.asWritten);
  written.Close();
}

}  // namespace
}  // namespace pc
