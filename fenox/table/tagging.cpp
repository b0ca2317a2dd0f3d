/*
 * Marks entries and keeps the totals of the tagged set in step with them. Mark changes here go
 * through SetMark, which compares the old mark with the new; setting or clearing '*' directly
 * would leave the totals wrong. TagEntry marks one entry, RetagCopied calls it for each '#' entry,
 * and WildcardTag tests names against a pattern and keeps a separate count for its summary.
 */
#include "fenox/table/tagging.h"

#include <cstdint>

#include "fenox/services/console_services.h"
#include "fenox/services/formatting.h"
#include "fenox/services/string_services.h"
#include "fenox/table/banner.h"
#include "fenox/table/file_spec.h"
#include "fenox/table/sweep_state.h"

namespace {

constexpr std::string_view kTaggedLabel = "T]agged   ";
constexpr std::string_view kUntaggedLabel = "U]ntagged ";
constexpr std::string_view kTaggingLabel = "Tagging    ";
constexpr std::string_view kMatchingPrompt = "W]ildcard matching ->";
constexpr std::string_view kNotMatchingPrompt = "W]ildcard not matching -> ";
constexpr std::string_view kIllegalPattern = "\aIllegal file name string\n";
constexpr std::string_view kNothingTagged = "\nNo files tagged\n";

// The totals are exact; a listing shows them at most as the largest size DOS expresses.
void AddToTotals(const DirEntry& entry) {
  SweepState.taggedBytes += entry.size;
  // Each sizeK is already rounded up, so two files of 100 bytes add 2K.
  SweepState.taggedK += entry.sizeK;
}
void SubtractFromTotals(const DirEntry& entry) {
  SweepState.taggedBytes -= entry.size;
  SweepState.taggedK -= entry.sizeK;
}

// What one W tagged, for its summary line.
struct TagSummary {
  int32_t files = 0;
  int64_t bytes = 0;
  int64_t kilobytes = 0;
};

void TagByPattern(int index, TagSummary& summary) {
  DirEntry& entry = *FileTable.entries[index];
  // Shown before the mark changes, so the line carries the old mark; the totals then finish that
  // line.
  ShowEntry(index);
  SetMark(entry, kTagged);
  ShowTagTotals(kTaggingLabel);
  ++summary.files;
  summary.bytes += entry.size;
  summary.kilobytes += entry.sizeK;
}

void ShowSummary(const TagSummary& summary) {
  if (summary.files == 0) {
    PutString(kNothingTagged);
  } else {
    PutString("\n\t");
    PrintNumber(summary.files, 0, ' ');
    PutString(" files tagged, using ");
    PrintNumber(ShownTotal(summary.bytes), 0, ' ');
    PutString(" bytes (");
    PrintNumber(ShownTotal(summary.kilobytes), 0, ' ');
    PutString("K)\n");
  }
  PutString("\n");
}

}  // namespace

void SetMark(DirEntry& entry, char mark) {
  // Going from '*' to '#' subtracts, from '#' to '*' adds, and setting the same mark again changes
  // nothing, so no entry is counted twice.
  if (entry.mark == kTagged && mark != kTagged) SubtractFromTotals(entry);
  if (entry.mark != kTagged && mark == kTagged) AddToTotals(entry);
  entry.mark = mark;
}

void ShowTagTotals(std::string_view label) {
  PutString(label);
  PrintNumber(ShownTotal(SweepState.taggedK), 4, ' ');
  PutString("K (");
  PrintNumber(ShownTotal(SweepState.taggedBytes), 7, ' ');
  PutString(" bytes) total\n");
}

void TagEntry(char mark, int index) {
  if (index < 0 || index >= FileTable.count) return;
  SetMark(*FileTable.entries[index], mark);
  ShowTagTotals(mark == kTagged ? kTaggedLabel : kUntaggedLabel);
}

void RetagCopied() {
  PutString("\n");
  for (int i = 0; i < FileTable.count; ++i) {
    if (FileTable.entries[i]->mark != kCopied) continue;
    ShowEntry(i);
    // Together with the label "T]agged" this prints "[T]agged".
    PutChar('[');
    TagEntry(kTagged, i);
  }
  PutString("\n");
}

bool ExpandWildcard(const std::string& pattern, const std::string& name, std::string& output) {
  if (pattern.size() != name.size()) {
    output.clear();
    return false;
  }
  std::string expanded = pattern;
  for (std::size_t i = 0; i < expanded.size(); ++i)
    if (expanded[i] == '?') expanded[i] = name[i];
  output = expanded;
  return true;
}

bool MatchesWildcard(const std::string& pattern, const std::string& name) {
  std::string expanded;
  // A '?' takes the name's own character and so matches anything there, a blank included.
  return ExpandWildcard(pattern, name, expanded) && expanded == name;
}

void WildcardTag(char prefix) {
  bool tagMatching = prefix != '-';
  PutString(tagMatching ? kMatchingPrompt : kNotMatchingPrompt);
  std::string pattern;
  ReadLine(pattern);
  UpperCase(pattern);
  if (pattern.empty()) return;
  if (!NormalizeName(pattern, pattern)) {
    PutString(kIllegalPattern);
    return;
  }
  TagSummary summary;
  for (int i = 0; i < FileTable.count; ++i) {
    const DirEntry& entry = *FileTable.entries[i];
    // Entries already tagged are passed over, so the summary counts what this command added; '#'
    // entries and directories can be tagged.
    if (entry.mark == kTagged) continue;
    if (MatchesWildcard(pattern, entry.name) == tagMatching) TagByPattern(i, summary);
  }
  ShowSummary(summary);
}
