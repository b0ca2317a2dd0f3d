#include "platform/terminal/key_decoder.h"

#include <array>
#include <cstdint>

#include "platform/pc/cp437.h"
#include "platform/pc/keys.h"

namespace pc {
namespace {

constexpr uint8_t kShift = kLeftShift;  // a terminal does not say which Shift key was held

// Sequences longer than this are garbage, however they go on.
constexpr std::size_t kLongestSequence = 32;
// A terminal's answer in a control string (DCS ... ST) is dropped up to this length at most.
constexpr std::size_t kLongestControlString = 256;

// ---- Keys and what the modifiers make of them.

// A key with a scan code of its own: its scan code plain and with Shift, Ctrl and Alt held
// (0: no key with that modifier).
struct ExtendedKey {
  uint8_t plain, shift, ctrl, alt;
};

constexpr ExtendedKey kUp{scan::kUp, scan::kUp, scan::kCtrlUp, scan::kAltUp};
constexpr ExtendedKey kDown{scan::kDown, scan::kDown, scan::kCtrlDown, scan::kAltDown};
constexpr ExtendedKey kLeft{scan::kLeft, scan::kLeft, scan::kCtrlLeft, scan::kAltLeft};
constexpr ExtendedKey kRight{scan::kRight, scan::kRight, scan::kCtrlRight, scan::kAltRight};
constexpr ExtendedKey kHome{scan::kHome, scan::kHome, scan::kCtrlHome, scan::kAltHome};
constexpr ExtendedKey kEnd{scan::kEnd, scan::kEnd, scan::kCtrlEnd, scan::kAltEnd};
constexpr ExtendedKey kPgUp{scan::kPgUp, scan::kPgUp, scan::kCtrlPgUp, scan::kAltPgUp};
constexpr ExtendedKey kPgDn{scan::kPgDn, scan::kPgDn, scan::kCtrlPgDn, scan::kAltPgDn};
constexpr ExtendedKey kIns{scan::kIns, scan::kIns, scan::kCtrlIns, scan::kAltIns};
constexpr ExtendedKey kDel{scan::kDel, scan::kDel, scan::kCtrlDel, scan::kAltDel};
// Keypad 5 as the cursor pad reads it (Num Lock off, or Shift with Num Lock on); Alt with the
// keypad's digits types a character code instead.
constexpr ExtendedKey kKeypad5{scan::kKeypad5, scan::kKeypad5, scan::kCtrlKeypad5, 0};
constexpr ExtendedKey kF1{scan::kF1, scan::kShiftF1, scan::kCtrlF1, scan::kAltF1};
constexpr ExtendedKey kF2{scan::kF2, scan::kShiftF2, scan::kCtrlF2, scan::kAltF2};
constexpr ExtendedKey kF3{scan::kF3, scan::kShiftF3, scan::kCtrlF3, scan::kAltF3};
constexpr ExtendedKey kF4{scan::kF4, scan::kShiftF4, scan::kCtrlF4, scan::kAltF4};
constexpr ExtendedKey kF5{scan::kF5, scan::kShiftF5, scan::kCtrlF5, scan::kAltF5};
constexpr ExtendedKey kF6{scan::kF6, scan::kShiftF6, scan::kCtrlF6, scan::kAltF6};
constexpr ExtendedKey kF7{scan::kF7, scan::kShiftF7, scan::kCtrlF7, scan::kAltF7};
constexpr ExtendedKey kF8{scan::kF8, scan::kShiftF8, scan::kCtrlF8, scan::kAltF8};
constexpr ExtendedKey kF9{scan::kF9, scan::kShiftF9, scan::kCtrlF9, scan::kAltF9};
constexpr ExtendedKey kF10{scan::kF10, scan::kShiftF10, scan::kCtrlF10, scan::kAltF10};
constexpr ExtendedKey kF11{scan::kF11, scan::kShiftF11, scan::kCtrlF11, scan::kAltF11};
constexpr ExtendedKey kF12{scan::kF12, scan::kShiftF12, scan::kCtrlF12, scan::kAltF12};

// A key that types a character, with its codes plain and with Shift, Ctrl and Alt held.
struct PcCode {
  uint8_t ascii, scan;
};
struct CharacterKey {
  char32_t character;
  PcCode plain, shift, ctrl, alt;
};
constexpr CharacterKey kCharacterKeys[] = {
    {U'\r', {key::kEnter, 0}, {key::kEnter, 0}, {key::kLineFeed, 0}, {0, scan::kAltEnter}},
    {U'\t', {key::kTab, 0}, {0, scan::kShiftTab}, {key::kTab, 0}, {0, scan::kAltTab}},
    {U'\x1B', {key::kEsc, 0}, {key::kEsc, 0}, {key::kEsc, 0}, {0, scan::kAltEsc}},
    {U'\x7F', {key::kBackspace, 0}, {key::kBackspace, 0}, {key::kCtrlBackspace, 0}, {0, scan::kAltBackspace}},
    // Backspace as some terminals number it
    {U'\b', {key::kBackspace, 0}, {key::kBackspace, 0}, {key::kCtrlBackspace, 0}, {0, scan::kAltBackspace}},
    {U' ', {' ', 0}, {' ', 0}, {' ', 0}, {' ', 0}},
    {U'@', {'@', 0}, {'@', 0}, {0, scan::kCtrl2}, {0, 0}},  // Ctrl+@ is the PC's NUL key
    {U'2', {'2', 0}, {'2', 0}, {0, scan::kCtrl2}, {0, scan::kAlt2}},
    {U'[', {'[', 0}, {'[', 0}, {key::kEsc, 0}, {0, scan::kAltLeftBracket}},
    {U'\\', {'\\', 0}, {'\\', 0}, {key::kCtrlBackslash, 0}, {0, scan::kAltBackslash}},
    {U']', {']', 0}, {']', 0}, {key::kCtrlRightBracket, 0}, {0, scan::kAltRightBracket}},
    {U'^', {'^', 0}, {'^', 0}, {key::kCtrlCaret, 0}, {0, 0}},
    {U'6', {'6', 0}, {'6', 0}, {key::kCtrlCaret, 0}, {0, scan::kAlt6}},
    {U'_', {'_', 0}, {'_', 0}, {key::kCtrlUnderscore, 0}, {0, 0}},
    {U'-', {'-', 0}, {'-', 0}, {key::kCtrlUnderscore, 0}, {0, scan::kAltMinus}},
    {U'=', {'=', 0}, {'=', 0}, {'=', 0}, {0, scan::kAltEquals}},
    {U'1', {'1', 0}, {'1', 0}, {'1', 0}, {0, scan::kAlt1}},
    {U'3', {'3', 0}, {'3', 0}, {'3', 0}, {0, scan::kAlt3}},
    {U'4', {'4', 0}, {'4', 0}, {'4', 0}, {0, scan::kAlt4}},
    {U'5', {'5', 0}, {'5', 0}, {'5', 0}, {0, scan::kAlt5}},
    {U'7', {'7', 0}, {'7', 0}, {'7', 0}, {0, scan::kAlt7}},
    {U'8', {'8', 0}, {'8', 0}, {'8', 0}, {0, scan::kAlt8}},
    {U'9', {'9', 0}, {'9', 0}, {'9', 0}, {0, scan::kAlt9}},
    {U'0', {'0', 0}, {'0', 0}, {'0', 0}, {0, scan::kAlt0}},
    {U';', {';', 0}, {';', 0}, {';', 0}, {0, scan::kAltSemicolon}},
    {U'\'', {'\'', 0}, {'\'', 0}, {'\'', 0}, {0, scan::kAltApostrophe}},
    {U'`', {'`', 0}, {'`', 0}, {'`', 0}, {0, scan::kAltBackquote}},
    {U',', {',', 0}, {',', 0}, {',', 0}, {0, scan::kAltComma}},
    {U'.', {'.', 0}, {'.', 0}, {'.', 0}, {0, scan::kAltPeriod}},
    {U'/', {'/', 0}, {'/', 0}, {'/', 0}, {0, scan::kAltSlash}},
};

// The scan codes of Alt with the letters a..z.
constexpr std::array<uint8_t, 26> kLetterScans = {
    scan::kAltA, scan::kAltB, scan::kAltC, scan::kAltD, scan::kAltE, scan::kAltF, scan::kAltG,
    scan::kAltH, scan::kAltI, scan::kAltJ, scan::kAltK, scan::kAltL, scan::kAltM, scan::kAltN,
    scan::kAltO, scan::kAltP, scan::kAltQ, scan::kAltR, scan::kAltS, scan::kAltT, scan::kAltU,
    scan::kAltV, scan::kAltW, scan::kAltX, scan::kAltY, scan::kAltZ,
};

// The keypad's keys as the numbers of the CSI u form name them, and as SS3 finals in the
// keypad's application mode: both type their characters.
struct KeypadKey {
  char32_t number;
  char ss3Final;
  char character;
};
constexpr KeypadKey kKeypadKeys[] = {
    {57399, 'p', '0'}, {57400, 'q', '1'}, {57401, 'r', '2'}, {57402, 's', '3'}, {57403, 't', '4'},
    {57404, 'u', '5'}, {57405, 'v', '6'}, {57406, 'w', '7'}, {57407, 'x', '8'}, {57408, 'y', '9'},
    {57409, 'n', '.'}, {57410, 'o', '/'}, {57411, 'j', '*'}, {57412, 'm', '-'}, {57413, 'k', '+'},
    {57414, 'M', '\r'}, {57415, 'X', '='}, {57416, 'l', ','},
};

// ---- Sequence tables.

// Keys named by the final byte of CSI or SS3: ESC [ A, ESC O P, ESC [ 1;5 A.
struct FinalByteKey {
  char final;
  ExtendedKey key;
};
constexpr FinalByteKey kFinalByteKeys[] = {
    {'A', kUp},  {'B', kDown}, {'C', kRight}, {'D', kLeft}, {'H', kHome},
    {'F', kEnd}, {'P', kF1},   {'Q', kF2},    {'R', kF3},   {'S', kF4},
    {'E', kKeypad5},
};

// The Linux console's keypad 5: ESC [ G.
constexpr FinalByteKey kLinuxConsoleFinalByteKeys[] = {
    {'G', kKeypad5},
};

// The Linux console's F1 to F5: ESC [ [ A to ESC [ [ E.
constexpr FinalByteKey kLinuxConsoleFunctionKeys[] = {
    {'A', kF1}, {'B', kF2}, {'C', kF3}, {'D', kF4}, {'E', kF5},
};

// Keys named by the number of CSI n ~ and CSI n;m ~. `implied` are the modifiers that the
// number itself stands for.
struct NumberedKey {
  int number;
  ExtendedKey key;
  uint8_t implied;
};
constexpr NumberedKey kNumberedKeys[] = {
    {1, kHome, 0},   {2, kIns, 0},  {3, kDel, 0},    {4, kEnd, 0},  {5, kPgUp, 0},
    {6, kPgDn, 0},   {7, kHome, 0}, {8, kEnd, 0},    {11, kF1, 0},  {12, kF2, 0},
    {13, kF3, 0},    {14, kF4, 0},    {15, kF5, 0},    {17, kF6, 0},  {18, kF7, 0},
    {19, kF8, 0},    {20, kF9, 0},    {21, kF10, 0},   {23, kF11, 0}, {24, kF12, 0},
    // F13 to F20, which the Linux console sends for Shift+F3 to Shift+F10.
    {25, kF3, kShift}, {26, kF4, kShift}, {28, kF5, kShift}, {29, kF6, kShift},
    {31, kF7, kShift}, {32, kF8, kShift}, {33, kF9, kShift}, {34, kF10, kShift},
};
// The Linux console sends F11 and F12 for Shift+F1 and Shift+F2.
constexpr NumberedKey kLinuxConsoleNumberedKeys[] = {
    {23, kF1, kShift},
    {24, kF2, kShift},
};

// xterm's modifyOtherKeys: CSI 27 ; modifiers ; character ~.
constexpr int kModifyOtherKeys = 27;

// What the bytes are decoded for: the terminal's family and its backspace bytes.
struct Context {
  TerminalKind kind;
  BackspaceBytes backspace;
};

// ---- The key found, before the modifiers are applied.

struct FoundKey {
  enum Kind { kNone, kExtended, kCharacter } kind = kNone;
  ExtendedKey extended{};
  char32_t character = 0;
  uint8_t modifiers = 0;  // PC shift-state bits
};

struct Parsed {
  DecodeOutcome outcome;
  std::size_t length;
  FoundKey key;
};

Parsed Found(std::size_t length, FoundKey key) {
  if (key.kind == FoundKey::kNone) return {DecodeOutcome::kDropped, length, {}};
  return {DecodeOutcome::kKey, length, key};
}
Parsed Dropped(std::size_t length) { return {DecodeOutcome::kDropped, length, {}}; }
Parsed NeedMore() { return {DecodeOutcome::kNeedMore, 0, {}}; }
// The bytes end inside a sequence: wait for the rest, or drop it once no more can come.
Parsed Unfinished(std::size_t length, bool moreMayCome) {
  return moreMayCome ? NeedMore() : Dropped(length);
}

FoundKey Extended(const ExtendedKey& key, uint8_t modifiers) {
  return {FoundKey::kExtended, key, 0, modifiers};
}
FoundKey Character(char32_t character, uint8_t modifiers) {
  return {FoundKey::kCharacter, {}, character, modifiers};
}

// xterm's modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl); higher bits (Meta, Caps Lock,
// Num Lock) have no PC shift bit.
uint8_t ModifiersFromParameter(int parameter) {
  if (parameter < 1) return 0;
  int bits = parameter - 1;
  uint8_t modifiers = 0;
  if (bits & 1) modifiers |= kShift;
  if (bits & 2) modifiers |= kAlt;
  if (bits & 4) modifiers |= kCtrl;
  return modifiers;
}

// The two bytes that a terminal's Backspace key may send: BS and DEL.
constexpr uint8_t kBackspaceByte = 0x08;
constexpr uint8_t kDeleteByte = 0x7F;

// A byte below 32, or 127, as the key that types it.
FoundKey ControlByte(uint8_t byte, const BackspaceBytes& backspace) {
  bool eraseIsBackspaceByte = backspace.erase == kBackspaceByte;
  if (byte == (eraseIsBackspaceByte ? kBackspaceByte : kDeleteByte)) return Character(U'\x7F', 0);  // Backspace
  if (byte == kDeleteByte) return Character(U'\x7F', kCtrl);  // Ctrl+Backspace beside an erase of BS
  if (byte == kBackspaceByte && backspace.ctrlLettersTold) return Character(U'\x7F', kCtrl);
  switch (byte) {
    case key::kTab: return Character(U'\t', 0);
    case key::kEnter: return Character(U'\r', 0);
    case key::kEsc: return Character(U'\x1B', 0);
    // Ctrl with the key whose character lies 64 above: 1 is Ctrl+A, 0 Ctrl+@, 28 Ctrl+\.
    default: return Character(static_cast<char32_t>(byte + 0x40), kCtrl);
  }
}

// ---- Turning a found key into the PC's codes.

bool ToKeyEvent(const FoundKey& found, const BackspaceBytes& backspace, KeyEvent& key) {
  uint8_t m = found.modifiers;
  if (found.kind == FoundKey::kExtended) {
    const ExtendedKey& e = found.extended;
    uint8_t scan = (m & kAlt) ? e.alt : (m & kCtrl) ? e.ctrl : (m & kShift) ? e.shift : e.plain;
    if (scan == 0) return false;
    key = KeyEvent{0, scan, m};
    return true;
  }
  char32_t c = found.character;
  for (const CharacterKey& k : kCharacterKeys) {
    if (k.character != c) continue;
    PcCode code = (m & kAlt) ? k.alt : (m & kCtrl) ? k.ctrl : (m & kShift) ? k.shift : k.plain;
    if (code.ascii == 0 && code.scan == 0) return false;  // no such key on the PC
    key = KeyEvent{code.ascii, code.scan, m};
    return true;
  }
  for (const KeypadKey& k : kKeypadKeys)
    if (k.number == c) return ToKeyEvent(Character(static_cast<char32_t>(k.character), m), backspace, key);
  bool lower = c >= U'a' && c <= U'z';
  bool upper = c >= U'A' && c <= U'Z';
  if (lower || upper) {
    int letter = static_cast<int>(c - (lower ? U'a' : U'A'));
    if (m & kAlt) {
      key = KeyEvent{0, kLetterScans[letter], m};
    } else if (m & kCtrl) {
      key = KeyEvent{static_cast<uint8_t>(key::kCtrlA + letter), 0, m};
    } else {
      bool shifted = upper || (m & kShift);
      key = KeyEvent{static_cast<uint8_t>((shifted ? 'A' : 'a') + letter), 0, m};
    }
    return true;
  }
  if (c >= 0x20 && c < 0x7F) {
    if (m & kAlt) return false;  // Alt with a character whose key the terminal does not tell
    key = KeyEvent{static_cast<uint8_t>(c), 0, m};
    return true;
  }
  if (c < 0x20) return ToKeyEvent(ControlByte(static_cast<uint8_t>(c), backspace), backspace, key);
  int code = Cp437FromUnicode(c);
  if (code < 0x80 || (m & (kAlt | kCtrl))) return false;
  key = KeyEvent{static_cast<uint8_t>(code), 0, m};
  return true;
}

// ---- Parsers. Each returns how many bytes the key took, or what to drop.

// The parameters of a CSI or SS3 sequence: numbers separated by ';', each perhaps with
// ':'-separated sub-parameters, of which only the kitty event type (the second of the second
// parameter) matters.
struct Parameters {
  static constexpr int kMax = 4;
  std::array<int, kMax> value{-1, -1, -1, -1};  // -1: left out
  int count = 0;
  int eventType = 1;  // 1 press, 2 repeat, 3 release
  bool privateMarker = false;
};

Parameters ReadParameters(std::string_view text) {
  Parameters p;
  if (!text.empty() && (text[0] == '<' || text[0] == '=' || text[0] == '>' || text[0] == '?')) {
    p.privateMarker = true;
    return p;
  }
  int index = 0;
  int sub = 0;
  p.count = text.empty() ? 0 : 1;
  for (char c : text) {
    if (c == ';') {
      ++index;
      sub = 0;
      if (index < Parameters::kMax) p.count = index + 1;
    } else if (c == ':') {
      ++sub;
    } else if (c >= '0' && c <= '9' && index < Parameters::kMax) {
      int digit = c - '0';
      if (sub == 0) {
        int& v = p.value[index];
        v = v < 0 ? digit : (v > 99999 ? v : v * 10 + digit);
      } else if (index == 1 && sub == 1) {
        p.eventType = digit;
      }
    } else {
      p.privateMarker = true;  // any other parameter byte: not a key
    }
  }
  return p;
}

int Parameter(const Parameters& p, int index) { return index < p.count ? p.value[index] : -1; }

FoundKey FinalByteLookup(const FinalByteKey* table, std::size_t size, char final, uint8_t modifiers) {
  for (std::size_t i = 0; i < size; ++i)
    if (table[i].final == final) return Extended(table[i].key, modifiers);
  return {};
}

FoundKey NumberedLookup(int number, uint8_t modifiers, TerminalKind kind) {
  if (kind == TerminalKind::kLinuxConsole)
    for (const NumberedKey& k : kLinuxConsoleNumberedKeys)
      if (k.number == number) return Extended(k.key, modifiers | k.implied);
  for (const NumberedKey& k : kNumberedKeys)
    if (k.number == number) return Extended(k.key, modifiers | k.implied);
  return {};
}

FoundKey CsiKey(const Parameters& p, char final, TerminalKind kind) {
  uint8_t modifiers = ModifiersFromParameter(Parameter(p, 1));
  if (kind == TerminalKind::kLinuxConsole) {
    FoundKey key = FinalByteLookup(kLinuxConsoleFinalByteKeys, std::size(kLinuxConsoleFinalByteKeys), final, modifiers);
    if (key.kind != FoundKey::kNone) return key;
  }
  switch (final) {
    case '~':
      if (Parameter(p, 0) == kModifyOtherKeys) {
        int character = Parameter(p, 2);
        if (character < 0) return {};
        return Character(static_cast<char32_t>(character), modifiers);
      }
      return NumberedLookup(Parameter(p, 0), modifiers, kind);
    case 'u':
      if (Parameter(p, 0) < 0 || p.eventType == 3) return {};
      return Character(static_cast<char32_t>(Parameter(p, 0)), modifiers);
    case 'Z':
      return Character(U'\t', modifiers | kShift);
    default:
      return FinalByteLookup(kFinalByteKeys, std::size(kFinalByteKeys), final, modifiers);
  }
}

// A sequence that runs on past any key's length is garbage: drops it up to and with its final
// byte, as far as the bytes at hand go.
Parsed DroppedOverlong(std::string_view input, std::size_t from) {
  std::size_t i = from;
  while (i < input.size() && input[i] >= 0x20 && input[i] <= 0x3F) ++i;
  if (i < input.size() && input[i] >= 0x40 && input[i] <= 0x7E) ++i;
  return Dropped(i);
}

// Pre: ESC [ [ has been read (the Linux console's F1 to F5).
Parsed ParseLinuxConsoleFunctionKey(std::string_view input, bool moreMayCome) {
  if (input.size() < 4) return Unfinished(input.size(), moreMayCome);
  char final = input[3];
  if (final < 0x40 || final > 0x7E) return Dropped(3);
  return Found(4, FinalByteLookup(kLinuxConsoleFunctionKeys, std::size(kLinuxConsoleFunctionKeys), final, 0));
}

// Pre: ESC [ has been read.
Parsed ParseCsi(std::string_view input, bool moreMayCome, TerminalKind kind) {
  if (input.size() == 2) return moreMayCome ? NeedMore() : Found(2, Character(U'[', kAlt));
  if (input[2] == '[') return ParseLinuxConsoleFunctionKey(input, moreMayCome);
  // Parameter bytes, then intermediate bytes, then the final byte.
  std::size_t i = 2;
  std::size_t parametersEnd = 0;
  for (; i < input.size(); ++i) {
    auto c = static_cast<unsigned char>(input[i]);
    if (i >= kLongestSequence) return DroppedOverlong(input, i);
    if (c >= 0x30 && c <= 0x3F && parametersEnd == 0) continue;
    if (parametersEnd == 0) parametersEnd = i;
    if (c >= 0x20 && c <= 0x2F) continue;
    if (c >= 0x40 && c <= 0x7E) break;
    return Dropped(i);  // not part of a sequence: the byte is read as a key of its own
  }
  if (i == input.size()) return Unfinished(i, moreMayCome);
  bool intermediates = parametersEnd != i;
  Parameters p = ReadParameters(input.substr(2, parametersEnd - 2));
  if (intermediates || p.privateMarker) return Dropped(i + 1);
  return Found(i + 1, CsiKey(p, input[i], kind));
}

// Pre: ESC O has been read.
Parsed ParseSs3(std::string_view input, bool moreMayCome) {
  if (input.size() == 2) return moreMayCome ? NeedMore() : Found(2, Character(U'O', kAlt));
  std::size_t i = 2;
  // Older terminals put modifiers here: ESC O 2 P, ESC O 1;2 P.
  while (i < input.size() && ((input[i] >= '0' && input[i] <= '9') || input[i] == ';')) {
    if (i >= kLongestSequence) return DroppedOverlong(input, i);
    ++i;
  }
  if (i == input.size()) return Unfinished(i, moreMayCome);
  char final = input[i];
  if (final < 0x40 || final > 0x7E) return Dropped(i);
  Parameters p = ReadParameters(input.substr(2, i - 2));
  int modifierParameter = p.count >= 2 ? Parameter(p, 1) : Parameter(p, 0);
  uint8_t modifiers = ModifiersFromParameter(modifierParameter);
  FoundKey key = FinalByteLookup(kFinalByteKeys, std::size(kFinalByteKeys), final, modifiers);
  if (key.kind == FoundKey::kNone)
    for (const KeypadKey& k : kKeypadKeys)
      if (k.ss3Final == final) key = Character(static_cast<char32_t>(k.character), modifiers);
  return Found(i + 1, key);
}

// A UTF-8 character at the start of `input`. Pre: the first byte is 0x80 or above.
Parsed ParseUtf8(std::string_view input, bool moreMayCome) {
  auto lead = static_cast<unsigned char>(input[0]);
  std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                     : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
  if (length == 0) return Dropped(1);
  constexpr char32_t kLeadBits[] = {0, 0, 0x1F, 0x0F, 0x07};       // by length
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};  // shorter forms are invalid
  char32_t c = lead & kLeadBits[length];
  for (std::size_t i = 1; i < length; ++i) {
    if (i == input.size()) return Unfinished(i, moreMayCome);
    auto next = static_cast<unsigned char>(input[i]);
    if ((next & 0xC0) != 0x80) return Dropped(i);
    c = (c << 6) | (next & 0x3F);
  }
  if (c < kSmallest[length]) return Dropped(length);
  return Found(length, Character(c, 0));
}

// Whether a control string (ESC P) that begins so is a terminal's answer: a report of a
// setting (ESC P 1 $ r, ESC P 0 $ r), of capabilities (ESC P 1 + r) or of the version
// (ESC P > |). Pre: ESC P and one more byte have been read.
bool BeginsAnswer(char third) { return (third >= '0' && third <= '9') || third == '>'; }

// Pre: ESC P and a byte for which BeginsAnswer holds have been read. The answer is dropped up
// to its string terminator (ESC \ or BEL); an Esc that begins anything else cuts it there.
Parsed ParseControlStringAnswer(std::string_view input, bool moreMayCome) {
  for (std::size_t i = 3; i < input.size(); ++i) {
    if (i >= kLongestControlString) return Dropped(i);
    if (input[i] == '\a') return Dropped(i + 1);
    if (input[i] != key::kEsc) continue;
    if (i + 1 == input.size()) return Unfinished(i + 1, moreMayCome);
    return Dropped(input[i + 1] == '\\' ? i + 2 : i);
  }
  return Unfinished(input.size(), moreMayCome);
}

Parsed ParseAny(std::string_view input, bool moreMayCome, const Context& context);

// Pre: ESC has been read.
Parsed ParseEscape(std::string_view input, bool moreMayCome, const Context& context) {
  if (input.size() == 1) return moreMayCome ? NeedMore() : Found(1, Character(U'\x1B', 0));
  char second = input[1];
  if (second == '[') return ParseCsi(input, moreMayCome, context.kind);
  if (second == 'O') return ParseSs3(input, moreMayCome);
  if (second == 'P') {
    // Alt+P, or a terminal's answer to a query: the next byte tells.
    if (input.size() == 2 && moreMayCome) return NeedMore();
    if (input.size() > 2 && BeginsAnswer(input[2])) return ParseControlStringAnswer(input, moreMayCome);
  }
  if (second == key::kEsc) {
    // Esc before a sequence is Alt held with its key; otherwise the first Esc is a key.
    if (input.size() == 2) return moreMayCome ? NeedMore() : Found(1, Character(U'\x1B', 0));
    if (input[2] != '[' && input[2] != 'O') return Found(1, Character(U'\x1B', 0));
    Parsed inner = ParseEscape(input.substr(1), moreMayCome, context);
    if (inner.outcome == DecodeOutcome::kNeedMore) return inner;
    inner.key.modifiers |= kAlt;
    return {inner.outcome, inner.length + 1, inner.key};
  }
  Parsed inner = ParseAny(input.substr(1), moreMayCome, context);
  if (inner.outcome == DecodeOutcome::kNeedMore) return inner;
  inner.key.modifiers |= kAlt;
  return {inner.outcome, inner.length + 1, inner.key};
}

Parsed ParseAny(std::string_view input, bool moreMayCome, const Context& context) {
  auto first = static_cast<unsigned char>(input[0]);
  if (first == key::kEsc) return ParseEscape(input, moreMayCome, context);
  if (first < 0x20 || first == kDeleteByte) return Found(1, ControlByte(first, context.backspace));
  if (first < 0x80) return Found(1, Character(first, 0));
  return ParseUtf8(input, moreMayCome);
}

}  // namespace

DecodedKey DecodeKey(std::string_view input, bool moreMayCome, TerminalKind kind, BackspaceBytes backspace) {
  Context context{kind, backspace};
  Parsed parsed = ParseAny(input, moreMayCome, context);
  DecodedKey decoded{parsed.outcome, parsed.length, {}};
  if (parsed.outcome == DecodeOutcome::kKey && !ToKeyEvent(parsed.key, backspace, decoded.key))
    decoded.outcome = DecodeOutcome::kDropped;
  return decoded;
}

}  // namespace pc
