// The field kinds: which variable each letter edits and which characters can be typed in it.
#include "toolkit/field_edit.h"
#include "toolkit/internal/field_state.h"

namespace {

using enum FieldValueType;

// Characters typed into a field: up to five ranges of codes (unused ranges are empty).
struct CodeRange {
  uint8_t first;
  uint8_t last;
};
struct KindCharacters {
  char letter;
  CodeRange ranges[5];
};

constexpr CodeRange kNone{1, 0};

constexpr FieldKind kFieldKinds[] = {
    {'B', kByte, true},  {'I', kInt, true},   {'R', kReal, true},  {'S', kText, false},
    {'A', kText, false}, {'U', kText, false}, {'L', kText, false}, {'N', kText, false},
    {'D', kText, false}, {'X', kText, false}, {'M', kText, false},
};

constexpr KindCharacters kKindCharacters[] = {
    {'B', {{' ', ' '}, {'+', '+'}, {'-', '-'}, {'0', '9'}, kNone}},
    {'I', {{' ', ' '}, {'+', '+'}, {'-', '-'}, {'0', '9'}, kNone}},
    {'R', {{' ', ' '}, {'+', '+'}, {'-', '.'}, {'0', '9'}, {'E', 'E'}}},  // '-' '.' are 45, 46
    {'S', {{32, 125}, kNone, kNone, kNone, kNone}},
    {'A', {{' ', ' '}, {'A', 'Z'}, {'a', 'z'}, kNone, kNone}},
    {'U', {{' ', ' '}, {'A', 'Z'}, kNone, kNone, kNone}},
    {'L', {{' ', ' '}, {'a', 'z'}, kNone, kNone, kNone}},
    {'N', {{'0', '9'}, kNone, kNone, kNone, kNone}},
    {'D', {{'/', '9'}, kNone, kNone, kNone, kNone}},  // '/' is 47, just before '0'
    {'X', {{32, 254}, kNone, kNone, kNone, kNone}},
};

}  // namespace

const FieldKind* FindFieldKind(char letter) {
  for (const FieldKind& kind : kFieldKinds)
    if (kind.letter == letter) return &kind;
  return nullptr;
}

CharSet AllowedCharacters(char letter) {
  CharSet set;
  if (letter == 'M') {
    set = MaskChars;
    set.Exclude(kKeyHandled);
    return set;
  }
  for (const KindCharacters& kind : kKindCharacters) {
    if (kind.letter != letter) continue;
    for (const CodeRange& range : kind.ranges)
      if (range.first <= range.last) set.IncludeRange(range.first, range.last);
  }
  return set;
}
