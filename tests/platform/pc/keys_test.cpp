// The PC's key names against what the keyboard decoder makes of the keys a terminal sends: each
// name is the code that its key, typed on a real terminal, reaches the program as.
#include "platform/pc/keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/key_decoder.h"

namespace pc {

// Declared in the namespace of KeyEvent, outside the unnamed one, so that GoogleTest finds it by
// argument-dependent lookup and prints a readable key when a comparison fails.
void PrintTo(const KeyEvent& key, std::ostream* out);  // with the decoder's tests

namespace {

struct Typed {
  std::string bytes;  // as an xterm sends them
  KeyEvent key;
};

// A key that types a character: the scan code stays 0 and the shift state defaults to none held.
KeyEvent Code(uint8_t ascii, uint8_t shift = 0) { return KeyEvent{ascii, 0, shift}; }
// An extended key: the character is 0 and the scan code alone names the key.
KeyEvent Scan(uint8_t scan, uint8_t shift = 0) { return KeyEvent{0, scan, shift}; }

// Decodes each row by itself and compares the whole KeyEvent, shift state included. The checks are
// EXPECTs, so a wrong row does not hide the rows after it.
void ExpectDecoded(const std::vector<Typed>& rows) {
  for (const Typed& row : rows) {
    const DecodedKey decoded = DecodeKey(row.bytes, false);
    // The bytes hold escapes and control codes, so failures show them in printable form.
    const std::string input = ::testing::PrintToString(row.bytes);
    EXPECT_EQ(decoded.outcome, DecodeOutcome::kKey) << "input " << input;
    // The decoder must use up the whole sequence; a shorter length would leave its tail to be read
    // as further keys.
    EXPECT_EQ(decoded.length, row.bytes.size()) << "input " << input;
    EXPECT_EQ(decoded.key, row.key) << "input " << input;
  }
}

// xterm's modifier parameters.
constexpr int kWithShift = 2, kWithAlt = 3, kWithCtrl = 5;

// Some keys share a control code with a Ctrl combination, so the shift state matters as much as
// the code: byte 0D is Enter with no shift state, while 0A is a line feed with Ctrl. Byte 7F is
// plain Backspace and 08 is Ctrl+Backspace.
TEST(PcKeys, TheControlCodesAreWhatTheirKeysType) {
  ExpectDecoded({
      {"\r", Code(key::kEnter)},
      {"\t", Code(key::kTab)},
      {"\x7F", Code(key::kBackspace)},
      {"\x08", Code(key::kCtrlBackspace, kCtrl)},
      {"\x1B", Code(key::kEsc)},
      {"\x1B[27;5;13~", Code(key::kLineFeed, kCtrl)},  // Ctrl+Enter
      {"\x0A", Code(key::kLineFeed, kCtrl)},           // Ctrl+J
      {"\x1C", Code(key::kCtrlBackslash, kCtrl)},
      {"\x1D", Code(key::kCtrlRightBracket, kCtrl)},
      {"\x1E", Code(key::kCtrlCaret, kCtrl)},
      {"\x1F", Code(key::kCtrlUnderscore, kCtrl)},
  });
}

TEST(PcKeys, CtrlWithALetterTypesItsNamedCode) {
  struct Letter {
    char letter;
    uint8_t code;
  };
  // H, I, J and M are absent because their control bytes 08, 09, 0A and 0D are the Ctrl+Backspace,
  // Tab, line feed and Enter of the test above.
  const Letter letters[] = {
      {'a', key::kCtrlA}, {'b', key::kCtrlB}, {'c', key::kCtrlC}, {'d', key::kCtrlD}, {'e', key::kCtrlE},
      {'f', key::kCtrlF}, {'g', key::kCtrlG}, {'k', key::kCtrlK}, {'l', key::kCtrlL}, {'n', key::kCtrlN},
      {'o', key::kCtrlO}, {'p', key::kCtrlP}, {'q', key::kCtrlQ}, {'r', key::kCtrlR}, {'s', key::kCtrlS},
      {'t', key::kCtrlT}, {'u', key::kCtrlU}, {'v', key::kCtrlV}, {'w', key::kCtrlW}, {'x', key::kCtrlX},
      {'y', key::kCtrlY}, {'z', key::kCtrlZ},
  };
  // For q, 71 hex masked with 1F gives byte 11 hex, and the long form is ESC [27;5;113~ with the
  // letter's decimal code. Both must give the same key.
  for (const Letter& l : letters) {
    // The control byte of the terminal's plain keyboard mode, and xterm's modifyOtherKeys form.
    ExpectDecoded({{std::string(1, static_cast<char>(l.letter & 0x1F)), Code(l.code, kCtrl)},
                   {"\x1B[27;5;" + std::to_string(int(l.letter)) + "~", Code(l.code, kCtrl)}});
  }
}

// An extended key as xterm sends it: CSI `number` `final`, with ";m" after the number for a
// modifier (a final letter alone when plain), and the names of its four forms.
struct ExtendedKeyNames {
  std::string number;
  char final;
  // Scan codes; an alt of 0 means that form is not checked.
  uint8_t plain, shift, ctrl, alt;
};

// A modifier of 0 means the plain key. The number is dropped from a plain key that ends in a
// letter, since the letter names it: Up is ESC [A, and with Ctrl ESC [1;5A. A key ending in a
// tilde needs its number in both forms: PgUp is ESC [5~, and with Shift ESC [5;2~.
std::string Sequence(const ExtendedKeyNames& k, int modifier) {
  if (modifier == 0) return "\x1B[" + (k.final == '~' ? k.number : std::string()) + k.final;
  return "\x1B[" + k.number + ";" + std::to_string(modifier) + k.final;
}

void ExpectForms(const std::vector<ExtendedKeyNames>& keys) {
  for (const ExtendedKeyNames& k : keys) {
    // The shift state is expected along with the scan code, as it may be the sole difference
    // between two forms.
    ExpectDecoded({{Sequence(k, 0), Scan(k.plain)},
                   {Sequence(k, kWithShift), Scan(k.shift, kLeftShift)},
                   {Sequence(k, kWithCtrl), Scan(k.ctrl, kCtrl)}});
    if (k.alt != 0) ExpectDecoded({{Sequence(k, kWithAlt), Scan(k.alt, kAlt)}});
  }
}

TEST(PcKeys, TheCursorPadWithShiftCtrlAndAlt) {
  using namespace scan;
  // Shift leaves the scan code of these keys as it is and shows just in the shift state, so the
  // first two names of each row are equal. Ctrl and Alt give codes of their own.
  ExpectForms({
      {"1", 'A', kUp, kUp, kCtrlUp, kAltUp},
      {"1", 'B', kDown, kDown, kCtrlDown, kAltDown},
      {"1", 'D', kLeft, kLeft, kCtrlLeft, kAltLeft},
      {"1", 'C', kRight, kRight, kCtrlRight, kAltRight},
      {"1", 'H', kHome, kHome, kCtrlHome, kAltHome},
      {"1", 'F', kEnd, kEnd, kCtrlEnd, kAltEnd},
      {"5", '~', kPgUp, kPgUp, kCtrlPgUp, kAltPgUp},
      {"6", '~', kPgDn, kPgDn, kCtrlPgDn, kAltPgDn},
      {"2", '~', kIns, kIns, kCtrlIns, kAltIns},
      {"3", '~', kDel, kDel, kCtrlDel, kAltDel},
      {"1", 'E', kKeypad5, kKeypad5, kCtrlKeypad5, 0},
  });
}

TEST(PcKeys, TheFunctionKeysWithShiftCtrlAndAlt) {
  using namespace scan;
  // Unlike the cursor pad, these keys have a separate scan code for Shift too. The numbers skip 16
  // and 22, as xterm's do.
  ExpectForms({
      {"1", 'P', kF1, kShiftF1, kCtrlF1, kAltF1},
      {"1", 'Q', kF2, kShiftF2, kCtrlF2, kAltF2},
      {"1", 'R', kF3, kShiftF3, kCtrlF3, kAltF3},
      {"1", 'S', kF4, kShiftF4, kCtrlF4, kAltF4},
      {"15", '~', kF5, kShiftF5, kCtrlF5, kAltF5},
      {"17", '~', kF6, kShiftF6, kCtrlF6, kAltF6},
      {"18", '~', kF7, kShiftF7, kCtrlF7, kAltF7},
      {"19", '~', kF8, kShiftF8, kCtrlF8, kAltF8},
      {"20", '~', kF9, kShiftF9, kCtrlF9, kAltF9},
      {"21", '~', kF10, kShiftF10, kCtrlF10, kAltF10},
      {"23", '~', kF11, kShiftF11, kCtrlF11, kAltF11},
      {"24", '~', kF12, kShiftF12, kCtrlF12, kAltF12},
  });
}

TEST(PcKeys, AltWithLettersDigitsAndPunctuation) {
  using namespace scan;
  struct AltKey {
    char character;
    uint8_t scan;
  };
  const AltKey keys[] = {
      {'a', kAltA}, {'b', kAltB}, {'c', kAltC}, {'d', kAltD}, {'e', kAltE}, {'f', kAltF}, {'g', kAltG},
      {'h', kAltH}, {'i', kAltI}, {'j', kAltJ}, {'k', kAltK}, {'l', kAltL}, {'m', kAltM}, {'n', kAltN},
      {'o', kAltO}, {'p', kAltP}, {'q', kAltQ}, {'r', kAltR}, {'s', kAltS}, {'t', kAltT}, {'u', kAltU},
      {'v', kAltV}, {'w', kAltW}, {'x', kAltX}, {'y', kAltY}, {'z', kAltZ},
      {'1', kAlt1}, {'2', kAlt2}, {'3', kAlt3}, {'4', kAlt4}, {'5', kAlt5}, {'6', kAlt6}, {'7', kAlt7},
      {'8', kAlt8}, {'9', kAlt9}, {'0', kAlt0}, {'-', kAltMinus}, {'=', kAltEquals},
      {'[', kAltLeftBracket}, {']', kAltRightBracket}, {'\\', kAltBackslash}, {';', kAltSemicolon},
      {'\'', kAltApostrophe}, {'`', kAltBackquote}, {',', kAltComma}, {'.', kAltPeriod},
      {'/', kAltSlash},
  };
  // Alt is sent as an ESC before the character, and the key arrives as a scan code with no
  // character. ESC [ also opens the longer sequences above, so with nothing after it, it must
  // still decode as Alt+[.
  for (const AltKey& k : keys) ExpectDecoded({{std::string("\x1B") + k.character, Scan(k.scan, kAlt)}});
}

TEST(PcKeys, TheOtherFormsOfTheKeysThatTypeControlCodes) {
  using namespace scan;
  // In the forms ending in u, the first number is the character's code and the second the
  // modifier: 27;3 is Esc with Alt, and 50;5 is the digit 2 with Ctrl. The NUL row is built by
  // count, because a string made from the literal would stop at the NUL and be empty.
  ExpectDecoded({
      {"\x1B[Z", Scan(kShiftTab, kLeftShift)},
      {"\x1B\t", Scan(kAltTab, kAlt)},
      {"\x1B\r", Scan(kAltEnter, kAlt)},
      {"\x1B[27;3u", Scan(kAltEsc, kAlt)},
      {"\x1B\x7F", Scan(kAltBackspace, kAlt)},
      {std::string(1, '\0'), Scan(kCtrl2, kCtrl)},  // Ctrl+@
      {"\x1B[50;5u", Scan(kCtrl2, kCtrl)},          // Ctrl+2
  });
}

}  // namespace
}  // namespace pc
