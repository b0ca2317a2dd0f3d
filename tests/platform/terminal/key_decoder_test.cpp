#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/host/display_settings.h"

namespace pc {

void PrintTo(const KeyEvent& key, std::ostream* out) {
  *out << "{ascii " << int(key.ascii) << ", scan " << int(key.scan) << ", shift " << int(key.shift) << "}";
}

namespace {

constexpr uint8_t kS = kLeftShift;

// Every key the bytes hold, decoded as they would be once no more bytes come.
std::vector<KeyEvent> DecodeAll(std::string_view bytes, TerminalKind kind = TerminalKind::kXterm,
                                BackspaceBytes backspace = {}) {
  std::vector<KeyEvent> keys;
  while (!bytes.empty()) {
    DecodedKey decoded = DecodeKey(bytes, false, kind, backspace);
    EXPECT_NE(decoded.outcome, DecodeOutcome::kNeedMore);
    EXPECT_GT(decoded.length, 0u);
    if (decoded.length == 0) break;
    if (decoded.outcome == DecodeOutcome::kKey) keys.push_back(decoded.key);
    bytes.remove_prefix(std::min(decoded.length, bytes.size()));
  }
  return keys;
}

std::string Visible(std::string_view bytes) {
  std::string text;
  for (unsigned char c : bytes) {
    if (c == 0x1B) {
      text += "ESC ";
    } else if (c < 0x20 || c >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X ", c);
      text += hex;
    } else {
      text += static_cast<char>(c);
    }
  }
  return text;
}

KeyEvent Ext(uint8_t scan, uint8_t shift = 0) { return KeyEvent{0, scan, shift}; }
KeyEvent Chr(uint8_t ascii, uint8_t shift = 0) { return KeyEvent{ascii, 0, shift}; }

struct Row {
  std::string bytes;
  KeyEvent key;
  TerminalKind kind = TerminalKind::kXterm;
  BackspaceBytes backspace = {};
};

// Each row's bytes make one key; while they arrive one by one, every part before the last
// byte waits for more (except a lone byte that is a key by itself).
void ExpectRows(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    std::vector<KeyEvent> keys = DecodeAll(row.bytes, row.kind, row.backspace);
    ASSERT_EQ(keys.size(), 1u) << "input " << Visible(row.bytes);
    EXPECT_EQ(keys[0], row.key) << "input " << Visible(row.bytes);
    for (std::size_t length = 1; length < row.bytes.size(); ++length)
      EXPECT_EQ(DecodeKey(row.bytes.substr(0, length), true, row.kind, row.backspace).outcome, DecodeOutcome::kNeedMore)
          << "input " << Visible(row.bytes) << " cut after " << length << " bytes";
    DecodedKey whole = DecodeKey(row.bytes, true, row.kind, row.backspace);
    EXPECT_EQ(whole.outcome, DecodeOutcome::kKey) << "input " << Visible(row.bytes);
    EXPECT_EQ(whole.length, row.bytes.size()) << "input " << Visible(row.bytes);
  }
}

TEST(KeyDecoder, TheKeysOfTheirOwnAndBackspace) {
  ExpectRows({
      {"\r", Chr(13)},
      {"\t", Chr(9)},
      {"\x7F", Chr(8)},                        // Backspace as terminals send it
      {"\x08", Chr(127, kCtrl)},               // Ctrl+Backspace (xterm, VTE)
      {"\x1B[127;5u", Chr(127, kCtrl)},        // Ctrl+Backspace, CSI u (tmux)
      {"\x1B[27;5;127~", Chr(127, kCtrl)},     // Ctrl+Backspace, modifyOtherKeys (xterm)
      {"\x1B[Z", Ext(15, kS)},                 // Shift+Tab
      {"\x1B[9;2u", Ext(15, kS)},
      {"\x1B[27;2;9~", Ext(15, kS)},
      {"\x1B[27u", Chr(27)},                   // Esc in the CSI u protocol
      {"\x1B[13u", Chr(13)},
      {"\x1BOM", Chr(13)},                     // keypad Enter in application mode
      {" ", Chr(' ')},
      {"a", Chr('a')},
      {"Z", Chr('Z')},
      {"~", Chr('~')},
  });
}

TEST(KeyDecoder, TheEraseByteIsBackspaceAndTheOtherByteCtrlBackspaceOrCtrlH) {
  constexpr TerminalKind kX = TerminalKind::kXterm;
  const BackspaceBytes eraseDelScreen{0x7F, true};    // Ctrl+letters come in forms of their own
  const BackspaceBytes eraseDelTeletype{0x7F, false};
  const BackspaceBytes eraseBsScreen{0x08, true};
  const BackspaceBytes eraseBsTeletype{0x08, false};
  ExpectRows({
      {"\x7F", Chr(8), kX, eraseDelScreen},
      {"\x08", Chr(127, kCtrl), kX, eraseDelScreen},    // xterm's Ctrl+Backspace
      {"\x7F", Chr(8), kX, eraseDelTeletype},
      {"\x08", Chr(8, kCtrl), kX, eraseDelTeletype},    // Ctrl+H, as a PC reads it
      {"\x08", Chr(8), kX, eraseBsScreen},              // Backspace where the tty erases with BS
      {"\x7F", Chr(127, kCtrl), kX, eraseBsScreen},
      {"\x08", Chr(8), kX, eraseBsTeletype},
      {"\x7F", Chr(127, kCtrl), kX, eraseBsTeletype},
      {"\x1B\x08", Ext(14, kAlt), kX, eraseBsTeletype},  // Alt+Backspace
      {"\x1B\x7F", Ext(14, kAlt), kX, eraseDelTeletype},
      // The keyboard protocols' forms mean the same whatever the erase byte.
      {"\x1B[27;5;104~", Chr(8, kCtrl), kX, eraseBsScreen},
      {"\x1B[27;5;127~", Chr(127, kCtrl), kX, eraseBsScreen},
      {"\x1B[127;5u", Chr(127, kCtrl), kX, eraseDelTeletype},
  });
}

TEST(KeyDecoder, KeypadFiveIsTheCursorPadsCentreKey) {
  ExpectRows({
      {"\x1B[E", Ext(76)},                                  // Num Lock off
      {"\x1B[1;2E", Ext(76, kS)},                           // Shift with Num Lock on
      {"\x1BOE", Ext(76)},                                  // application cursor mode
      {"\x1B[1;5E", Ext(143, kCtrl)},
      {"\x1B[G", Ext(76), TerminalKind::kLinuxConsole},
  });
  EXPECT_TRUE(DecodeAll("\x1B[1;3E").empty());  // Alt with the keypad types a code instead
  EXPECT_TRUE(DecodeAll("\x1B[G").empty());     // elsewhere no key
}

// Every form of answer to the screen's questions at start, and to others, whenever it comes:
// after keys, before them, cut across reads. The whole answer is one dropped sequence, which
// the key source hands to the questions.
TEST(KeyDecoder, TheTerminalsAnswersToQueriesAreNoKeys) {
  for (std::string answer : {"\x1BP1$r0;38:2::1:2:3m\x1B\\", "\x1BP1$r0;38;2;1;2;3m\x1B\\", "\x1BP1$r38:2:1:2:3m\a",
                             "\x1BP1$r2 q\x1B\\", "\x1BP1$r5 q\a", "\x1BP0$r0 q\x1B\\", "\x1BP>|XTerm(379)\x1B\\",
                             "\x1BP0$r\x1B\\", "\x1BP1+r524742\a", "\x1B[?64;1;2;6;9;15;22c", "\x1B[?1;2c",
                             "\x1B[>41;379;0c", "\x1B[?1036;2$y", "\x1B[>4;0m"}) {
    EXPECT_EQ(DecodeAll("a" + answer + "b"), (std::vector<KeyEvent>{Chr('a'), Chr('b')})) << Visible(answer);
    EXPECT_EQ(DecodeAll("\x1B[A" + answer + answer), (std::vector<KeyEvent>{Ext(72)})) << Visible(answer);
    DecodedKey whole = DecodeKey(answer + "b", true);
    EXPECT_EQ(whole.outcome, DecodeOutcome::kDropped) << Visible(answer);
    EXPECT_EQ(whole.length, answer.size()) << Visible(answer);
    for (std::size_t length = 1; length < answer.size(); ++length)
      EXPECT_EQ(DecodeKey(answer.substr(0, length), true).outcome, DecodeOutcome::kNeedMore)
          << Visible(answer) << " cut after " << length << " bytes";
  }
  // An answer cut short by a key's sequence leaves that key whole.
  EXPECT_EQ(DecodeAll("\x1BP1$r0;38:2\x1B[A"), (std::vector<KeyEvent>{Ext(72)}));
  // Alt+Shift+P is no answer: alone, or before a byte that no answer begins with.
  EXPECT_EQ(DecodeKey("\x1BP", true).outcome, DecodeOutcome::kNeedMore);
  EXPECT_EQ(DecodeAll("\x1BP"), (std::vector<KeyEvent>{Ext(25, kAlt)}));
  EXPECT_EQ(DecodeAll("\x1BPx"), (std::vector<KeyEvent>{Ext(25, kAlt), Chr('x')}));
  std::string endless = "\x1BP1$r" + std::string(1000, '1');
  EXPECT_EQ(DecodeKey(endless, true).outcome, DecodeOutcome::kDropped);
}

TEST(KeyDecoder, CtrlWithEnterTabAndMIsTellableFromThePlainKeys) {
  ExpectRows({
      {"\x1B[13;5u", Chr(10, kCtrl)},      // Ctrl+Enter: tmux, kitty
      {"\x1B[27;5;13~", Chr(10, kCtrl)},   // Ctrl+Enter: xterm modifyOtherKeys
      {"\x1B[109;5u", Chr(13, kCtrl)},     // Ctrl+M
      {"\x1B[27;5;109~", Chr(13, kCtrl)},
      {"\x1B[9;5u", Chr(9, kCtrl)},        // Ctrl+Tab
      {"\x1B[27;5;9~", Chr(9, kCtrl)},
      {"\x0A", Chr(10, kCtrl)},            // Ctrl+J, the line feed a terminal sends for Ctrl+Enter
  });
}

TEST(KeyDecoder, ControlCodesAreCtrlLetters) {
  for (uint8_t code = 1; code <= 26; ++code) {
    if (code == 8 || code == 9 || code == 13) continue;  // keys of their own
    std::string bytes(1, static_cast<char>(code));
    ExpectRows({{bytes, Chr(code, kCtrl)}});
  }
  for (uint8_t code = 1; code <= 26; ++code) {
    char letter = static_cast<char>('a' + code - 1);
    ExpectRows({
        {"\x1B[" + std::to_string(int(letter)) + ";5u", Chr(code, kCtrl)},
        {"\x1B[27;5;" + std::to_string(int(letter)) + "~", Chr(code, kCtrl)},
    });
  }
  ExpectRows({{std::string(1, '\0'), Ext(3, kCtrl)}, {"\x1C", Chr(28, kCtrl)}, {"\x1D", Chr(29, kCtrl)},
              {"\x1E", Chr(30, kCtrl)}, {"\x1F", Chr(31, kCtrl)}});
}

TEST(KeyDecoder, AltLettersAndDigitsGiveTheBiosScanCodes) {
  const char* letters = "qwertyuiopasdfghjklzxcvbnm";
  const uint8_t scans[] = {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 30, 31, 32,
                           33, 34, 35, 36, 37, 38, 44, 45, 46, 47, 48, 49, 50};
  for (int i = 0; i < 26; ++i) {
    std::string letter(1, letters[i]);
    std::string number = std::to_string(int(letters[i]));
    ExpectRows({
        {"\x1B" + letter, Ext(scans[i], kAlt)},                   // xterm, VTE, Linux console
        {"\x1B[" + number + ";3u", Ext(scans[i], kAlt)},          // CSI u
        {"\x1B[27;3;" + number + "~", Ext(scans[i], kAlt)},       // modifyOtherKeys
    });
  }
  const char* digits = "1234567890-=";
  for (int i = 0; i < 12; ++i) {
    std::string digit(1, digits[i]);
    ExpectRows({
        {"\x1B" + digit, Ext(static_cast<uint8_t>(120 + i), kAlt)},
        {"\x1B[" + std::to_string(int(digits[i])) + ";3u", Ext(static_cast<uint8_t>(120 + i), kAlt)},
    });
  }
}

TEST(KeyDecoder, FunctionKeysWithEveryModifierInEachTerminalsForm) {
  // F1-F4 end in a letter, F5-F10 are numbered.
  const char finals[] = {'P', 'Q', 'R', 'S'};
  const int numbers[] = {15, 17, 18, 19, 20, 21};
  struct Modifier {
    int parameter;
    int scanOffset;  // from F1-F10's 59..68
    uint8_t shift;
  };
  const Modifier modifiers[] = {{2, 84 - 59, kS}, {5, 94 - 59, kCtrl}, {3, 104 - 59, kAlt}};
  for (int f = 0; f < 10; ++f) {
    auto plain = static_cast<uint8_t>(59 + f);
    std::string xtermPlain = f < 4 ? std::string("\x1BO") + finals[f] : "\x1B[" + std::to_string(numbers[f - 4]) + "~";
    ExpectRows({{xtermPlain, Ext(plain)}});
    if (f < 5) ExpectRows({{std::string("\x1B[[") + char('A' + f), Ext(plain), TerminalKind::kLinuxConsole}});
    if (f < 4) ExpectRows({{"\x1B[" + std::to_string(11 + f) + "~", Ext(plain)}});  // older xterm
    for (const Modifier& m : modifiers) {
      std::string p = std::to_string(m.parameter);
      std::string withModifier = f < 4 ? "\x1B[1;" + p + finals[f] : "\x1B[" + std::to_string(numbers[f - 4]) + ";" + p + "~";
      ExpectRows({{withModifier, Ext(static_cast<uint8_t>(59 + f + m.scanOffset), m.shift)}});
      if (f < 4) {
        // Older VTE and konsole put the modifier into SS3.
        ExpectRows({{std::string("\x1BO") + p + finals[f], Ext(static_cast<uint8_t>(59 + f + m.scanOffset), m.shift)}});
      }
    }
  }
  // The Linux console sends F11-F20 for Shift+F1-F10.
  const int linuxShifted[] = {23, 24, 25, 26, 28, 29, 31, 32, 33, 34};
  for (int f = 0; f < 10; ++f)
    ExpectRows({{"\x1B[" + std::to_string(linuxShifted[f]) + "~", Ext(static_cast<uint8_t>(84 + f), kS),
                 TerminalKind::kLinuxConsole}});
  // Elsewhere 23~ and 24~ are F11 and F12.
  ExpectRows({{"\x1B[23~", Ext(133)}, {"\x1B[23;2~", Ext(135, kS)}, {"\x1B[23;5~", Ext(137, kCtrl)},
              {"\x1B[23;3~", Ext(139, kAlt)}, {"\x1B[24~", Ext(134)}, {"\x1B[24;2~", Ext(136, kS)},
              {"\x1B[24;5~", Ext(138, kCtrl)}, {"\x1B[24;3~", Ext(140, kAlt)}});
}

TEST(KeyDecoder, CursorAndEditingKeysInEachTerminalsForm) {
  ExpectRows({
      {"\x1B[A", Ext(72)}, {"\x1BOA", Ext(72)},  // normal and application cursor mode
      {"\x1B[B", Ext(80)}, {"\x1BOB", Ext(80)},
      {"\x1B[D", Ext(75)}, {"\x1BOD", Ext(75)},
      {"\x1B[C", Ext(77)}, {"\x1BOC", Ext(77)},
      {"\x1B[1;5D", Ext(115, kCtrl)}, {"\x1BO5D", Ext(115, kCtrl)},  // Ctrl+Left
      {"\x1B[1;5C", Ext(116, kCtrl)},                                 // Ctrl+Right
      {"\x1B[1;2A", Ext(72, kS)},
      {"\x1B[1;3B", Ext(160, kAlt)},
      {"\x1B[H", Ext(71)}, {"\x1BOH", Ext(71)}, {"\x1B[1~", Ext(71)}, {"\x1B[7~", Ext(71)},
      {"\x1B[F", Ext(79)}, {"\x1BOF", Ext(79)}, {"\x1B[4~", Ext(79)}, {"\x1B[8~", Ext(79)},
      {"\x1B[5~", Ext(73)}, {"\x1B[6~", Ext(81)},
      {"\x1B[5;5~", Ext(132, kCtrl)}, {"\x1B[6;5~", Ext(118, kCtrl)},  // Ctrl+PgUp, Ctrl+PgDn
      {"\x1B[1;5H", Ext(119, kCtrl)}, {"\x1B[1;5~", Ext(119, kCtrl)},  // Ctrl+Home
      {"\x1B[1;5F", Ext(117, kCtrl)}, {"\x1B[4;5~", Ext(117, kCtrl)},  // Ctrl+End
      {"\x1B[2~", Ext(82)}, {"\x1B[3~", Ext(83)},
      {"\x1B[3;2~", Ext(83, kS)},
      {"\x1B\x1B[A", Ext(152, kAlt)},  // Alt+Up as Esc before the sequence
      {"\x1B[1;7D", Ext(155, kCtrl | kAlt)},
  });
  // Every cursor and editing key with Ctrl and with Alt.
  ExpectRows({
      {"\x1B[1;5A", Ext(141, kCtrl)}, {"\x1B[1;5B", Ext(145, kCtrl)},
      {"\x1B[2;5~", Ext(146, kCtrl)}, {"\x1B[3;5~", Ext(147, kCtrl)},
      {"\x1B[1;3A", Ext(152, kAlt)},  {"\x1B[1;3D", Ext(155, kAlt)},  {"\x1B[1;3C", Ext(157, kAlt)},
      {"\x1B[1;3H", Ext(151, kAlt)},  {"\x1B[1;3F", Ext(159, kAlt)},
      {"\x1B[5;3~", Ext(153, kAlt)},  {"\x1B[6;3~", Ext(161, kAlt)},
      {"\x1B[2;3~", Ext(162, kAlt)},  {"\x1B[3;3~", Ext(163, kAlt)},
  });
}

TEST(KeyDecoder, AltWithPunctuationAndWithTheKeysOfTheirOwn) {
  ExpectRows({
      {"\x1B\t", Ext(165, kAlt)},       // Alt+Tab
      {"\x1B\r", Ext(28, kAlt)},        // Alt+Enter
      {"\x1B[27;3u", Ext(1, kAlt)},     // Alt+Esc
      {"\x1B[91;3u", Ext(26, kAlt)},    // Alt+[
      {"\x1B[93;3u", Ext(27, kAlt)},    // Alt+]
      {"\x1B\\", Ext(43, kAlt)},
      {"\x1B;", Ext(39, kAlt)},
      {"\x1B'", Ext(40, kAlt)},
      {"\x1B`", Ext(41, kAlt)},
      {"\x1B,", Ext(51, kAlt)},
      {"\x1B.", Ext(52, kAlt)},
      {"\x1B/", Ext(53, kAlt)},
  });
}

TEST(KeyDecoder, ModifierParametersBeyondShiftCtrlAltAreIgnored) {
  ExpectRows({
      {"\x1B[1;69D", Ext(115, kCtrl)},   // Ctrl with Caps Lock (kitty)
      {"\x1B[97;131u", Ext(30, kAlt)},   // Alt with Num Lock
      {"\x1B[97;5:1u", Chr(1, kCtrl)},   // a press with its event type
  });
}

TEST(KeyDecoder, EscAloneWaitsForTheTimeoutThenIsEsc) {
  DecodedKey waiting = DecodeKey("\x1B", true);
  EXPECT_EQ(waiting.outcome, DecodeOutcome::kNeedMore);
  DecodedKey alone = DecodeKey("\x1B", false);
  EXPECT_EQ(alone.outcome, DecodeOutcome::kKey);
  EXPECT_EQ(alone.key, Chr(27));
  EXPECT_EQ(alone.length, 1u);
}

TEST(KeyDecoder, EscAndALetterIsAltAndTwoEscsAreTwoKeys) {
  EXPECT_EQ(DecodeAll("\x1Bx"), (std::vector<KeyEvent>{Ext(45, kAlt)}));
  EXPECT_EQ(DecodeAll("\x1B\x1B"), (std::vector<KeyEvent>{Chr(27), Chr(27)}));
  EXPECT_EQ(DecodeAll("\x1B\x1B" "1"), (std::vector<KeyEvent>{Chr(27), Ext(120, kAlt)}));
  // After the timeout, Esc and the first byte of a sequence are an Alt key too.
  EXPECT_EQ(DecodeAll("\x1BO"), (std::vector<KeyEvent>{Ext(24, kAlt)}));
  EXPECT_EQ(DecodeAll("\x1B\x7F"), (std::vector<KeyEvent>{Ext(14, kAlt)}));
  EXPECT_EQ(DecodeAll("\x1B\r"), (std::vector<KeyEvent>{Ext(28, kAlt)}));
}

TEST(KeyDecoder, AnUnfinishedSequenceWaitsAndIsDroppedWholeAtTheTimeout) {
  for (std::string bytes : {"\x1B[", "\x1B[1;5", "\x1BO", "\x1BO1;", "\x1B[[", "\x1B\x1B", "\x1B\x1B[1",
                            "\x1B[27;5;1", "\xC3", "\xE2\x96"}) {
    EXPECT_EQ(DecodeKey(bytes, true).outcome, DecodeOutcome::kNeedMore) << Visible(bytes);
  }
  for (std::string bytes : {"\x1B[1;5", "\x1BO1;", "\x1B[[", "\x1B\x1B[1", "\x1B[27;5;1", "\xC3", "\xE2\x96"}) {
    EXPECT_TRUE(DecodeAll(bytes).empty()) << Visible(bytes);
  }
}

TEST(KeyDecoder, UnknownAndMalformedSequencesLeakNoCharacters) {
  for (std::string bytes : {
           "\x1B[999~",               // unknown number
           "\x1B[?1;2c",              // a device attributes report
           "\x1B[<0;10;5M",           // a mouse report
           "\x1B[>1;2;3c",
           "\x1B[1 q",                // intermediate bytes
           "\x1BOZ",                  // unknown SS3 key
           "\x1B[27;5~",              // modifyOtherKeys without its character
           "\x1B[57358u",             // Caps Lock in the CSI u protocol
           "\x1B[97;1:3u",            // a key release
           "\x1B[200~",               // bracketed paste start
           "\x1B[[Z",
           "\x1B!",                   // Alt with a character the PC has no Alt code for
           "\x1B\xC3\xA9",            // Alt+é
           "\xE2\x82\xAC",            // the euro sign, which code page 437 lacks
           "\xE2\x98\xBA",            // a smiley, whose code would read as Ctrl+A
           "\xFF", "\x80\x80",        // not UTF-8
           "\xE0\x80\x8D",            // an overlong carriage return
       }) {
    EXPECT_TRUE(DecodeAll(bytes).empty()) << Visible(bytes);
  }
  std::string endless = "\x1B[" + std::string(100, '1');
  EXPECT_TRUE(DecodeAll(endless).empty());
  EXPECT_EQ(DecodeKey(endless, true).outcome, DecodeOutcome::kDropped);
  EXPECT_EQ(DecodeAll(endless + "~x"), (std::vector<KeyEvent>{Chr('x')}));
}

TEST(KeyDecoder, KeysAroundGarbageStillArrive) {
  EXPECT_EQ(DecodeAll("a\x1B[999~b"), (std::vector<KeyEvent>{Chr('a'), Chr('b')}));
  // A sequence cut by a control code: the code is a key of its own.
  EXPECT_EQ(DecodeAll("\x1B[1;5\x01"), (std::vector<KeyEvent>{Chr(1, kCtrl)}));
  // A sequence cut by the start of the next one.
  EXPECT_EQ(DecodeAll("\x1B[1;\x1B[A"), (std::vector<KeyEvent>{Ext(72)}));
  EXPECT_EQ(DecodeAll("\x1BOP\x1B[1;2P"), (std::vector<KeyEvent>{Ext(59), Ext(84, kS)}));
}

TEST(KeyDecoder, AnyBytesAtAllDecodeWithoutLoopingOrReadingPastTheirEnd) {
  // A fixed pseudo-random stream, rich in the bytes that sequences are made of.
  const char alphabet[] = "\x1B\x1B[O;;0123456789~uAPZ\x7F\x08\r\xC3\xA9\xE2\x96\x91\xFF\x80:<?";
  uint32_t state = 12345;
  for (int round = 0; round < 20000; ++round) {
    std::string bytes;
    int length = 1 + round % 24;
    for (int i = 0; i < length; ++i) {
      state = state * 1664525u + 1013904223u;
      bytes += alphabet[(state >> 16) % (sizeof alphabet - 1)];
    }
    for (bool moreMayCome : {false, true}) {
      DecodedKey decoded = DecodeKey(bytes, moreMayCome);
      if (decoded.outcome == DecodeOutcome::kNeedMore) {
        EXPECT_TRUE(moreMayCome) << Visible(bytes);
      } else {
        EXPECT_GE(decoded.length, 1u) << Visible(bytes);
        EXPECT_LE(decoded.length, bytes.size()) << Visible(bytes);
      }
    }
  }
}

TEST(KeyDecoder, TheLinuxConsoleIsToldByItsTerm) {
  EXPECT_EQ(TerminalKindFromTerm("linux"), TerminalKind::kLinuxConsole);
  EXPECT_EQ(TerminalKindFromTerm("linux-16color"), TerminalKind::kLinuxConsole);
  EXPECT_EQ(TerminalKindFromTerm("xterm-256color"), TerminalKind::kXterm);
  EXPECT_EQ(TerminalKindFromTerm("tmux-256color"), TerminalKind::kXterm);
  EXPECT_EQ(TerminalKindFromTerm(nullptr), TerminalKind::kXterm);
}

TEST(KeyDecoder, NonAsciiCharactersBecomeCodePage437Codes) {
  ExpectRows({
      {"\xC3\xA9", Chr(130)},           // é
      {"\xC3\x87", Chr(128)},           // Ç
      {"\xE2\x96\x91", Chr(176)},       // ░
      {"\xC2\xA0", Chr(255)},           // no-break space
      {"\xCE\xB2", Chr(225)},           // Greek beta, the PC's sharp s
      {"\x1B[233u", Chr(130)},          // é in the CSI u form
  });
}

}  // namespace
}  // namespace pc
