// FieldEdit of every kind fed any stream of keys: before each key it reads, the page outside
// the field is as it was, the field shows exactly one cursor cell and it lies inside the
// field, and the caller's variable is untouched; the variable changes only when the edit ends
// with the value accepted, and then holds a value the field allows (a text of at most 80
// characters that fits the field, a number inside its bounds).
//
// Input: kind, width, two bytes of position, options, the terminating keys (a count, then the
// codes), the starting value (a count, then its bytes), then the keys (fuzz_support.h).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/pc/keys.h"
#include "platform/pc/video.h"
#include "platform/testing/scripted_machine.h"
#include "toolkit/field_edit.h"
#include "toolkit/windows.h"

namespace {

constexpr std::string_view kKinds = "BIRSAULNDXM";
constexpr uint8_t kFieldAttr = 0x4E;
constexpr uint8_t kCursorAttr = 0x9F;
constexpr std::size_t kMostKeys = 200;
constexpr int kPageCells = pc::kScreenColumns * pc::kScreenRows;

enum Option : uint8_t {
  kInsert = 0x01,
  kClick = 0x02,
  kNarrowBounds = 0x04,
  kAbandonTermKeys = 0x08,  // every terminating key leaves without storing
};

struct Setup {
  char kind;
  int width;       // as passed, 1..255
  int firstCell;   // 0-based cell index of the field's first cell on the page
  uint8_t options;
  uint8_t decimals;
  CharSet termKeys;
  std::string start;  // the starting value's bytes
};

Setup ReadSetup(fuzz::Input& input) {
  Setup setup{};
  setup.kind = kKinds[input.Byte() % kKinds.size()];
  setup.width = input.Byte();
  if (setup.width == 0) setup.width = 1;
  const int position = input.Word();
  const uint8_t options = input.Byte();
  setup.options = options & 0x0F;
  setup.decimals = options >> 4;
  for (int count = input.Byte() % 8; count > 0; --count) setup.termKeys.Include(input.Byte());
  for (int count = input.Byte() % 81; count > 0; --count) setup.start.push_back(static_cast<char>(input.Byte()));
  setup.firstCell = position;  // fitted to the page once the field's width is known
  return setup;
}

// The page before the edit: every cell a character in light grey, never a field colour.
void FillPage() {
  for (int cell = 0; cell < kPageCells; ++cell)
    CharOut(static_cast<uint16_t>(cell * 2), static_cast<uint8_t>('a' + cell % 26), 0x07);
}

std::vector<uint8_t> Page() {
  const pc::ScreenState screen = pc::CurrentScreen();
  return std::vector<uint8_t>(screen.page, screen.page + pc::kPageBytes);
}

// What the page must show while the edit waits for a key.
struct FieldWatch {
  std::vector<uint8_t> before;
  int first;  // cells of the field, first and one past the last
  int end;

  void Check() const {
    const uint8_t* now = pc::CurrentScreen().page;
    const std::size_t from = static_cast<std::size_t>(first) * 2, to = static_cast<std::size_t>(end) * 2;
    fuzz::Check(std::memcmp(now, before.data(), from) == 0 &&
                    std::memcmp(now + to, before.data() + to, pc::kPageBytes - to) == 0,
                "the page outside the field stays");
    int cursors = 0;
    for (std::size_t at = from + 1; at < to; at += 2) {
      fuzz::Check(now[at] == kFieldAttr || now[at] == kCursorAttr, "the field shows in its colours");
      if (now[at] == kCursorAttr) ++cursors;
    }
    fuzz::Check(cursors == 1, "the field shows one cursor cell, inside the field");
  }
};

template <typename T>
bool Same(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

void CheckResult(int16_t result, const Setup& setup) {
  const bool known = result == -1 || result == kEnterWithCtrl || result == pc::key::kEnter ||
                     result == kFilledByTyping ||
                     (result > 0 && result < 256 && setup.termKeys.Contains(static_cast<uint8_t>(result)));
  fuzz::Check(known, "an edit ends with -1, 0, 13, -13 or one of its terminating keys");
}

// Endings that leave the variable as it was: no edit, Ctrl+Enter, a key of AbandonKeys.
bool LeftWithoutStoring(int16_t result, const Setup& setup) {
  if (result == -1 || result == kEnterWithCtrl) return true;
  const auto key = static_cast<uint8_t>(result);
  return result > 0 && result < 256 && setup.termKeys.Contains(key) && AbandonKeys.Contains(key);
}

// Values the field allows once accepted.
void CheckAccepted(const uint8_t& value) { fuzz::Check(value >= ByteMin && value <= ByteMax, "a byte is inside its bounds"); }
void CheckAccepted(const int16_t& value) { fuzz::Check(value >= IntMin && value <= IntMax, "a whole number is inside its bounds"); }
void CheckAccepted(const double& value) {
  fuzz::Check(value >= RealMin && value <= RealMax, "a real number is inside its bounds");
}

template <typename T>
void Edit(T& value, const Setup& setup, int fieldCells, pc::ScriptedMachine& machine, fuzz::WatchedKeys& keys,
          std::string_view typed) {
  const T original = value;
  const int first = setup.firstCell % (kPageCells - fieldCells + 1);
  FillPage();
  const FieldWatch watch{Page(), first, first + fieldCells};
  keys.beforeRead = [&] {
    watch.Check();
    fuzz::Check(Same(value, original), "the variable stays as it was while the edit goes on");
  };
  fuzz::TypeKeys(machine, typed, kMostKeys);
  const auto col = static_cast<uint8_t>(first % pc::kScreenColumns + 1);
  const auto row = static_cast<uint8_t>(first / pc::kScreenColumns + 1);
  int16_t result = 0;
  try {
    result = FieldEdit(value, setup.kind, col, row, static_cast<uint8_t>(setup.width), setup.decimals, kFieldAttr,
                       kCursorAttr, setup.termKeys);
  } catch (const pc::ScriptExhausted&) {
    keys.beforeRead = nullptr;
    fuzz::Check(Same(value, original), "an edit that never ends leaves the variable as it was");
    return;
  }
  keys.beforeRead = nullptr;
  CheckResult(result, setup);
  if (LeftWithoutStoring(result, setup)) {
    fuzz::Check(Same(value, original), "an edit left without storing leaves the variable as it was");
    if (result == -1) fuzz::Check(Page() == watch.before, "a field that cannot be edited draws nothing");
    return;
  }
  if constexpr (std::is_same_v<T, Str80>) {
    fuzz::Check(value.length <= kStr80Capacity, "a text never passes 80 characters");
    fuzz::Check(value.length <= fieldCells, "a stored text fits its field");
  } else {
    if (!Same(value, original)) CheckAccepted(value);
  }
}

void SetBounds(bool narrow) {
  SetFieldBounds();
  if (!narrow) return;
  ByteMin = 10;
  ByteMax = 200;
  IntMin = 1;
  IntMax = 24;
  RealMin = 1.0;
  RealMax = 1000.0;
}

template <typename T>
T FromBytes(const std::string& bytes) {
  T value{};
  std::memcpy(&value, bytes.data(), std::min(bytes.size(), sizeof value));
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const Setup setup = ReadSetup(input);
  pc::ScriptedMachine machine;
  fuzz::WatchedKeys keys(machine);
  fuzz::InstallKeys(machine, keys);
  ToolkitInit();
  SetBounds((setup.options & kNarrowBounds) != 0);
  InsertOn = (setup.options & kInsert) != 0;
  ClickOn = (setup.options & kClick) != 0;
  if ((setup.options & kAbandonTermKeys) != 0) AbandonKeys = setup.termKeys;
  const int width = setup.width > 80 ? 80 : setup.width;
  switch (setup.kind) {
    case 'B': {
      auto value = FromBytes<uint8_t>(setup.start);
      Edit(value, setup, width, machine, keys, input.Rest());
      break;
    }
    case 'I': {
      auto value = FromBytes<int16_t>(setup.start);
      Edit(value, setup, width, machine, keys, input.Rest());
      break;
    }
    case 'R': {
      auto value = FromBytes<double>(setup.start);
      Edit(value, setup, width, machine, keys, input.Rest());
      break;
    }
    default: {
      Str80 value = ToStr80(setup.start);
      for (char c : setup.start)
        if (static_cast<uint8_t>(c) != 255) MaskChars.Include(static_cast<uint8_t>(c));
      MaskChars.IncludeRange('0', '9');
      // A text longer than the field is shown whole, with the cell after it for the cursor.
      const int cells = value.length > width ? value.length + 1 : width;
      Edit(value, setup, cells, machine, keys, input.Rest());
      break;
    }
  }
  return 0;
}
