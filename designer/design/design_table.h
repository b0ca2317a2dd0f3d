// The design in memory: up to 300 objects with the rectangle of the screen they are laid out
// on, and the screen file they are kept in (90-byte records, the first a header).
#pragma once

#include <cstdint>
#include <string_view>

#include "toolkit/str80.h"

// One entry of the design table and one record of the screen file. Typ: 'T' text, 'F' input
// field, 'H' horizontal text, 'V' vertical text, 'B' the header (entry 1), 'X' deleted, ' '
// blank. Positions are absolute screen cells; Row comes before Col.
struct DesignRec {
  char Typ;
  int16_t Row;
  int16_t Col;
  int16_t Atr;  // foreground + 16 * background + 128 when blinking
  int16_t Len;  // width in cells
  Str80 Txt;    // empty for 'F'
};

inline constexpr int MaxEntries = 300;

// Entries 1..MaxEntries: DesignTable[n] is entry n (entry 0 is not used). Entry 1 is the
// header slot; the objects are entries 2..EntryCount.
extern DesignRec DesignTable[MaxEntries + 1];
// The last used entry; 1 means no objects.
extern int16_t EntryCount;

// The screen window: the rectangle the objects are laid out on, and its background colour.
extern int16_t TopRow;
extern int16_t LeftCol;
extern int16_t BottomRow;
extern int16_t RightCol;
extern int16_t Background;

// The name the Load and Save dialogs offer (at most 14 characters); changed only by a load.
extern Str80 ScreenFileName;
inline constexpr std::string_view kDefaultScreenFileName = "SCREEN.DAT";

// The design table blank, EntryCount 1, the screen window the whole screen in black, and the
// default file name.
void DesignTableInit();

// Makes all 300 entries blank; leaves EntryCount, the screen window and FileLoaded alone.
void ClearDesign();

// ---- The screen file's records.

inline constexpr int kDesignRecBytes = 90;
inline constexpr std::string_view kScreenFileMarker = "ValidScreenFile";

// A record as the file holds it, field by field, little-endian.
void EncodeDesignRec(const DesignRec& rec, uint8_t (&bytes)[kDesignRecBytes]);
// A record from the file; a text length above 80 reads as 80.
DesignRec DecodeDesignRec(const uint8_t (&bytes)[kDesignRecBytes]);

// Entry 1 made the header from the screen window: 'B', LeftCol in Row, RightCol in Col,
// Background in Atr, TopRow * 256 + BottomRow in Len, the marker as Txt. The text places
// beyond the marker keep what the entry held.
void BuildHeaderRecord();
// True when a header's text is exactly the marker (same length, same characters and case).
bool HasScreenFileMarker(const DesignRec& header);

// ---- The screen file.

enum class ScreenFileOutcome {
  kLoaded,
  kNotValid,         // wrong marker, shorter than a record, or not a multiple of 90 bytes
  kTooManyRecords,   // more than 300 records
  kNotOpened,        // the file could not be opened or read
};

// Reads screen file `name` into the design table and the screen window. Anything but kLoaded
// leaves the table blank with EntryCount 1; kNotValid has already shown "Not a valid screen
// file". A header with the right marker sets the screen window even when the file is refused
// for having too many records.
ScreenFileOutcome ReadScreenFile(std::string_view name);
// The same from a screen file's bytes read by other means: `bytes` holds its first records,
// all of them or the first 300 of a longer file, and `fileLength` is its whole length. Shows
// no message.
ScreenFileOutcome LoadScreenImage(std::string_view bytes, uint64_t fileLength);
// Writes entries 1..EntryCount except deleted ones to `name`. The design goes to a temporary
// file in the same directory first and replaces `name` only when complete; false when it
// could not be written, and then `name` is as it was.
bool WriteScreenFile(std::string_view name);

// ---- The dialogs of menu keys 1, 2, B and b (inside window 1).

// Asks for a screen file name until one loads or Esc; on success FileLoaded is true.
void LoadScreen();
// One try of the Load dialog with `name` (a DOS path): the file is loaded, or the message
// line says why not. True when FileLoaded is now set.
bool LoadScreenNamed(const Str80& name);
// Asks once for the name and saves; a save that worked blanks the message line, and with
// `clearAfter` clears the design and resets FileLoaded. A failed save shows "File not
// written." and keeps everything.
void SaveScreen(bool clearAfter);
