// The field editor on text fields: typing, editing keys, and the keys that end an edit.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/pc/machine.h"
#include "tests/toolkit/toolkit_test_support.h"
#include "toolkit/field_edit.h"
#include "toolkit/windows.h"

namespace {

using namespace loxtrim_test;

// Runs FieldEdit on a scripted machine and checks what it returns, stores in the variable, draws
// and beeps. The keys are queued before the call, because FieldEdit goes on reading until one of
// them ends the edit; where a test looks at the screen in mid-edit, RunUntilWaiting stops it once
// the queue is empty. Many cases are table rows run by a shared loop, with a new Toolkit for each
// row. Besides its arguments the editor works with the globals MaskChars, AbandonKeys, InsertOn
// and ClickOn, which the tests set or read after the Toolkit is made.
constexpr uint8_t kCol = 10, kRow = 5, kFieldAttr = 0x1F, kCursorAttr = 0x9F;

struct TextCase {
  const char* behaviour;
  char kind;
  // The width of the field; typing a character onto its end so that the text reaches this length
  // ends the edit.
  uint8_t maxLen;
  std::string start;
  std::string keys;
  CharSet termKeys;
  // The code of the key that ended the edit: 13 for Enter, the scan code for an extended key, or 0
  // when typing filled the field.
  int16_t result;
  std::string value;
  int beeps;
};

// Plays each row from start to end: the variable gets the starting text, the keys are queued, and
// one FieldEdit call must use them up.
void RunTextCases(const std::vector<TextCase>& cases) {
  for (const TextCase& c : cases) {
    Toolkit t;
    Str80 value = ToStr80(c.start);
    TypeKeys(t.machine, c.keys);
    const int16_t result = FieldEdit(value, c.kind, kCol, kRow, c.maxLen, 0, kFieldAttr, kCursorAttr, c.termKeys);
    EXPECT_EQ(result, c.result) << c.behaviour;
    EXPECT_EQ(std::string(View(value)), c.value) << c.behaviour;
    EXPECT_EQ(ErrorBeeps(t.machine), c.beeps) << c.behaviour;
    // An edit that ended too early would leave keys in the queue, even where the text and the
    // result happen to match.
    EXPECT_EQ(t.machine.KeysLeft(), 0u) << c.behaviour;
  }
}

// Enter needs no entry in termKeys, while Escape, the arrows and the control keys here end the
// edit only when listed. Extended keys are looked up by scan code, so Down ends with 80. Printable
// characters are typed even if listed: with 'q' in the set, "q" is stored and Enter still has to
// end the edit.
TEST(FieldEditText, EndingKeys) {
  RunTextCases({
      {"Enter ends the edit even with no terminating keys", 'S', 8, "", "ab\r", {}, 13, "ab", 0},
      {"Escape not among the terminating keys only beeps", 'S', 8, "", "ab\x1b\r", {}, 13, "ab", 1},
      {"Escape among the terminating keys stores the text", 'S', 8, "", "ab\x1b", {27}, 27, "ab", 0},
      {"typing the last character at the end fills the field and ends it", 'S', 3, "", "abc", {}, 0, "abc", 0},
      {"an extended key among the terminating keys ends with its scan code", 'S', 8, "a", kDown, {80}, 80, "a", 0},
      {"an extended key not among them beeps", 'S', 8, "a", kUp + "\r", {80}, 13, "a", 1},
      {"a function key ends with its scan code", 'S', 8, "a", kF1, {59}, 59, "a", 0},
      {"Ctrl+K ends when it is a terminating key", 'S', 8, "a", "\x0b", {11}, 11, "a", 0},
      {"Ctrl+Enter typed as line feed ends when it is a terminating key", 'S', 8, "a", "\n", {10}, 10, "a", 0},
      {"a printable terminating key is typed, not ending", 'S', 8, "", "q\r", {'q'}, 13, "q", 0},
  });
}

// The extended keys by scan code: those that end an edit (when they are terminating keys),
// those that edit, and the rest, which are refused.
TEST(FieldEditText, EveryExtendedKeyEndsEditsOrIsRefusedByItsScanCode) {
  CharSet ending;
  // Both ends of a pair belong to the range, so {72, 72} is the single code 72. The first element
  // spells out std::pair because the type of the whole list is deduced from it.
  for (auto [first, last] : {std::pair{59, 68}, {84, 113}, {72, 72}, {80, 80}, {73, 73}, {81, 81}, {132, 132},
                             {117, 119}, {3, 3}, {114, 114}, {120, 131}, {16, 25}, {30, 38}, {44, 50}})
    ending.IncludeRange(static_cast<uint8_t>(first), static_cast<uint8_t>(last));
  // These codes neither end the edit nor get refused, so the loop passes over them. The table
  // below and the tests of cursor and editing keys cover what they do.
  const CharSet editing{77, 75, 116, 115, 82, 165, 83, 166, 71, 79, 15};
  CharSet everyKey;
  // With every code offered as a terminating key, a refusal in the loop can't come from the code
  // missing in the set.
  everyKey.IncludeRange(1, 255);
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
  for (int scan = 1; scan <= 255; ++scan) {
    const auto s = static_cast<uint8_t>(scan);
    if (editing.Contains(s)) continue;
    Toolkit t;
    Str80 value = ToStr80("a");
    // The Enter closes the edit when the extended key is refused. When that key ends the edit
    // itself, the Enter stays behind, which is the one key left over that is checked below.
    TypeKeys(t.machine, Ext(s) + "\r");
    const int16_t result = FieldEdit(value, 'S', kCol, kRow, 8, 0, kFieldAttr, kCursorAttr, everyKey);
    if (ending.Contains(s)) {
      EXPECT_EQ(result, scan) << "scan code " << scan;
      EXPECT_EQ(t.machine.KeysLeft(), 1u) << "scan code " << scan;
    } else {
      EXPECT_EQ(result, 13) << "scan code " << scan;
      // For scan code 13 the result alone could not tell a refused key from an ending one, as
      // Enter gives 13 too; the beep does.
      EXPECT_EQ(ErrorBeeps(t.machine), 1) << "scan code " << scan;
    }
  }
  // The editor starts in overwrite mode here, so typing x on "ab" would give "xb"; "xab" shows
  // that the key before it switched to inserting.
  RunTextCases({
      {"Ins switches to insert mode", 'S', 8, "ab", Ext(82) + "x\r", {}, 13, "xab", 0},
      {"so does code 165, Alt+Tab", 'S', 8, "ab", Ext(165) + "x\r", {}, 13, "xab", 0},
      {"Del deletes at the cursor", 'S', 8, "ab", Ext(83) + "\r", {}, 13, "b", 0},
      {"so does code 166, Alt with the keypad's Enter", 'S', 8, "ab", Ext(166) + "\r", {}, 13, "b", 0},
  });
}

// A refused character costs one beep and is left out, and the edit goes on. In the N field "1a2 "
// stores "12" with two beeps, one for the letter and one for the blank.
TEST(FieldEditText, WhatEachKindAccepts) {
  RunTextCases({
      {"U turns small letters into capitals and refuses digits", 'U', 8, "", "a1b\r", {}, 13, "AB", 1},
      {"L turns capitals into small letters", 'L', 8, "", "Ab.\r", {}, 13, "ab", 1},
      {"A takes letters and blanks only", 'A', 8, "", "a 1B\r", {}, 13, "a B", 1},
      {"N takes digits only", 'N', 8, "", "1a2 \r", {}, 13, "12", 2},
      {"D takes digits and slashes", 'D', 8, "", "1/2x\r", {}, 13, "1/2", 1},
      {"S refuses the tilde", 'S', 8, "", "a~\r", {}, 13, "a", 1},
      {"X takes characters above 127", 'X', 8, "", "\xC8\xFE\r", {}, 13, "\xC8\xFE", 0},
  });
}

// A move that can't be made beeps and leaves the cursor where it is. On "ab" in 8 cells Home and
// Left beep on position 1, End goes to position 3 after the text, and Right beeps there: three
// beeps. In a full field End stops on the last cell instead, so x replaces the c of "abc" without
// ending the edit, and the second End beeps.
TEST(FieldEditText, CursorMovesAndTheirRefusals) {
  RunTextCases({
      {"Home on the first position, Left there and Right at the end each beep", 'S', 8, "ab",
       kHome + kLeft + kEnd + kRight + "\r", {}, 13, "ab", 3},
      {"in overwrite mode the last cell of a full field is replaced and the edit goes on", 'S', 3,
       "abc", kEnd + "x" + kEnd + "\r", {}, 13, "abx", 1},
      {"Right on the last cell of a full field beeps", 'S', 3, "abc", kEnd + kRight + "\r", {}, 13, "abc", 1},
      {"word right lands on the next word", 'S', 20, "one two three", kCtrlRight + "X\r", {}, 13, "one Xwo three", 0},
      {"word left lands on the word before", 'S', 20, "one two three", kEnd + kCtrlLeft + "X\r", {}, 13,
       "one two Xhree", 0},
      {"word right at the last character beeps", 'S', 20, "ab", kEnd + kLeft + kCtrlRight + "\r", {}, 13, "ab", 1},
  });
}

// Tab drops trailing blanks before it moves the text: "ab " in 8 cells becomes six blanks and "ab"
// with the cursor on the a, which X then overwrites. On blanks only, the cursor ends on cell 5 of
// 5, and the x typed there replaces a blank, so the field does not end with 0 but waits for Enter.
TEST(FieldEditText, EditingKeys) {
  RunTextCases({
      {"Tab moves the text to the right edge with the cursor on its first character", 'S', 8, "ab ",
       "\tX\r", {}, 13, "      Xb", 0},
      {"Shift+Tab moves it back to position 1", 'S', 8, "ab ", "\t" + kShiftTab + "X\r", {}, 13, "Xb", 0},
      {"Tab on blanks only fills the field and leaves the cursor on its last cell", 'S', 5, "   ", "\tx\r",
       {}, 13, "    x", 0},
      {"Backspace after the text deletes the last character", 'S', 8, "abc", kEnd + "\b\r", {}, 13, "ab", 0},
      {"Del after the text changes nothing and does not beep", 'S', 8, "abc", kEnd + kDel + "\r", {}, 13, "abc", 0},
      {"Del deletes at the cursor", 'S', 8, "abc", kDel + "\r", {}, 13, "bc", 0},
      {"Backspace on position 1 beeps", 'S', 8, "abc", "\b\r", {}, 13, "abc", 1},
      {"Ins switches to insert mode", 'S', 8, "abc", kIns + kRight + "x\r", {}, 13, "axbc", 0},
      {"insert into a full field beeps", 'S', 3, "abc", kIns + "x\r", {}, 13, "abc", 1},
      {"Ctrl+E deletes from the cursor to the end", 'S', 8, "abcd", kRight + "\x05\r", {}, 13, "a", 0},
      {"Ctrl+X empties the field", 'S', 8, "abcd", "\x18z\r", {}, 13, "z", 0},
      {"Ctrl+U capitalises an S field", 'S', 8, "abC", "\x15\r", {}, 13, "ABC", 0},
      {"Ctrl+L makes small letters", 'A', 8, "ABc", "\x0c\r", {}, 13, "abc", 0},
      {"Ctrl+U is refused in a digit field", 'N', 8, "12", "\x15\r", {}, 13, "12", 1},
  });
}

TEST(FieldEditText, AMaskFieldTakesTheMaskCharactersOnly) {
  Toolkit t;
  // Kind 'M' takes its permitted characters from this global and not from an argument; z is not
  // among them and causes the one beep.
  MaskChars = CharSet{'x', 'y', '#'};
  Str80 value{};
  TypeKeys(t.machine, "x#zy\r");
  EXPECT_EQ(FieldEdit(value, 'M', kCol, kRow, 8, 0, kFieldAttr, kCursorAttr, {}), 13);
  EXPECT_EQ(View(value), "x#y");
  EXPECT_EQ(ErrorBeeps(t.machine), 1);
}

// Both ways out throw the typing away: the variable keeps "abc", and the screen goes back to it
// although "xyz" had overwritten it there.
TEST(FieldEditText, AnAbandoningKeyAndCtrlEnterLeaveTheVariableAndShowTheStartingText) {
  struct AbandonCase {
    const char* behaviour;
    // Must be matched by an entry in termKeys for the key to abandon the edit; the next test shows
    // what happens without one.
    CharSet abandonKeys;
    std::string typed;
    // Queued as a key event because Ctrl+Enter differs from Enter by its shift flag, which the
    // plain string of typed keys does not show.
    pc::KeyEvent last;
    CharSet termKeys;
    // Ctrl+Enter gives -13, so a caller can tell it from the 13 of an Enter that stores the text.
    int16_t result;
  };
  const AbandonCase cases[] = {
      {"an abandoning key that ends the field", CharSet{27}, "xyz", pc::KeyEvent{27, 0, 0}, CharSet{27}, 27},
      {"Ctrl+Enter, though no abandoning key is set", CharSet{}, "xy", pc::KeyEvent{13, 0, pc::kCtrl}, CharSet{}, -13},
  };
  for (const AbandonCase& c : cases) {
    Toolkit t;
    AbandonKeys = c.abandonKeys;
    Str80 value = ToStr80("abc");
    TypeKeys(t.machine, c.typed);
    t.machine.TypeAheadKey(c.last);
    EXPECT_EQ(FieldEdit(value, 'S', kCol, kRow, 6, 0, kFieldAttr, kCursorAttr, c.termKeys), c.result) << c.behaviour;
    EXPECT_EQ(View(value), "abc") << c.behaviour;
    EXPECT_EQ(t.machine.RowText(kRow, kCol, 6), "abc   ") << c.behaviour;
  }
}

// Escape is in AbandonKeys but not in the terminating keys, so it is refused like another unlisted
// key. The x typed before it survives, and Enter stores "xbc".
TEST(FieldEditText, AnAbandoningKeyThatDoesNotEndTheFieldOnlyBeeps) {
  Toolkit t;
  AbandonKeys = CharSet{27};
  Str80 value = ToStr80("abc");
  TypeKeys(t.machine, "x\x1b\r");
  EXPECT_EQ(FieldEdit(value, 'S', kCol, kRow, 6, 0, kFieldAttr, kCursorAttr, {}), 13);
  EXPECT_EQ(View(value), "xbc");
  EXPECT_EQ(ErrorBeeps(t.machine), 1);
}

// A plain Tab shifts the text to the right edge; with Ctrl held, the same character 9 is taken as
// a terminating key and the text stays where it was.
TEST(FieldEditText, CtrlTabEndsWhenTabIsATerminatingKey) {
  Toolkit t;
  Str80 value = ToStr80("ab");
  t.machine.TypeAheadKey(pc::KeyEvent{9, 0, pc::kCtrl});
  EXPECT_EQ(FieldEdit(value, 'S', kCol, kRow, 6, 0, kFieldAttr, kCursorAttr, {9}), 9);
  EXPECT_EQ(View(value), "ab");
}

TEST(FieldEditText, WhileEditingTheFieldShowsFillAndOneCursorCell) {
  Toolkit t;
  Str80 value = ToStr80("ab");
  TypeKeys(t.machine, kRight);
  // No ending key is queued, so the call is stopped while it waits for the next key, with the
  // field still drawn for editing.
  RunUntilWaiting([&] { FieldEdit(value, 'S', kCol, kRow, 5, 0, kFieldAttr, kCursorAttr, {}); });
  // Underscores fill the unused cells up to the width of 5; the sixth cell lies outside the field.
  // RowText takes the row first, AttrAt the column first.
  EXPECT_EQ(t.machine.RowText(kRow, kCol, 6), "ab___ ");
  EXPECT_EQ(t.machine.AttrAt(kCol, kRow), kFieldAttr);
  EXPECT_EQ(t.machine.AttrAt(kCol + 1, kRow), kCursorAttr);
  EXPECT_EQ(t.machine.AttrAt(kCol + 2, kRow), kFieldAttr);
  EXPECT_EQ(t.machine.AttrAt(kCol + 5, kRow), 0x07);
}

// The underscores and the cursor colour belong to a running edit; once it ends, blanks stand in
// their place and the five cells carry the field colour.
TEST(FieldEditText, AfterTheEditTheFieldShowsTheTextWithBlankFillAndNoCursor) {
  Toolkit t;
  Str80 value{};
  TypeKeys(t.machine, "ab\r");
  FieldEdit(value, 'S', kCol, kRow, 5, 0, kFieldAttr, kCursorAttr, {});
  EXPECT_EQ(t.machine.RowText(kRow, kCol, 5), "ab   ");
  for (int col = kCol; col < kCol + 5; ++col) EXPECT_EQ(t.machine.AttrAt(col, kRow), kFieldAttr) << col;
}

// Position 1,1 is counted inside the open window: with 21 and 7 given to WinDefine it falls on
// column 22, row 8 of the screen.
TEST(FieldEditText, TheFieldStandsRelativeToTheCurrentWindow) {
  Toolkit t;
  WinDefine(1, 21, 7, 60, 20, 1, 1, 0x1F);
  WinOpen(1);
  Str80 value = ToStr80("hi");
  TypeKeys(t.machine, "\r");
  FieldEdit(value, 'S', 1, 1, 4, 0, kFieldAttr, kCursorAttr, {});
  EXPECT_EQ(t.machine.RowText(8, 22, 4), "hi  ");
}

// The starting text of 6 outweighs the width of 3. X replaces the a, End goes behind the f and
// Backspace deletes it; the Y then adds nothing to "Xbcde", sounds no beep and does not end the
// edit.
TEST(FieldEditText, ATextLongerThanTheFieldIsShownWholeAndEditable) {
  Toolkit t;
  Str80 value = ToStr80("abcdef");
  TypeKeys(t.machine, "X" + kEnd + "\bY\r");
  EXPECT_EQ(FieldEdit(value, 'S', kCol, kRow, 3, 0, kFieldAttr, kCursorAttr, {}), 13);
  EXPECT_EQ(View(value), "Xbcde");  // it never grows past its own length
  EXPECT_EQ(t.machine.RowText(kRow, kCol, 6), "Xbcde ");
  EXPECT_EQ(ErrorBeeps(t.machine), 0);
}

// After End the cursor stands on the seventh cell, far outside the width of 3, so the clearing has
// to reach that far too. The typed string is split after \x18 because a and b are hex digits and
// would be read as part of the escape.
TEST(FieldEditText, ATextLongerThanTheFieldLeavesNothingOfItselfOrItsCursorBeyondItsCells) {
  Toolkit t;
  Str80 value = ToStr80("abcdef");
  // End puts the cursor after the text; Ctrl+X and two letters leave a shorter text.
  TypeKeys(t.machine, kEnd + "\x18" + "ab\r");
  EXPECT_EQ(FieldEdit(value, 'S', kCol, kRow, 3, 0, kFieldAttr, kCursorAttr, {}), 13);
  EXPECT_EQ(View(value), "ab");
  EXPECT_EQ(t.machine.RowText(kRow, kCol, 8), "ab      ");
  for (int col = kCol; col <= kCol + 6; ++col) EXPECT_EQ(t.machine.AttrAt(col, kRow), kFieldAttr) << col;
  EXPECT_EQ(t.machine.AttrAt(kCol + 7, kRow), 0x07) << "the cell after the cursor's is not touched";
}

// The kind must suit the type of the variable: 'Q' is no kind at all, 'I' does not go with a
// string, nor 'S' with a number. Comparing the whole page shows that the refusal comes before any
// drawing.
TEST(FieldEditText, AKindThatDoesNotFitReturnsMinusOneAndDrawsNothing) {
  Toolkit t;
  const std::vector<uint8_t> before = PageBytes();
  Str80 text = ToStr80("abc");
  int16_t number = 5;
  EXPECT_EQ(FieldEdit(text, 'Q', kCol, kRow, 8, 0, kFieldAttr, kCursorAttr, {}), -1);
  EXPECT_EQ(FieldEdit(text, 'I', kCol, kRow, 8, 0, kFieldAttr, kCursorAttr, {}), -1);
  EXPECT_EQ(FieldEdit(number, 'S', kCol, kRow, 8, 0, kFieldAttr, kCursorAttr, {}), -1);
  EXPECT_EQ(PageBytes(), before);
  EXPECT_EQ(View(text), "abc");
  EXPECT_EQ(number, 5);
}

TEST(FieldEditText, CtrlBSwitchesTheKeyClickOnForLaterKeys) {
  Toolkit t;
  Str80 value{};
  // The literal is split so that the a is not read as a further hex digit of \x02.
  TypeKeys(t.machine, "\x02" "a\r");
  FieldEdit(value, 'S', kCol, kRow, 8, 0, kFieldAttr, kCursorAttr, {});
  int clicks = 0;
  for (const pc::ToneEvent& tone : t.machine.tones) clicks += tone.hertz == 2000 && tone.milliseconds == 5;
  // The letter and the Enter click; Ctrl+B itself, read while the click was still off, does not.
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(ClickOn);
}

// One queue feeds both calls: the first takes Ins and Enter, the second x and Enter. Overwriting
// would have made "xd" of the second text.
TEST(FieldEditText, InsertModeLastsIntoTheNextField) {
  Toolkit t;
  Str80 first = ToStr80("ab"), second = ToStr80("cd");
  TypeKeys(t.machine, kIns + "\r" + "x\r");
  FieldEdit(first, 'S', kCol, kRow, 8, 0, kFieldAttr, kCursorAttr, {});
  FieldEdit(second, 'S', kCol, kRow + 1, 8, 0, kFieldAttr, kCursorAttr, {});
  EXPECT_TRUE(InsertOn);
  EXPECT_EQ(View(second), "xcd");
}

TEST(FieldEditText, ARefusedKeySoundsTheErrorBeep) {
  Toolkit t;
  Str80 value{};
  TypeKeys(t.machine, "\x7e\r");
  FieldEdit(value, 'S', kCol, kRow, 8, 0, kFieldAttr, kCursorAttr, {});
  // The beep is recorded as two tones, the second with 0 hertz. The assertion stops the test
  // before a missing entry could be indexed.
  ASSERT_EQ(t.machine.tones.size(), 2u);
  EXPECT_EQ(t.machine.tones[0].hertz, 800);
  EXPECT_EQ(t.machine.tones[0].milliseconds, 50);
  EXPECT_EQ(t.machine.tones[1].hertz, 0);
}

}  // namespace

// A pasted text into a field, between the keys typed before and after it.
struct PasteCase {
  const char* behaviour;
  char kind;
  uint8_t maxLen;
  std::string start;
  std::string before;
  std::string pasted;
  std::string after;
  std::string value;
  int cursor;  // where the cursor stands right after the paste, counted in the field from 1
};

// In overwrite mode a paste replaces everything from the cursor on, not just as many characters as
// it brings: "FOO.DAT" over "SCREEN.DAT" leaves no tail. In insert mode the tail is kept and the
// paste is cut to the room left. A line end or an Esc inside it is dropped, so the result 13 comes
// from the Enter typed afterwards.
TEST(FieldEditText, APasteGoesInAtTheCursorAsOnePieceAndNeverEndsTheEdit) {
  const PasteCase cases[] = {
      {"into an empty field", 'S', 14, "", "", "SCREEN.DAT", "\r", "SCREEN.DAT", 11},
      {"over an offered name, which it replaces from the cursor on", 'S', 14, "SCREEN.DAT", "", "FOO.DAT", "\r", "FOO.DAT", 8},
      {"after the cursor was moved, keeping the text before it", 'S', 14, "C:SCREEN.DAT", kRight + kRight, "X.DAT", "\r", "C:X.DAT", 8},
      {"in insert mode in front of the text after the cursor", 'S', 14, "abc", kIns + kRight, "XY", kIns + "\r", "aXYbc", 4},
      {"what does not fit is dropped, and a full field stays open", 'S', 5, "", "", "ABCDEFGH", "\r", "ABCDE", 5},
      {"in insert mode what does not fit before the rest is dropped", 'S', 6, "abcd", kIns + kEnd, "XYZ", kIns + "\r", "abcdXY", 6},
      {"characters the kind does not take are left out", 'N', 8, "", "", "12ab-34", "\r", "1234", 5},
      {"a line end or an Esc in it ends nothing", 'S', 8, "", "", "AB\rCD\x1b", "\r", "ABCD", 5},
      {"a U field turns small letters into capitals", 'U', 8, "", "", "abc", "\r", "ABC", 4},
      {"typing goes on after the pasted text", 'S', 14, "", "", "SCREEN", ".DAT\r", "SCREEN.DAT", 7},
  };
  for (const PasteCase& c : cases) {
    Toolkit t;
    Str80 value = ToStr80(c.start);
    TypeKeys(t.machine, c.before);
    t.machine.Paste(c.pasted);
    TypeKeys(t.machine, c.after);
    EXPECT_EQ(FieldEdit(value, c.kind, kCol, kRow, c.maxLen, 0, kFieldAttr, kCursorAttr, {}), 13) << c.behaviour;
    EXPECT_EQ(View(value), c.value) << c.behaviour;
    // Characters that don't fit or don't suit the kind go silently, whereas typing them would
    // beep.
    EXPECT_EQ(ErrorBeeps(t.machine), 0) << c.behaviour;
  }
  // The second pass leaves out the keys after the paste and stops at the next wait, since the
  // cursor is not shown any more once the edit has ended.
  for (const PasteCase& c : cases) {
    Toolkit t;
    Str80 value = ToStr80(c.start);
    TypeKeys(t.machine, c.before);
    t.machine.Paste(c.pasted);
    RunUntilWaiting([&] { FieldEdit(value, c.kind, kCol, kRow, c.maxLen, 0, kFieldAttr, kCursorAttr, {}); });
    // The position counts from 1: after the 10 characters of "SCREEN.DAT" it is 11, which is
    // column 20 for a field starting at column 10.
    EXPECT_EQ(t.machine.AttrAt(kCol + c.cursor - 1, kRow), kCursorAttr) << c.behaviour;
  }
}
