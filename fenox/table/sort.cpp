/*
 * Orders the file table by the key in SweepState and lets the user choose that key. The case of
 * sortKey carries the direction: AskSortOrder stores an upper-case letter for an inverted order,
 * and CompareEntries looks the key up in lower case and negates the result when the case differs.
 * AskSortOrder only stores the key; SortTable must run afterwards to reorder the table.
 */
#include "fenox/table/sort.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "fenox/services/console_services.h"
#include "fenox/services/string_services.h"
#include "fenox/table/sweep_state.h"
#include "platform/pc/ascii.h"

namespace {

// In "README  .TXT" the name fills places 0 to 7, the dot is at 8 and the extension starts at 9.
constexpr std::size_t kExtensionOffset = 9;
constexpr std::string_view kSortKeys = "ndse";

constexpr std::string_view kSortChoices[] = {
    "\n\t\tChoices are:\n",
    "\t\t     [N]ame\n",
    "\t\t     [E]xtension\n",
    "\t\t     [S]ize\n",
    "\t\t  or [D]ate.\n",
    "\t\tPrefix with '-' for inverted order\n\n",
};

// Byte by byte as unsigned values; the first difference decides.
int CompareText(const char* first, const char* second) {
  const auto* a = reinterpret_cast<const unsigned char*>(first);
  const auto* b = reinterpret_cast<const unsigned char*>(second);
  while (*a != '\0' && *a == *b) {
    ++a;
    ++b;
  }
  return static_cast<int>(*a) - static_cast<int>(*b);
}

const char* ExtensionOf(const DirEntry& entry) {
  return std::strlen(entry.name) > kExtensionOffset ? entry.name + kExtensionOffset : "";
}

template <typename T>
int Sign(T first, T second) {
  // Compares instead of subtracting, since the difference of two int32_t sizes can overflow.
  return first < second ? -1 : first > second ? 1 : 0;
}

int CompareByName(const DirEntry& a, const DirEntry& b) { return CompareText(a.name, b.name); }

int CompareByExtension(const DirEntry& a, const DirEntry& b) {
  int byExtension = CompareText(ExtensionOf(a), ExtensionOf(b));
  return byExtension != 0 ? byExtension : CompareText(a.name, b.name);
}

int CompareBySize(const DirEntry& a, const DirEntry& b) { return Sign(a.size, b.size); }

int CompareByDate(const DirEntry& a, const DirEntry& b) {
  int byDate = Sign(a.date, b.date);
  // A DOS date word has the year in its top bits, then month and day, so number order is date
  // order. The time decides only within one day.
  return byDate != 0 ? byDate : Sign(a.time, b.time);
}

struct SortOrder {
  char key;
  int (*compare)(const DirEntry&, const DirEntry&);
};

constexpr SortOrder kSortOrders[] = {
    {'n', CompareByName},
    {'e', CompareByExtension},
    {'s', CompareBySize},
    {'d', CompareByDate},
};

void ReportBadSortKey() {
  PutString("Error in sort order in compare '");
  PutChar(SweepState.sortKey);
  PutString("'\n");
}

void PrintSortChoices() {
  for (std::string_view line : kSortChoices) PutString(line);
}

}  // namespace

int CompareEntries(DirEntry* const* first, DirEntry* const* second) {
  char key = pc::AsciiLower(SweepState.sortKey);
  for (const SortOrder& order : kSortOrders) {
    if (order.key != key) continue;
    int result = order.compare(**first, **second);
    return key != SweepState.sortKey ? -result : result;
  }
  // With an unknown key all entries count as equal, and the message appears for each comparison
  // made.
  ReportBadSortKey();
  return 0;
}

void SortTable() {
  // std::sort is not stable: entries of equal size may end up in any order among themselves.
  std::sort(FileTable.entries, FileTable.entries + FileTable.count,
            [](DirEntry* const& a, DirEntry* const& b) { return CompareEntries(&a, &b) < 0; });
}

bool AskSortOrder() {
  for (;;) {
    PutString("S]ort order -> ");
    std::string line;
    ReadLine(line);
    if (line.empty()) return false;
    LowerCase(line);
    // A lone '-' is looked up as a key itself, is not found and brings up the choices. "-s" stores
    // 'S'.
    bool inverted = line[0] == '-' && line.size() > 1;
    char key = inverted ? line[1] : line[0];
    if (kSortKeys.find(key) != std::string_view::npos) {
      SweepState.sortKey = inverted ? pc::AsciiUpper(key) : key;
      return true;
    }
    PrintSortChoices();
  }
}
