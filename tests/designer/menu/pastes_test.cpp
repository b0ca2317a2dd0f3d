// A text pasted into Loxtrim's terminal is no typing. Where Loxtrim reads a single key (the
// menu, a yes/no question, a pick list, the canvas) a paste changes nothing, whether it came
// before Loxtrim asked or while it waited; a field takes the paste's text as one piece, without
// its line ends, and stays open for the user's own Enter.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "designer/common/designer_state.h"
#include "designer/design/design_table.h"
#include "platform/testing/scripted_disk.h"
#include "tests/designer/screen_file_fixtures.h"
#include "tests/loxtrim_test_support.h"

namespace {

using namespace loxtrim_test;

enum class When { kBefore, kWhileWaiting };

struct LoxtrimPasteCase {
  const char* prompt;
  std::string before;  // typed up to the prompt
  std::string pasted;  // pasted at it
  std::string after;   // typed after the paste
  std::string typed;   // what the user types in place of the paste for the same result
};

void PrintTo(const LoxtrimPasteCase& c, std::ostream* out) { *out << c.prompt; }

// What the user sees and what the design holds once Loxtrim waits for a key the test did not
// type.
struct Outcome {
  std::array<uint8_t, pc::kPageBytes> page{};
  int cursorColumn = 0, cursorRow = 0;
  std::vector<pc::ToneEvent> tones;
  std::size_t programsStarted = 0;
  int entries = 0;
  bool loaded = false;
  int background = 0;
  bool operator==(const Outcome& other) const {
    auto sameTones = [](const std::vector<pc::ToneEvent>& a, const std::vector<pc::ToneEvent>& b) {
      if (a.size() != b.size()) return false;
      for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].hertz != b[i].hertz || a[i].milliseconds != b[i].milliseconds) return false;
      return true;
    };
    return page == other.page && cursorColumn == other.cursorColumn && cursorRow == other.cursorRow &&
           sameTones(tones, other.tones) && programsStarted == other.programsStarted &&
           entries == other.entries && loaded == other.loaded && background == other.background;
  }
};

// Loxtrim over a disk with SCREEN.DAT (2 objects) and ORDERS.DAT (4), on a machine whose waits
// for a key are real waits, so that a paste can come while it waits.
struct PastedLoxtrim : Designer {
  pc::ScriptedDisk disk;
  PastedLoxtrim() : Designer(pc::ScriptedOptions{.nanosecondsPerClockLook = 1000}) {
    disk.StartDos();
    disk.MakeFile("SCREEN.DAT", ScreenFileWithObjects(2));
    disk.MakeFile("ORDERS.DAT", ScreenFileWithObjects(4));
  }
  Outcome RunUntilWaiting() {
    RunLoxtrim();
    Outcome outcome;
    const pc::ScreenState screen = pc::CurrentScreen();
    std::copy(screen.page, screen.page + pc::kPageBytes, outcome.page.begin());
    outcome.cursorColumn = screen.cursorColumn;
    outcome.cursorRow = screen.cursorRow;
    outcome.tones = machine.tones;
    outcome.programsStarted = machine.programStarts.size();
    outcome.entries = EntryCount;
    outcome.loaded = FileLoaded;
    outcome.background = Background;
    return outcome;
  }
};

class LoxtrimPasteTest : public ::testing::TestWithParam<LoxtrimPasteCase> {};

TEST_P(LoxtrimPasteTest, APasteIsNoKeyAndAFieldTakesItsText) {
  const LoxtrimPasteCase& c = GetParam();
  Outcome expected;
  {
    PastedLoxtrim typed;
    TypeKeys(typed.machine, c.before + c.typed + c.after);
    expected = typed.RunUntilWaiting();
  }
  for (When when : {When::kBefore, When::kWhileWaiting}) {
    PastedLoxtrim pasted;
    TypeKeys(pasted.machine, c.before);
    if (when == When::kBefore) {
      pasted.machine.Paste(c.pasted);
      TypeKeys(pasted.machine, c.after);
    } else {
      pasted.machine.PasteWhenAsked(c.pasted);
      TypeKeysWhenAsked(pasted.machine, c.after);
    }
    EXPECT_TRUE(pasted.RunUntilWaiting() == expected)
        << c.prompt << (when == When::kBefore ? ", pasted before Loxtrim asks" : ", pasted while Loxtrim waits");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Prompts, LoxtrimPasteTest,
    ::testing::Values(
        // Q ends Loxtrim, 8 and E start programs, 1 loads: none of it from a paste.
        LoxtrimPasteCase{"the menu", "", "81EQ", "9", ""},
        // 5 asks whether to clear the loaded design.
        LoxtrimPasteCase{"a yes/no question", "1\r" + kF10 + "5", "y", "n", ""},
        // The load field: the paste in place of the offered name, its line end dropped.
        LoxtrimPasteCase{"a field", "1", "ORDERS.DAT\r\n", "\r" + kF10, Retyped("ORDERS.DAT")},
        // The screen window's background list after its four corners.
        LoxtrimPasteCase{"a pick list", "3\r\r\r\r", "\r", kDown + "\r" + kF10, ""},
        // Ctrl+D and Ctrl+X move the canvas's cursor when typed.
        LoxtrimPasteCase{"the canvas", "3\r\r\r\r\r", "\x04\x04\x18", "", ""}));

}  // namespace
