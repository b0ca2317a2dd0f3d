#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/keys.h"
#include "platform/testing/scripted_disk.h"
#include "platform/testing/scripted_machine.h"

namespace dos {
namespace {

// 3Dh's access codes.
constexpr uint8_t kReadAccess = 0;
constexpr uint8_t kReadWriteAccess = 2;

// The maximum counts the closing carriage return although the returned line leaves it out: 78
// allows 77 characters, and 1 allows none.
std::string LineOf(uint8_t maximum) {
  std::string line;
  BufferedInput(maximum, line);
  return line;
}

TEST(DosConsole, DisplayOutputAndThePrinterGetEachByteUnchanged) {
  pc::ScriptedMachine machine;
  for (uint8_t c : {uint8_t{'A'}, uint8_t{'\r'}, uint8_t{'\n'}, uint8_t{0}, uint8_t{0xDB}}) DisplayOutput(c);
  // The length 5 is needed because of the zero byte: without it the string would end after the
  // line feed.
  EXPECT_EQ(machine.stdoutBytes, std::string("A\r\n\0\xDB", 5));
  PrinterOutput(0x0C);
  PrinterOutput('x');
  EXPECT_EQ(machine.printerBytes, "\x0Cx");
}

// Standard output is handed to the host in blocks: a lost write is known once its block went
// out, and from then on nothing more is taken.
TEST(DosConsole, StandardOutputThatLosesAWriteTakesNothingMoreAndSaysWhy) {
  pc::ScriptedMachine machine;
  pc::ScriptedDisk disk;
  disk.StartDos();
  EXPECT_EQ(StandardOutputFailure(), "");
  machine.stdoutRoom = 3;
  uint16_t done = 0;
  EXPECT_EQ(WriteFile(kStdout, "ab", 2, done), kSuccess);
  EXPECT_EQ(done, 2);
  EXPECT_EQ(WriteFile(kStdout, "cde", 3, done), kSuccess);
  EXPECT_EQ(done, 3);  // taken into the block
  EXPECT_EQ(machine.stdoutWrites, 0);
  FlushConsole();
  EXPECT_EQ(machine.stdoutWrites, 1) << "both writes in one block";
  EXPECT_EQ(StandardOutputFailure(), "No space left on device");
  machine.stdoutRoom = 100;  // room again: the output stays lost, so that nothing follows a gap
  DisplayOutput('f');
  EXPECT_EQ(WriteFile(kStdout, "g", 1, done), kSuccess);
  EXPECT_EQ(done, 0);  // a device that fails takes nothing, as a full disk takes less
  FlushConsole();
  EXPECT_EQ(machine.stdoutBytes, "abc");
  disk.StartDos();  // a new run
  EXPECT_EQ(StandardOutputFailure(), "");
  DisplayOutput('h');
  FlushConsole();
  EXPECT_EQ(machine.stdoutBytes, "abch");
}

TEST(DosConsole, AKeyWithoutEchoGivesExtendedKeysAsZeroThenTheScanCode) {
  pc::ScriptedMachine machine;
  machine.TypeAhead("a");
  machine.PressExtended(pc::scan::kUp);
  machine.PressCtrl('s');
  EXPECT_EQ(ReadKeyNoEcho(), 'a');
  EXPECT_EQ(ReadKeyNoEcho(), 0);
  EXPECT_EQ(ReadKeyNoEcho(), pc::scan::kUp);
  EXPECT_EQ(ReadKeyNoEcho(), 0x13);  // ctrl/S is a key like any other
  EXPECT_EQ(machine.stdoutBytes, "");
}

TEST(DosConsole, AKeyIsWaitingOnlyWhenItWasTypedAhead) {
  pc::ScriptedMachine machine;
  EXPECT_FALSE(KeyWaiting());
  // Such a key arrives once a read asks for it, so KeyWaiting stays false while the read below
  // still gets 'x'.
  machine.TypeWhenAsked("x");
  EXPECT_FALSE(KeyWaiting());
  EXPECT_EQ(ReadKeyNoEcho(), 'x');
  machine.TypeAhead("y");
  EXPECT_TRUE(KeyWaiting());
  EXPECT_TRUE(KeyWaiting());  // looking does not take it
  EXPECT_EQ(ReadKeyNoEcho(), 'y');
  EXPECT_FALSE(KeyWaiting());
}

TEST(DosConsole, CtrlCEndsTheProgramAsDossDefaultHandlerDoes) {
  pc::ScriptedMachine machine;
  pc::ScriptedDisk disk;
  disk.StartDos();
  uint16_t handle = 0, done = 0;
  ASSERT_EQ(CreateFile("C:\\OPEN.TXT", 0, handle), kSuccess);
  WriteFile(handle, "saved", 5, done);
  machine.PressCtrl('c');
  // Caught by hand and not with EXPECT_THROW, because the exit code inside the exception is
  // checked too.
  try {
    ReadKeyNoEcho();
    FAIL() << "ctrl/C did not end the program";
  } catch (const pc::ProgramEnded& ended) {
    EXPECT_EQ(ended.code, 130);
  }
  EXPECT_EQ(machine.stdoutBytes, "^C\r\n");
  EXPECT_EQ(CloseFile(handle), kInvalidHandle);  // closed by the end
  EXPECT_EQ(disk.ReadBack("OPEN.TXT"), "saved");

  // The same must hold in the middle of a line, with characters already taken.
  machine.TypeAhead("ab");
  machine.PressCtrl('c');
  EXPECT_THROW(LineOf(10), pc::ProgramEnded);
}

// Where DOS checks for ctrl/C: at its key calls, wherever the ctrl/C stands among the keys
// typed ahead; at its output calls and its handle calls on the console and the printer, among
// the keys the buffer holds; at its file calls only with break checking on, which also asks the
// host for the keys that have come. Each ends the program as DOS's default handler does, without
// doing what was asked.
TEST(DosConsole, ATypedCtrlCEndsTheProgramWhereDosChecksForIt) {
  // A key and the ctrl/C behind it in the buffer, or the ctrl/C typed ahead, which reaches the
  // buffer only when the host is asked.
  enum class Keys { kInTheBuffer, kTypedAhead };
  struct Case {
    const char* call;
    Keys keys;
    bool breakOn;  // 33h
    bool ends;
    void (*run)(uint16_t file);
  } cases[] = {
      {"08h", Keys::kInTheBuffer, false, true, [](uint16_t) { ReadKeyNoEcho(); }},
      {"0Bh", Keys::kInTheBuffer, false, true, [](uint16_t) { KeyWaiting(); }},
      {"0Bh, which asks the host", Keys::kTypedAhead, false, true, [](uint16_t) { KeyWaiting(); }},
      {"0Ah", Keys::kInTheBuffer, false, true, [](uint16_t) { LineOf(78); }},
      {"02h", Keys::kInTheBuffer, false, true, [](uint16_t) { DisplayOutput('x'); }},
      {"05h", Keys::kInTheBuffer, false, true, [](uint16_t) { PrinterOutput('x'); }},
      {"40h to standard output", Keys::kInTheBuffer, false, true,
       [](uint16_t) {
         uint16_t done = 0;
         WriteFile(kStdout, "x", 1, done);
       }},
      {"40h to a file, break checking off", Keys::kInTheBuffer, false, false,
       [](uint16_t file) {
         uint16_t done = 0;
         WriteFile(file, "x", 1, done);
       }},
      {"40h to a file, break checking on", Keys::kInTheBuffer, true, true,
       [](uint16_t file) {
         uint16_t done = 0;
         WriteFile(file, "x", 1, done);
       }},
      {"3Fh from a file, break checking off", Keys::kTypedAhead, false, false,
       [](uint16_t file) {
         char byte;
         uint16_t done = 0;
         ReadFile(file, &byte, 1, done);
       }},
      {"3Fh from a file, break checking on: the host is asked", Keys::kTypedAhead, true, true,
       [](uint16_t file) {
         char byte;
         uint16_t done = 0;
         ReadFile(file, &byte, 1, done);
       }},
  };
  for (const Case& c : cases) {
    pc::ScriptedMachine machine;
    pc::ScriptedDisk disk;
    disk.MakeFile("DATA.TXT", "data");
    disk.StartDos();
    uint16_t file = 0;
    ASSERT_EQ(OpenFile("C:\\DATA.TXT", kReadWriteAccess, file), kSuccess);
    SetBreakCheck(c.breakOn);
    if (c.keys == Keys::kInTheBuffer) {
      pc::KeyTyped(pc::KeyEvent{'a', 0, 0});
      pc::KeyTyped(pc::KeyEvent{pc::key::kCtrlC, 0, pc::kCtrl});
    } else {
      machine.PressCtrl('c');
    }
    const int asksBefore = machine.keyAsks;
    bool ended = false;
    try {
      c.run(file);
    } catch (const pc::ProgramEnded& end) {
      ended = true;
      EXPECT_EQ(end.code, 130) << c.call;
    }
    EXPECT_EQ(ended, c.ends) << c.call;
    if (c.ends) {
      EXPECT_EQ(machine.stdoutBytes, "^C\r\n") << c.call << ": nothing of the call itself";
      EXPECT_EQ(machine.printerBytes, "") << c.call;
      EXPECT_EQ(disk.ReadBack("DATA.TXT"), "data") << c.call;
      EXPECT_EQ(CloseFile(file), kInvalidHandle) << c.call << ": the files are closed";
    } else {
      EXPECT_EQ(machine.keyAsks, asksBefore) << c.call << ": the host is not asked for keys";
    }
  }
}

// A ctrl/C typed while the buffer is full is not lost to the check, as the PC's ctrl/Break is
// not; in a paste it is text, at every kind of check.
TEST(DosConsole, ACtrlCIsNoticedInAFullBufferAndIsOnlyTextInAPaste) {
  {
    pc::ScriptedMachine machine;
    for (std::size_t i = 0; i < pc::kKeyBufferKeys; ++i) pc::KeyTyped(pc::KeyEvent{'k', 0, 0});
    EXPECT_FALSE(pc::KeyTyped(pc::KeyEvent{pc::key::kCtrlC, 0, pc::kCtrl}));
    EXPECT_THROW(DisplayOutput('x'), pc::ProgramEnded);
    EXPECT_EQ(machine.stdoutBytes, "^C\r\n");
  }
  pc::ScriptedMachine machine;
  pc::ScriptedDisk disk;
  disk.MakeFile("DATA.TXT", "data");
  disk.StartDos();
  SetBreakCheck(true);
  uint16_t file = 0, done = 0;
  ASSERT_EQ(OpenFile("C:\\DATA.TXT", kReadAccess, file), kSuccess);
  machine.Paste("\x03y\x03");
  char bytes[4];
  EXPECT_EQ(ReadFile(file, bytes, 4, done), kSuccess);
  EXPECT_FALSE(KeyWaiting());
  DisplayOutput('x');
  machine.PasteWhenAsked("a\x03" "b");
  machine.TypeWhenAsked("\r");
  EXPECT_EQ(LineOf(78), "ab");
  machine.PasteWhenAsked("\x03");
  machine.TypeWhenAsked("n");
  EXPECT_EQ(ReadKeyNoEcho(), 'n');
  EXPECT_EQ(machine.stdoutBytes, "xab\r");
}

TEST(DosConsole, LineInputEchoesAndEditsAsDosDoes) {
  // In the second case two erasures cut "helo" to "he" and "lo" completes it again; each erasure
  // echoes backspace, blank, backspace. The literal after \x01 is split because 'c' is a hex digit
  // and would otherwise become part of the escape.
  struct Case {
    const char* keys;
    const char* line;
    const char* echo;
  } cases[] = {
      {"hello\r", "hello", "hello\r"},
      {"helo\b\blo\r", "helo", "helo\b \b\b \blo\r"},
      {"\b\bab\r", "ab", "ab\r"},                      // nothing to erase: nothing echoed
      {"abc\x1bxy\r", "xy", "abc\\\r\nxy\r"},          // Esc abandons the line
      {"a\tb\x01" "c\r", "abc", "abc\r"},              // other control keys are not taken
      {"\r", "", "\r"},
      {"x\x7f" "y\r", "y", "x\b \by\r"},               // DEL erases as Backspace does
  };
  for (const Case& c : cases) {
    pc::ScriptedMachine machine;
    machine.TypeWhenAsked(c.keys);
    EXPECT_EQ(LineOf(78), c.line) << c.keys;
    EXPECT_EQ(machine.stdoutBytes, c.echo) << c.keys;
  }
}

TEST(DosConsole, ExtendedKeysAreReadWholeAndIgnoredInALine) {
  pc::ScriptedMachine machine;
  machine.TypeAhead("a");
  machine.PressExtended(pc::scan::kUp);
  machine.PressExtended(3);  // a scan code that looks like ctrl/C is no ctrl/C
  machine.TypeAhead("b\r");
  EXPECT_EQ(LineOf(78), "ab");
  EXPECT_EQ(machine.stdoutBytes, "ab\r");
}

TEST(DosConsole, TheKeyPastTheLimitBeepsAndIsNotTaken) {
  pc::ScriptedMachine machine;
  // Of 80 keys 77 fit and three beep. The backspace then makes room for '!', which leaves 76 x's
  // and the '!'.
  machine.TypeAhead(std::string(80, 'x') + "\b!\r");
  std::string line = LineOf(78);
  EXPECT_EQ(line, std::string(76, 'x') + "!");
  EXPECT_EQ(machine.stdoutBytes, std::string(77, 'x') + "\a\a\a\b \b!\r");

  machine.stdoutBytes.clear();
  machine.TypeAhead("ab\r");
  EXPECT_EQ(LineOf(1), "");  // only the carriage return fits
  EXPECT_EQ(machine.stdoutBytes, "\a\a\r");
}

// A paste in a line: its printable characters as far as they fit, echoed as one piece, with one
// beep when some did not fit; its control characters dropped, so that only a key ends the line.
TEST(DosConsole, APasteGoesIntoTheLineWithoutItsControlCharactersAndNeverEndsIt) {
  struct Case {
    const char* what;
    const char* before;  // typed
    const char* pasted;
    const char* after;  // typed
    uint8_t maximum;
    const char* line;
    const char* echo;
  } cases[] = {
      {"a name with its line end", "", "b:\\sub\r\n", "\r", 78, "b:\\sub", "b:\\sub\r"},
      {"after typed characters, edited after", "ab", "cd\tef", "\bg\r", 78, "abcdeg", "abcdef\b \bg\r"},
      {"a paste longer than the room", "", "abcdefgh", "\r", 5, "abcd", "abcd\a\r"},
      {"a paste of nothing but line ends", "x", "\r\n\r\n", "\r", 78, "x", "x\r"},
      {"bytes from 0x80 up are characters", "", "caf\x82", "\r", 78, "caf\x82", "caf\x82\r"},
  };
  for (const Case& c : cases) {
    for (bool whileWaiting : {false, true}) {
      pc::ScriptedMachine machine;
      machine.TypeWhenAsked(c.before);
      if (whileWaiting)
        machine.PasteWhenAsked(c.pasted);
      else
        machine.Paste(c.pasted);
      machine.TypeWhenAsked(c.after);
      EXPECT_EQ(LineOf(c.maximum), c.line) << c.what;
      FlushConsole();
      EXPECT_EQ(machine.stdoutBytes, c.echo) << c.what;
    }
  }
}

TEST(DosConsole, APasteIsNoKeyForAReadWithoutEchoNorAWaitingKey) {
  pc::ScriptedMachine machine;
  machine.Paste("yes\r");
  EXPECT_FALSE(KeyWaiting());
  machine.Paste("yes\r");
  machine.TypeWhenAsked("n");
  EXPECT_EQ(ReadKeyNoEcho(), 'n');
  machine.PasteWhenAsked("\x03");  // a ctrl/C in a paste ends nothing
  machine.TypeWhenAsked("k");
  EXPECT_EQ(ReadKeyNoEcho(), 'k');
}

TEST(DosConsole, FromAFileOrPipeALineEndsAtCrOrLfAndCrLfCountsOnce) {
  pc::ScriptedMachine machine({.stdinIsTerminal = false});
  // "three" ends at its CR, the next CR ends an empty line, and the LF after that belongs to it,
  // so 'k' is the next key. The echo is a CR even for "two", which an LF ended.
  machine.TypeAhead("one\r\ntwo\nthree\r\r\nk");
  EXPECT_EQ(LineOf(78), "one");
  EXPECT_EQ(LineOf(78), "two");
  EXPECT_EQ(LineOf(78), "three");
  EXPECT_EQ(LineOf(78), "");
  EXPECT_EQ(ReadKeyNoEcho(), 'k');
  EXPECT_EQ(machine.stdoutBytes, "one\rtwo\rthree\r\r");
}

// From a pipe a key that has come is waiting; the end of the input is not, and a read there
// ends the program as ctrl/C does.
TEST(DosConsole, FromAPipeTheEndOfInputIsNoKeyWaitingAndEndsTheProgramAtARead) {
  pc::ScriptedMachine machine({.stdinIsTerminal = false});
  machine.TypeAhead("k");
  machine.EndOfInput();
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(ReadKeyNoEcho(), 'k');
  EXPECT_FALSE(KeyWaiting());
  EXPECT_FALSE(KeyWaiting());
  try {
    ReadKeyNoEcho();
    FAIL() << "the read at the end of input did not end the program";
  } catch (const pc::ProgramEnded& ended) {
    EXPECT_EQ(ended.code, pc::kEndOfInputStatus);
  }
}

// Each key read asks the key source once, whether a paste came before it or not.
TEST(DosConsole, AKeyReadAsksTheKeySourceOnce) {
  pc::ScriptedMachine machine;
  machine.TypeWhenAsked("ab");
  EXPECT_EQ(ReadKeyNoEcho(), 'a');
  EXPECT_EQ(machine.keyAsks, 1);
  EXPECT_EQ(ReadKeyNoEcho(), 'b');
  EXPECT_EQ(machine.keyAsks, 2);
  machine.Paste("pasted");
  machine.TypeWhenAsked("c");
  EXPECT_EQ(ReadKeyNoEcho(), 'c');
  EXPECT_EQ(machine.keyAsks, 4) << "one for the paste, one for the key";
}

TEST(DosConsole, TheLfAfterALinesCrIsNoKeyWaiting) {
  pc::ScriptedMachine machine({.stdinIsTerminal = false});
  machine.TypeAhead("yes\r\n");
  EXPECT_EQ(LineOf(78), "yes");
  EXPECT_FALSE(KeyWaiting());
  machine.TypeAhead("\nn");
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(ReadKeyNoEcho(), '\n');  // only one LF is dropped
  EXPECT_EQ(ReadKeyNoEcho(), 'n');
}

TEST(DosConsole, AtATerminalLfIsAnOrdinaryControlKey) {
  pc::ScriptedMachine machine;
  machine.TypeAhead("a\nb\r");
  EXPECT_EQ(LineOf(78), "ab");
}

TEST(DosConsole, StandardInputReadByHandleIsAnEditedLineWithCrLf) {
  pc::ScriptedMachine machine;
  pc::ScriptedDisk disk;
  disk.StartDos();
  // The edited line becomes five bytes, "abc" with CR and LF. The first read takes two and the
  // second gets the other three without more typing.
  machine.TypeAhead("abc\r");
  char buffer[16] = {};
  uint16_t done = 0;
  EXPECT_EQ(ReadFile(kStdin, buffer, 2, done), kSuccess);
  EXPECT_EQ(std::string(buffer, done), "ab");
  EXPECT_EQ(ReadFile(kStdin, buffer, 16, done), kSuccess);
  EXPECT_EQ(std::string(buffer, done), "c\r\n");
  EXPECT_EQ(machine.stdoutBytes, "abc\r\n");
}

TEST(DosConsole, TheTimeOfDayIsTheMachinesClock) {
  pc::ScriptedMachine machine({.startTime = {13, 45, 7, 0}});
  machine.AdvanceSeconds(60);
  pc::TimeOfDay now = GetTime();
  EXPECT_EQ(now.hour, 13);
  EXPECT_EQ(now.minute, 46);
  EXPECT_EQ(now.second, 7);
}

}  // namespace
}  // namespace dos
