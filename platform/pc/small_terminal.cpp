/*
 * Keeps the state of a two-step exit: an offer, then a question once the way-out key is typed.
 * SmallTerminalTakesKey moves between the two, and the text to show follows from the same shared
 * record.
 */
#include "platform/pc/small_terminal.h"

namespace pc {
namespace {

struct WayOut {
  std::string offer;     // empty: no way out is offered
  std::string question;
  bool asking = false;
};

WayOut wayOut;

bool IsYes(const KeyEvent& key) { return key.scan == 0 && (key.ascii == 'Y' || key.ascii == 'y'); }

}  // namespace

void OfferWayOutOfSmallTerminal(std::string_view offer, std::string_view question) {
  wayOut.offer = offer;
  wayOut.question = question;
  wayOut.asking = false;
}

std::string_view SmallTerminalWayOut() { return wayOut.asking ? wayOut.question : wayOut.offer; }

bool SmallTerminalAsks() { return wayOut.asking; }

bool SmallTerminalTakesKey(const KeyEvent& key) {
  if (wayOut.offer.empty()) return false;
  if (!wayOut.asking) {
    if (key.ascii != kWayOutKey || key.scan != 0) return false;
    wayOut.asking = true;
    return true;
  }
  // Cleared before the answer is looked at: every key closes the question and is taken, whether it
  // means yes or no.
  wayOut.asking = false;
  if (IsYes(key)) EndProgram(0);
  return true;
}

void SmallTerminalPageFits() { wayOut.asking = false; }

void ResetSmallTerminal() { wayOut = WayOut{}; }

}  // namespace pc
