// The lines of a generated include file, as fixed tables with the few pieces that vary.
#include "designer/generator/include_generator_text.h"

#include <string>

namespace {

// Builds the whole Pascal source in one string from the design table. IncludeFileText sets the
// order: heading, types and constants, one array element per object, variables, then one of two
// bodies. The overlay body appends the objects to a linked list, and the other draws them
// directly. IsWrittenObject decides for the count, the last element and the element list alike
// which entries take part, so the three agree. Elements come out in table order, so any sorting
// has to be done before the call.
constexpr std::string_view kLineEnd = "\r\n";

// Ends with "Const" because the NumFields line and the array constant that follow belong to that
// section.
constexpr std::string_view kRecordLines[] = {
    "",
    "{ Loxtrim V1.3 }",
    "",
    "Type",
    "  Str80  = String[80];",
    "  FldTyp = Record",
    "           Typ             : Char;",
    "           Col,Row,Atr,Len : Byte;",
    "           Txt             : Str80;",
    "           End;",
    "",
    "Const",
};

constexpr std::string_view kArrayLines[] = {
    "  FieldsArray : Array[1..NumFields] of FldTyp =",
    "  (",
};

constexpr std::string_view kVarLines[] = {
    "  );",
    "",
    "Var",
    "  I,J,K     : Integer;",
    "  WorkStr   : Str80;",
};
// Declares the pointer that only kOverlayBody uses.
constexpr std::string_view kOverlayVarLine = "  NewLLElem : LX_ScreenObjLLPtr;";

// The body that appends the objects to the toolkit's list for window WinNum.
constexpr std::string_view kOverlayBody[] = {
    "Begin",
    "LX_RiteFlag[WinNum] := True;",
    "For I := 1 to NumFields do",
    "  Begin",
    "  New(NewLLElem);",
    "  NewLLElem^.LLForward := Nil;",
    "  NewLLElem^.LLWindow  := WinNum;",
    "  NewLLElem^.LLTyp     := FieldsArray[I].Typ;",
    "  NewLLElem^.LLCol     := FieldsArray[I].Col;",
    "  NewLLElem^.LLRow     := FieldsArray[I].Row;",
    "  NewLLElem^.LLAtr     := FieldsArray[I].Atr;",
    "  NewLLElem^.LLlen     := FieldsArray[I].Len;",
    "  NewLLElem^.LLTxt     := FieldsArray[I].Txt;",
    "  If LX_ScreenLLBase = Nil then",
    "    Begin",
    "    LX_ScreenLLBase := NewLLElem;",
    "    LX_ScreenObjLL  := NewLLElem;",
    "    End",
    "  Else",
    "    Begin",
    "    LX_ScreenObjLL^.LLForward := NewLLElem;",
    "    LX_ScreenObjLL := NewLLElem;",
    "    End;",
    "  End;",
};

// The body that draws the objects at once.
constexpr std::string_view kDisplayBody[] = {
    "Begin",
    "For I := 1 to NumFields do",
    "  With FieldsArray[I] do",
    "    Case Typ of",
    "  'T','H' : WinRite(Txt,Col,Row,Atr);",
    "      'F' : Begin",
    "            FillChar(WorkStr[1],Len,' ');",
    "            WorkStr[0] := Chr(Ord(Len));",
    "            WinRite(WorkStr,Col,Row,Atr);",
    "            End;",
    "      'V' : Begin",
    "            J := ((Row - 1) * 160) + ((Col - 1) * 2);",
    "            For K := 1 to Length(Txt) do",
    "              Begin",
    "              CharOut(J,Ord(Txt[K]),Atr);",
    "              J := J + 160;",
    "              End;",
    "            End;",
    "      End;",
};

void AddLine(std::string& text, std::string_view line) {
  text += line;
  text += kLineEnd;
}

// The table's size is deduced, so lines can be added to a table without changing a count.
template <std::size_t N>
void AddLines(std::string& text, const std::string_view (&lines)[N]) {
  for (std::string_view line : lines) AddLine(text, line);
}

std::string Heading(std::string_view procName, bool overlay) {
  if (overlay) return "Overlay Procedure " + std::string(procName) + "(WinNum:Integer);";
  return "Procedure " + std::string(procName) + ";";
}

// The text as a Pascal string literal's inside: every apostrophe twice.
std::string Quoted(std::string_view txt) {
  // Pascal ends a literal at a single apostrophe, so O'Brien has to be written as O''Brien.
  std::string quoted;
  for (char c : txt) {
    quoted.push_back(c);
    if (c == '\'') quoted.push_back(c);
  }
  return quoted;
}

std::string Piece(std::string_view name, int value) { return std::string(name) + std::to_string(value) + ";"; }

// The result becomes NumFields, the upper bound of the generated array, so it must match the
// number of elements AddElements writes. Entry 1 is the header and is not counted.
int FieldCount() {
  int count = 0;
  for (int n = 2; n <= EntryCount && n <= MaxEntries; ++n)
    if (IsWrittenObject(DesignTable[n])) ++count;
  return count;
}

// Finds the element that takes no comma. Deleted entries may sit at the end: with EntryCount 5 and
// entry 5 of type 'X', a written entry 4 is the last. The result 0 means no object is written, and
// the loop in AddElements then does not run.
int LastField() {
  for (int n = EntryCount < MaxEntries ? EntryCount : MaxEntries; n >= 2; --n)
    if (IsWrittenObject(DesignTable[n])) return n;
  return 0;
}

void AddElements(std::string& text) {
  const int last = LastField();
  for (int n = 2; n <= last; ++n) {
    if (IsWrittenObject(DesignTable[n])) AddLine(text, ElementLine(DesignTable[n], n == last));
  }
}

}  // namespace

// Leaves out the header, deleted and blank entries. The generated Case statement has a branch for
// each of the four types accepted here, so a new type needs changes in both places.
bool IsWrittenObject(const DesignRec& rec) {
  return rec.Typ == 'T' || rec.Typ == 'F' || rec.Typ == 'H' || rec.Typ == 'V';
}

std::string ElementLine(const DesignRec& rec, bool last) {
  // Vertical texts are drawn straight into the page, so they keep their screen position.
  const bool absolute = rec.Typ == 'V';
  // Other objects are stored relative to the screen window, counted from 0: with LeftCol 11, an
  // object in column 15 gets Col 4 and one in column 11 gets Col 0. A vertical text keeps its
  // column because the generated code computes a page offset from it; row 2, column 3 gives 1 *
  // 160 + 2 * 2 = 164.
  const int col = absolute ? rec.Col : rec.Col - LeftCol;
  const int row = absolute ? rec.Row : rec.Row - TopRow;
  // A text "Hi" at row 3, column 15, with TopRow 1, LeftCol 11, Atr 7 and Len 2, becomes
  // (Typ:'T';Col:4;Row:2;Atr:7;Len:2;Txt:'Hi').
  std::string line = "  (Typ:'";
  line.push_back(rec.Typ);
  line += "';";
  line += Piece("Col:", col) + Piece("Row:", row) + Piece("Atr:", rec.Atr) + Piece("Len:", rec.Len);
  line += "Txt:'";
  // An input field gets an empty Txt; the display body draws it as Len blanks instead.
  if (rec.Typ != 'F') line += Quoted(View(rec.Txt));
  line += "')";
  if (!last) line += ",";
  return line;
}

std::string IncludeFileText(std::string_view procName, bool overlay) {
  std::string text;
  AddLine(text, Heading(procName, overlay));
  AddLines(text, kRecordLines);
  // Has to precede the array lines, whose declaration uses NumFields as its bound.
  AddLine(text, "  NumFields   = " + std::to_string(FieldCount()) + ";");
  AddLines(text, kArrayLines);
  AddElements(text);
  AddLines(text, kVarLines);
  // Follows kVarLines directly so that it still falls inside the Var section, before the body's
  // Begin.
  if (overlay) AddLine(text, kOverlayVarLine);
  AddLine(text, "");
  if (overlay) {
    AddLines(text, kOverlayBody);
  } else {
    AddLines(text, kDisplayBody);
  }
  text += "End; {" + std::string(procName) + "}";
  text += kLineEnd;
  return text;
}
