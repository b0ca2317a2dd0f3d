// Console output with its printer copy, keys, line input, one-key answers and the pause test.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "fenox/services/console_services.h"
#include "platform/pc/machine.h"
#include "tests/fenox/fenox_machine.h"

namespace {

using fenox_test::FenoxMachine;

// Counts the writes that reach standard output and the printer, passing them on.
class CountingStreams final : public pc::Streams {
 public:
  // Only a reference to the inner streams is kept, so they must outlive this object.
  explicit CountingStreams(pc::Streams& inner) : inner_(inner) {}
  // Counts calls, not bytes: a block of any length adds one, which is what lets a test tell one
  // joined write from several small ones.
  int WriteStdout(std::string_view bytes) override {
    ++stdoutWrites;
    return inner_.WriteStdout(bytes);
  }
  bool WritePrinter(std::string_view bytes) override {
    ++printerWrites;
    return inner_.WritePrinter(bytes);
  }
  bool StdinIsTerminal() override { return inner_.StdinIsTerminal(); }
  int stdoutWrites = 0;
  int printerWrites = 0;

 private:
  pc::Streams& inner_;
};

// A FENOX machine whose stream writes are counted.
struct CountedFenox : FenoxMachine {
  // The base class is built before this member, so machine already exists when it is wrapped here.
  CountingStreams streams{machine};
  CountedFenox() {
    StartDos();
    // The installed machine is copied and only its stream pointer exchanged, so everything else in
    // it stays as it was installed. The pointer leads into this fixture, so the fixture must live
    // as long as output is written.
    pc::Machine counted = pc::CurrentMachine();
    counted.streams = &streams;
    pc::InstallMachine(counted, false);
  }
};

// PutString turns each \n into \n\r, the reverse of the \r\n that PutChar writes. Listings are
// compared byte for byte, so the two orders must not be mixed up.
TEST(PutStringTest, WritesEachLineEndAsLineFeedThenCarriageReturn) {
  FenoxMachine fenox;
  fenox.StartDos();
  PutString("one\ntwo\n");
  EXPECT_EQ(fenox.machine.stdoutBytes, "one\n\rtwo\n\r");
}

// Two strings and a character are held back together, and GetKey sends them as one block before it
// takes the key. Without that flush the user would be asked for a key with the prompt still
// unseen.
TEST(PutStringTest, StringsGoToTheHostInOneBlockBeforeAKeyIsRead) {
  CountedFenox fenox;
  PutString("\t\tPath = 'C:\\'\n");
  PutString("[ ]\b\b");
  PutChar('x');
  // This check has to come before GetKey, which raises the count to one.
  EXPECT_EQ(fenox.streams.stdoutWrites, 0) << "nothing goes out while FENOX writes";
  fenox.machine.TypeAhead("k");
  EXPECT_EQ(GetKey(), 'k');
  EXPECT_EQ(fenox.streams.stdoutWrites, 1);
  EXPECT_EQ(fenox.streams.printerWrites, 0);
  EXPECT_EQ(fenox.machine.stdoutBytes, "\t\tPath = 'C:\\'\n\r[ ]\b\bx");
}

// The copy is made of the bytes after their line ends are translated, so both devices get a\n\rb.
// Each device is reached by a single call, however many characters the string has.
TEST(PutStringTest, CopiesTheSameBytesToThePrinterWithOneMoreCall) {
  CountedFenox fenox;
  fenox.printerOn = true;
  PutString("a\nb");
  EXPECT_EQ(fenox.machine.stdoutBytes, "a\n\rb");
  EXPECT_EQ(fenox.machine.printerBytes, "a\n\rb");
  EXPECT_EQ(fenox.streams.stdoutWrites, 1);
  EXPECT_EQ(fenox.streams.printerWrites, 1);
}

// Writes the printer's bytes down with what standard output had got before them.
class OrderedStreams final : public pc::Streams {
 public:
  explicit OrderedStreams(pc::Streams& inner) : inner_(inner) {}
  // The bytes are noted before they are passed on, so a printer write that follows finds them in
  // stdoutSoFar.
  int WriteStdout(std::string_view bytes) override {
    stdoutSoFar.append(bytes);
    return inner_.WriteStdout(bytes);
  }
  // Each printer write is stored with a snapshot of all standard output up to that moment; the
  // order of the two devices can then be checked after the run.
  bool WritePrinter(std::string_view bytes) override {
    printerWrites.push_back({std::string(bytes), stdoutSoFar});
    return inner_.WritePrinter(bytes);
  }
  bool StdinIsTerminal() override { return inner_.StdinIsTerminal(); }
  struct PrinterWrite {
    std::string bytes;
    std::string stdoutBefore;
  };
  std::string stdoutSoFar;
  std::vector<PrinterWrite> printerWrites;

 private:
  pc::Streams& inner_;
};

// Output held back for standard output must be sent before the printer gets its copy. The four
// printer writes are one\n\rtwo, then \r, then \n, then three: a string goes as a whole, while
// PutChar sends the two bytes of its line end one by one.
TEST(PrinterCopyTest, ThePrinterGetsEachCopyAfterStandardOutputGotTheSameBytes) {
  FenoxMachine fenox;
  OrderedStreams streams{fenox.machine};
  pc::Machine ordered = pc::CurrentMachine();
  ordered.streams = &streams;
  pc::InstallMachine(ordered, false);
  fenox.StartDos();
  fenox.printerOn = true;
  PutString("one\ntwo");
  PutChar('\n');
  PutString("three");
  ASSERT_EQ(streams.printerWrites.size(), 4u);  // a string, the two bytes of a newline, a string
  std::string printed;
  for (const OrderedStreams::PrinterWrite& write : streams.printerWrites) {
    // The current write is added before the comparison, so standard output must already have begun
    // with everything printed, this write included. After the third write, for example, printed is
    // one\n\rtwo\r\n.
    printed += write.bytes;
    EXPECT_TRUE(write.stdoutBefore.starts_with(printed)) << write.bytes << " reached the printer first";
  }
}

// The 400 pieces of three characters make 1200, and 1600 once each \n has become two bytes.
// Nothing may be lost or doubled where the buffer fills up, even if that falls inside a line end.
TEST(PutStringTest, WritesAStringLongerThanItsBufferWhole) {
  FenoxMachine fenox;
  fenox.StartDos();
  std::string text;
  for (int i = 0; i < 400; ++i) text += "ab\n";
  PutString(text);
  EXPECT_EQ(fenox.machine.stdoutBytes, fenox_test::Out(text));
}

// PutChar writes \r before \n, unlike PutString. The first line goes out before printerOn is set,
// so the printer holds only the second.
TEST(PutCharTest, WritesALineEndAsCarriageReturnThenLineFeedOnBothDevices) {
  FenoxMachine fenox;
  fenox.StartDos();
  PutChar('x');
  PutChar('\n');
  fenox.printerOn = true;
  PutChar('y');
  PutChar('\n');
  EXPECT_EQ(fenox.machine.stdoutBytes, "x\r\ny\r\n");
  EXPECT_EQ(fenox.machine.printerBytes, "y\r\n");
}

// The address of the flag is kept, not its value: changing copy between outputs takes effect at
// the next one, so b is missing on the printer and c is there. The flag must stay alive until
// another pointer or nullptr is handed over, as happens here before the local goes away.
TEST(PrinterCopyTest, FollowsTheFlagItIsHandedAtEachOutputAndCopiesNothingWithoutOne) {
  FenoxMachine fenox;
  bool copy = true;
  CopyToPrinterWhile(&copy);
  PutString("a");
  copy = false;
  PutChar('b');
  copy = true;
  PutChar('c');
  CopyToPrinterWhile(nullptr);
  PutString("d");
  EXPECT_EQ(fenox.machine.stdoutBytes, "abcd");
  EXPECT_EQ(fenox.machine.printerBytes, "ac");
}

// Here \n stays a single byte, where PutChar would make it \r\n. Standard output stays untouched.
TEST(PrinterCharTest, SendsTheCharacterToThePrinterAloneUnchanged) {
  FenoxMachine fenox;
  fenox.StartDos();
  PrinterChar('\f');
  PrinterChar('\n');
  EXPECT_EQ(fenox.machine.printerBytes, "\f\n");
  EXPECT_EQ(fenox.machine.stdoutBytes, "");
}

// One extended key takes two calls: the first gives zero, the second the scan code, 0x48, which
// reads as H. A caller that sees zero must read once more, or the scan code is taken for a typed
// letter.
TEST(GetKeyTest, GivesAnExtendedKeyAsZeroThenItsScanCode) {
  FenoxMachine fenox;
  fenox.StartDos();
  fenox.machine.PressExtended(0x48);
  fenox.machine.TypeAhead("a");
  EXPECT_EQ(GetKey(), '\0');
  EXPECT_EQ(GetKey(), 'H');
  EXPECT_EQ(GetKey(), 'a');
  EXPECT_EQ(fenox.machine.stdoutBytes, "");
}

// The first question is put with no key typed, so the call must answer at once instead of waiting
// for one.
TEST(KeyWaitingTest, SeesTypedAheadKeysOnly) {
  FenoxMachine fenox;
  fenox.StartDos();
  EXPECT_FALSE(KeyWaiting());
  fenox.machine.TypeAhead("k");
  EXPECT_TRUE(KeyWaiting());
}

// The string starts as old to show that the typed line replaces what it held instead of being
// added to it. The closing carriage return is not part of the result.
TEST(ReadLineTest, EchoesTheLineAndEndsItWithCarriageReturnAndLineFeed) {
  FenoxMachine fenox;
  fenox.StartDos();
  fenox.machine.TypeWhenAsked("b:\\sub\r");
  std::string line = "old";
  ReadLine(line);
  EXPECT_EQ(line, "b:\\sub");
  EXPECT_EQ(fenox.machine.stdoutBytes, fenox_test::TypedLine("b:\\sub"));
}

// Of 80 characters typed, 77 are taken and echoed. The other three are refused with a bell each,
// and the carriage return is still accepted after them.
TEST(ReadLineTest, TakesAtMostSeventySevenCharacters) {
  FenoxMachine fenox;
  fenox.StartDos();
  fenox.machine.TypeWhenAsked(std::string(80, 'x') + "\r");
  std::string line;
  ReadLine(line);
  EXPECT_EQ(line, std::string(77, 'x'));
  EXPECT_EQ(fenox.machine.stdoutBytes, std::string(77, 'x') + "\a\a\a" + "\r\r\n");
}

TEST(ReadLineTest, GivesAnEmptyStringForAnEmptyLine) {
  FenoxMachine fenox;
  fenox.StartDos();
  fenox.machine.TypeWhenAsked("\r");
  std::string line = "old";
  ReadLine(line);
  EXPECT_EQ(line, "");
}

// The echo of typed keys and the line end are not copied, although the printer is on; only program
// output goes there.
TEST(ReadLineTest, LeavesNothingOnThePrinter) {
  FenoxMachine fenox;
  fenox.StartDos();
  fenox.printerOn = true;
  fenox.machine.TypeWhenAsked("a\r");
  std::string line;
  ReadLine(line);
  EXPECT_EQ(fenox.machine.printerBytes, "");
}

// x, q and 1 ring the bell once each and the question goes on; n is then taken as N. The accepted
// key is not echoed, so a caller that wants it on the screen must write it.
TEST(AskChoiceTest, RingsTheBellForEveryKeyOutsideTheAnswers) {
  FenoxMachine fenox;
  fenox.StartDos();
  fenox.machine.TypeWhenAsked("xq1n");
  EXPECT_EQ(AskChoice("Delete (Y/N) --> ", "YN"), 'N');
  EXPECT_EQ(fenox.machine.stdoutBytes, "Delete (Y/N) --> \a\a\a");
}

TEST(AskChoiceTest, TakesLowerCaseAnswersAsUpperCase) {
  FenoxMachine fenox;
  fenox.StartDos();
  fenox.machine.TypeWhenAsked("y");
  EXPECT_EQ(AskChoice("", "YN"), 'Y');
  EXPECT_EQ(fenox.machine.stdoutBytes, "");
}

// 0x4B reads as K, which is not among the answers. A scan code equal to an answer letter would be
// taken as that answer.
TEST(AskChoiceTest, RefusesTheZeroOfAnExtendedKey) {
  FenoxMachine fenox;
  fenox.StartDos();
  fenox.machine.PressExtended(0x4B);
  fenox.machine.TypeWhenAsked("a");
  EXPECT_EQ(AskChoice("", "YNA"), 'A');
  // The zero rings the bell; its scan code 'K' is a key of its own and rings it too.
  EXPECT_EQ(fenox.machine.stdoutBytes, "\a\a");
}

// typedAhead is in the queue before the call; typedWhenAsked comes only once the program waits for
// a key, so it serves the cases that pause. keysLeft is what may remain unread afterwards.
struct AbortCase {
  const char* what;
  const char* typedAhead;
  const char* typedWhenAsked;
  bool aborts;
  std::size_t keysLeft;
};

void PrintTo(const AbortCase& c, std::ostream* out) { *out << c.what; }

class CheckAbortTest : public ::testing::TestWithParam<AbortCase> {};

// CheckAbort must return without waiting when no key is there, since long outputs call it again
// and again.
TEST_P(CheckAbortTest, EndsOrPausesALongOutput) {
  const AbortCase& c = GetParam();
  FenoxMachine fenox;
  fenox.StartDos();
  fenox.machine.TypeAhead(c.typedAhead);
  fenox.machine.TypeWhenAsked(c.typedWhenAsked);
  EXPECT_EQ(CheckAbort(), c.aborts) << c.what;
  EXPECT_EQ(fenox.machine.KeysLeft(), c.keysLeft) << c.what;
}

// Ctrl/Q and ctrl/S are read and dropped without a pause. Carriage return and escape end the
// output both at once and out of a pause, while q in a pause resumes it. Typing \rabc leaves no
// keys, so abc cannot run as commands after the output ends.
INSTANTIATE_TEST_SUITE_P(
    Keys, CheckAbortTest,
    ::testing::Values(AbortCase{"no key goes on", "", "", false, 0},
                      AbortCase{"ctrl/Q goes on", "\x11", "", false, 0},
                      AbortCase{"ctrl/S goes on", "\x13", "", false, 0},
                      AbortCase{"carriage return ends and drops the waiting keys", "\rabc", "", true, 0},
                      AbortCase{"escape ends", "\x1b", "", true, 0},
                      AbortCase{"another key pauses, and a second key resumes", "p", "q", false, 0},
                      AbortCase{"another key pauses, and carriage return then ends", "p", "\r", true, 0},
                      AbortCase{"another key pauses, and escape then ends", "p", "\x1b", true, 0}));

}  // namespace
