// The field line editor: its settings, the start of an edit and its key loop.
#include "toolkit/field_edit.h"

#include "platform/pc/ascii.h"
#include "platform/pc/console.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/keys.h"
#include "toolkit/internal/field_state.h"
#include "toolkit/key_wait.h"
#include "toolkit/windows.h"

// Edits one field in the current window, key by key. The FieldEdit overloads wrap the caller's
// variable in a FieldTarget and call Edit, which fills a FieldState, loads the starting text and
// runs HandleKey until the state is done. HandleKey hands the field to StoreField once a key has
// ended it. The FieldState lives for one call, while the bounds, character sets and switches are
// globals that persist between calls.
uint8_t ByteMin = 0;
uint8_t ByteMax = 255;
int16_t IntMin = -32767;
int16_t IntMax = 32767;
double RealMin = 1.0E-38;
double RealMax = 1.0E+37;
CharSet MaskChars;
CharSet AbandonKeys;
bool InsertOn = false;
bool ClickOn = false;

// Repeats the starting values of the globals above, so a changed default must be changed in both
// places.
void SetFieldBounds() {
  ByteMin = 0;
  ByteMax = 255;
  IntMin = -32767;
  IntMax = 32767;
  RealMin = 1.0E-38;
  RealMax = 1.0E+37;
}

// Sound only starts the tone; the program waits out the 50 ms and must then switch it off.
void ErrorBeep() {
  pc::Sound(800);
  pc::Delay(50);
  pc::NoSound();
}

void KeyClick() {
  pc::Sound(2000);
  pc::Delay(5);
  pc::NoSound();
}

namespace {

constexpr int kLongestText = 80;

// One key read and acted on, or a pasted text.
void HandleKey(FieldState& f) {
  WaitKeyOrPaste(BlankDelay);
  const pc::KeyStreamEvent next = pc::ReadKeyOrPaste();
  if (next.pasted) {
    // A paste skips the key click, the case change and the character check of this function, and
    // returns before the store step.
    PasteText(f, next.text);
    ShowField(f);
    return;
  }
  ReadShiftKeys();
  if (ClickOn) KeyClick();
  // A zero character code marks an extended key, for which only the scan code has meaning.
  if (next.key.ascii != 0) {
    f.key = next.key.ascii;
  } else {
    TranslateExtendedKey(f, next.key.scan);
  }
  if (f.key == pc::key::kEsc || f.key == pc::key::kEnter || f.key == pc::key::kLineFeed) EndKey(f);
  if (!f.ending) {
    // Case is changed before the check against the allowed characters, so 'a' in a 'U' field is
    // checked and typed as 'A'.
    if (f.kind == 'U') f.key = static_cast<uint8_t>(pc::AsciiUpper(static_cast<char>(f.key)));
    if (f.kind == 'L') f.key = static_cast<uint8_t>(pc::AsciiLower(static_cast<char>(f.key)));
    // Control codes are tried first, so they need not be among the allowed characters and cause no
    // beep.
    if (!HandleControlCode(f)) {
      if (f.allowed.Contains(f.key)) {
        TypeCharacter(f, f.key);
      } else if (f.key != kKeyHandled) {
        ErrorBeep();
      }
    }
    ShowField(f);
  }
  // Not an else branch: a control code handled above may have just ended the field.
  if (f.ending) StoreField(f);
}

int16_t Edit(FieldTarget target, FieldValueType type, char kind, uint8_t col, uint8_t row,
             uint8_t maxLen, uint8_t decimals, uint8_t fieldAttr, uint8_t cursorAttr,
             const CharSet& termKeys) {
  const FieldKind* found = FindFieldKind(kind);
  // An unknown kind, or one meant for another value type, gives -1 before anything is drawn.
  if (found == nullptr || found->type != type) return -1;
  FieldState f;
  f.target = target;
  f.termKeys = termKeys;
  f.allowed = AllowedCharacters(kind);
  // The allowed characters are looked up for 'M' itself; the rest of the editor sees 'X'.
  f.kind = kind == 'M' ? 'X' : kind;
  f.numeric = found->numeric;
  // Column 1 in a window whose X1 is 30 becomes screen column 31, just inside the frame.
  f.col = col + CurWin.X1;
  f.row = row + CurWin.Y1;
  f.maxLen = maxLen > kLongestText ? kLongestText : maxLen;
  f.decimals = decimals;
  f.fieldAttr = fieldAttr;
  f.cursorAttr = cursorAttr;
  // Fails when a number's text is longer than the field: 12345 with maxLen 4 gives -1.
  if (!LoadField(f)) return -1;
  while (!f.done) HandleKey(f);
  return f.result;
}

}  // namespace

int16_t FieldEdit(uint8_t& value, char kind, uint8_t col, uint8_t row, uint8_t maxLen,
                  uint8_t decimals, uint8_t fieldAttr, uint8_t cursorAttr, const CharSet& termKeys) {
  // The pointer and the value type must match: Edit checks only the type against the kind, while
  // LoadField follows whichever pointer is set.
  return Edit(FieldTarget{.byteValue = &value}, FieldValueType::kByte, kind, col, row, maxLen, decimals,
              fieldAttr, cursorAttr, termKeys);
}

int16_t FieldEdit(int16_t& value, char kind, uint8_t col, uint8_t row, uint8_t maxLen,
                  uint8_t decimals, uint8_t fieldAttr, uint8_t cursorAttr, const CharSet& termKeys) {
  return Edit(FieldTarget{.intValue = &value}, FieldValueType::kInt, kind, col, row, maxLen, decimals,
              fieldAttr, cursorAttr, termKeys);
}

int16_t FieldEdit(double& value, char kind, uint8_t col, uint8_t row, uint8_t maxLen,
                  uint8_t decimals, uint8_t fieldAttr, uint8_t cursorAttr, const CharSet& termKeys) {
  return Edit(FieldTarget{.realValue = &value}, FieldValueType::kReal, kind, col, row, maxLen, decimals,
              fieldAttr, cursorAttr, termKeys);
}

int16_t FieldEdit(Str80& value, char kind, uint8_t col, uint8_t row, uint8_t maxLen,
                  uint8_t decimals, uint8_t fieldAttr, uint8_t cursorAttr, const CharSet& termKeys) {
  return Edit(FieldTarget{.textValue = &value}, FieldValueType::kText, kind, col, row, maxLen, decimals,
              fieldAttr, cursorAttr, termKeys);
}
