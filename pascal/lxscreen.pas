{ The screen toolkit for programs that include the screens Loxtrim generates: numbered framed
  windows that save and restore what lies under them, direct output to the 80 x 25 text page,
  and the run-time list of screen objects that a window draws each time it opens.

  Built on Free Pascal's Video unit: the page is Video's buffer, and ShowScreen (or WinOpen and
  WinClose, which call it) brings the terminal up to date with it. Positions are 1-based; the
  page offset of column c, row r is (r - 1) * 160 + (c - 1) * 2, as on the PC. }
unit LxScreen;

{$mode tp}

interface

type
  Str80 = String[80];

  { A window: its frame rectangle in screen cells, the background colour its interior is
    cleared with, its frame style (1..8) and the frame's attribute. }
  WinDef = record
    X1, Y1, X2, Y2 : Byte;
    Background     : Byte;
    Style          : Byte;
    FrameAttr      : Byte;
  end;

  { One screen object of the run-time list. Positions are relative to the window's frame
    corner, except for 'V', whose position is the screen cell. }
  LX_ScreenObjLLPtr = ^ScreenObjLL;
  ScreenObjLL = record
    LLForward : LX_ScreenObjLLPtr;  { next element; Nil in the last }
    LLWindow  : Byte;               { window 1..20 the object belongs to }
    LLTyp     : Char;               { 'T' text, 'H' horizontal, 'V' vertical, 'F' field }
    LLCol     : Integer;
    LLRow     : Integer;
    LLAtr     : Integer;            { attribute in the low byte }
    LLlen     : Integer;            { width of an 'F' placeholder }
    LLTxt     : Str80;
  end;

const
  WindowCount = 20;

var
  WinTable        : array[1..WindowCount] of WinDef;
  { The window opened last and not yet closed; before any, the whole screen. }
  CurWin          : WinDef;
  { The list's first element (Nil when empty) and its last, after which appends go. }
  LX_ScreenLLBase : LX_ScreenObjLLPtr;
  LX_ScreenObjLL  : LX_ScreenObjLLPtr;
  { Entry n true: the list holds objects of window n and WinOpen(n) draws them. }
  LX_RiteFlag     : array[1..WindowCount] of Boolean;

{ Character and attribute at byte offset Offset of the page; cells off the page are not
  written. }
procedure CharOut(Offset : Word; Ch : Byte; Attr : Byte);
{ The text from screen cell (Col, Row) rightwards; past column 80 it goes on at the next row. }
procedure ScreenRite(Txt : Str80; Col, Row : Integer; Attr : Byte);
{ As ScreenRite, relative to the current window's frame corner. }
procedure WinRite(Txt : Str80; Col, Row : Byte; Attr : Byte);
{ Stores window Num (1..20); draws nothing. }
procedure WinDefine(Num, X1, Y1, X2, Y2, Background, Style, FrameAttr : Byte);
{ Saves the screen under window Num, clears it, draws its frame, makes it current and draws
  its first run of screen objects when its LX_RiteFlag entry is set. }
procedure WinOpen(Num : Byte);
{ Puts back the screen under the current window and makes the previous one current. Does
  nothing when no window is open. }
procedure WinClose;
procedure WinCloseAll;
{ The program's last step: closes every window and frees every element of the list. }
procedure ToolkitDone;
{ Brings the terminal up to date with the page. }
procedure ShowScreen;

implementation

uses Video;

type
  CellBlock = array[0..1999] of Word;
  CellBlockPtr = ^CellBlock;

  WinSaveRecPtr = ^WinSaveRec;
  WinSaveRec = record
    Next    : WinSaveRecPtr;   { the window open before this one }
    PrevWin : WinDef;          { CurWin when the window opened }
    Cells   : CellBlockPtr;    { the cells of the whole rectangle, frame included }
  end;

const
  PageColumns = 80;
  PageRows = 25;
  RowBytes = 160;
  { Grey on the window's background: the colour of a cleared interior. }
  ClearForeground = 7;

  { Top-left, top, top-right, left, right, bottom-left, bottom, bottom-right (code page 437). }
  BoxChars : array[1..8, 1..8] of Byte = (
    (218, 196, 191, 179, 179, 192, 196, 217),
    (201, 205, 187, 186, 186, 200, 205, 188),
    (213, 205, 184, 179, 179, 212, 205, 190),
    (214, 196, 183, 186, 186, 211, 196, 189),
    (194, 196, 194, 179, 179, 192, 196, 217),
    (203, 205, 203, 186, 186, 200, 205, 188),
    (209, 205, 209, 179, 179, 212, 205, 190),
    (210, 196, 210, 186, 186, 211, 196, 189));

  WholeScreen : WinDef = (X1 : 0; Y1 : 0; X2 : 81; Y2 : 26; Background : 0; Style : 0; FrameAttr : 0);

var
  WinStack : WinSaveRecPtr;

{ The place of a page cell in Video's buffer, which is as wide as the terminal; -1 when the
  cell is off the page or off the terminal. }
function BufferIndex(Col, Row : Integer) : LongInt;
begin
  if (Col < 1) or (Col > PageColumns) or (Row < 1) or (Row > PageRows) or
     (Col > ScreenWidth) or (Row > ScreenHeight) then
    BufferIndex := -1
  else
    BufferIndex := LongInt(Row - 1) * ScreenWidth + (Col - 1);
end;

procedure PutCell(Col, Row : Integer; Cell : Word);
var
  Index : LongInt;
begin
  Index := BufferIndex(Col, Row);
  if Index >= 0 then VideoBuf^[Index] := Cell;
end;

function GetCell(Col, Row : Integer) : Word;
var
  Index : LongInt;
begin
  Index := BufferIndex(Col, Row);
  if Index >= 0 then GetCell := VideoBuf^[Index] else GetCell := $0720;
end;

procedure CharOut(Offset : Word; Ch : Byte; Attr : Byte);
begin
  PutCell((Offset mod RowBytes) div 2 + 1, Offset div RowBytes + 1, Ch or (Word(Attr) shl 8));
end;

procedure ScreenRite(Txt : Str80; Col, Row : Integer; Attr : Byte);
var
  I : Integer;
  Offset : LongInt;
begin
  Offset := LongInt(Row - 1) * RowBytes + LongInt(Col - 1) * 2;
  for I := 1 to Length(Txt) do
  begin
    if (Offset >= 0) and (Offset < PageRows * RowBytes) then CharOut(Offset, Ord(Txt[I]), Attr);
    Offset := Offset + 2;
  end;
end;

procedure WinRite(Txt : Str80; Col, Row : Byte; Attr : Byte);
begin
  ScreenRite(Txt, CurWin.X1 + Col, CurWin.Y1 + Row, Attr);
end;

procedure WinDefine(Num, X1, Y1, X2, Y2, Background, Style, FrameAttr : Byte);
begin
  if (Num < 1) or (Num > WindowCount) then Exit;
  WinTable[Num].X1 := X1;
  WinTable[Num].Y1 := Y1;
  WinTable[Num].X2 := X2;
  WinTable[Num].Y2 := Y2;
  WinTable[Num].Background := Background;
  WinTable[Num].Style := Style;
  WinTable[Num].FrameAttr := FrameAttr;
end;

{ One character Count times from (Col, Row), rightwards or downwards. }
procedure CharRun(Row, Col, Count : Integer; Ch : Byte; Horizontal : Boolean; Attr : Byte);
var
  I : Integer;
begin
  for I := 1 to Count do
  begin
    PutCell(Col, Row, Ch or (Word(Attr) shl 8));
    if Horizontal then Inc(Col) else Inc(Row);
  end;
end;

procedure WinFrame(const W : WinDef);
var
  Col, Row, Width, Height : Integer;
  Blank : Word;
begin
  Blank := Ord(' ') or (Word((W.Background and 7) shl 4 or ClearForeground) shl 8);
  for Row := W.Y1 to W.Y2 do
    for Col := W.X1 to W.X2 do
      PutCell(Col, Row, Blank);
  if (W.Style < 1) or (W.Style > 8) then Exit;
  Width := W.X2 - W.X1 + 1;
  Height := W.Y2 - W.Y1 + 1;
  CharRun(W.Y1, W.X1, 1, BoxChars[W.Style, 1], True, W.FrameAttr);
  CharRun(W.Y1, W.X1 + 1, Width - 2, BoxChars[W.Style, 2], True, W.FrameAttr);
  CharRun(W.Y1, W.X2, 1, BoxChars[W.Style, 3], True, W.FrameAttr);
  CharRun(W.Y1 + 1, W.X1, Height - 2, BoxChars[W.Style, 4], False, W.FrameAttr);
  CharRun(W.Y1 + 1, W.X2, Height - 2, BoxChars[W.Style, 5], False, W.FrameAttr);
  CharRun(W.Y2, W.X1, 1, BoxChars[W.Style, 6], True, W.FrameAttr);
  CharRun(W.Y2, W.X1 + 1, Width - 2, BoxChars[W.Style, 7], True, W.FrameAttr);
  CharRun(W.Y2, W.X2, 1, BoxChars[W.Style, 8], True, W.FrameAttr);
end;

function CellCount(const W : WinDef) : Integer;
begin
  CellCount := (W.X2 - W.X1 + 1) * (W.Y2 - W.Y1 + 1);
end;

function SaveRect(const W : WinDef) : CellBlockPtr;
var
  Cells : CellBlockPtr;
  Col, Row, I : Integer;
begin
  GetMem(Cells, CellCount(W) * SizeOf(Word));
  I := 0;
  for Row := W.Y1 to W.Y2 do
    for Col := W.X1 to W.X2 do
    begin
      Cells^[I] := GetCell(Col, Row);
      Inc(I);
    end;
  SaveRect := Cells;
end;

procedure RestoreRect(const W : WinDef; Cells : CellBlockPtr);
var
  Col, Row, I : Integer;
begin
  I := 0;
  for Row := W.Y1 to W.Y2 do
    for Col := W.X1 to W.X2 do
    begin
      PutCell(Col, Row, Cells^[I]);
      Inc(I);
    end;
  FreeMem(Cells, CellCount(W) * SizeOf(Word));
end;

procedure DrawObject(E : LX_ScreenObjLLPtr);
var
  Blanks : Str80;
  I, Len : Integer;
  Offset : LongInt;
begin
  case E^.LLTyp of
    'T', 'H' : WinRite(E^.LLTxt, Lo(E^.LLCol), Lo(E^.LLRow), Lo(E^.LLAtr));
    'F' :
      begin
        Len := E^.LLlen;
        if Len > 80 then Len := 80;
        if Len < 0 then Len := 0;
        FillChar(Blanks[1], Len, ' ');
        Blanks[0] := Chr(Len);
        WinRite(Blanks, Lo(E^.LLCol), Lo(E^.LLRow), Lo(E^.LLAtr));
      end;
    'V' :
      begin
        Offset := LongInt(E^.LLRow - 1) * RowBytes + LongInt(E^.LLCol - 1) * 2;
        for I := 1 to Length(E^.LLTxt) do
        begin
          if (Offset >= 0) and (Offset < PageRows * RowBytes) then
            CharOut(Offset, Ord(E^.LLTxt[I]), Lo(E^.LLAtr));
          Offset := Offset + RowBytes;
        end;
      end;
  end;
end;

{ The first run of window Num's elements, in list order. }
procedure DrawObjects(Num : Byte);
var
  E : LX_ScreenObjLLPtr;
begin
  E := LX_ScreenLLBase;
  while (E <> Nil) and (E^.LLWindow <> Num) do E := E^.LLForward;
  while (E <> Nil) and (E^.LLWindow = Num) do
  begin
    DrawObject(E);
    E := E^.LLForward;
  end;
end;

procedure WinOpen(Num : Byte);
var
  W : WinDef;
  R : WinSaveRecPtr;
begin
  if (Num < 1) or (Num > WindowCount) then Exit;
  W := WinTable[Num];
  New(R);
  R^.Cells := SaveRect(W);
  R^.PrevWin := CurWin;
  R^.Next := WinStack;
  WinStack := R;
  WinFrame(W);
  CurWin := W;
  if LX_RiteFlag[Num] then DrawObjects(Num);
  ShowScreen;
end;

procedure WinClose;
var
  R : WinSaveRecPtr;
begin
  R := WinStack;
  if R = Nil then Exit;
  RestoreRect(CurWin, R^.Cells);
  CurWin := R^.PrevWin;
  WinStack := R^.Next;
  Dispose(R);
  ShowScreen;
end;

procedure WinCloseAll;
begin
  while WinStack <> Nil do WinClose;
end;

procedure ToolkitDone;
var
  E, Next : LX_ScreenObjLLPtr;
begin
  WinCloseAll;
  E := LX_ScreenLLBase;
  while E <> Nil do
  begin
    Next := E^.LLForward;
    Dispose(E);
    E := Next;
  end;
  LX_ScreenLLBase := Nil;
  LX_ScreenObjLL := Nil;
end;

procedure ShowScreen;
begin
  UpdateScreen(False);
end;

var
  SavedExitProc : Pointer;

{ The terminal back as the program found it, however the program ends. }
procedure LxScreenExit;
begin
  ExitProc := SavedExitProc;
  SetCursorType(crUnderLine);
  DoneVideo;
end;

var
  I : Integer;

begin
  InitVideo;
  ClearScreen;
  SetCursorType(crHidden);
  SavedExitProc := ExitProc;
  ExitProc := @LxScreenExit;
  LX_ScreenLLBase := Nil;
  LX_ScreenObjLL := Nil;
  for I := 1 to WindowCount do LX_RiteFlag[I] := False;
  CurWin := WholeScreen;
  WinStack := Nil;
end.
