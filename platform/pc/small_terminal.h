// The notice that a terminal smaller than 80 x 25 shows in place of the page, and the one way
// out it can offer. While the notice shows, the program's keys wait (keyboard.h); a program
// that would otherwise have no way to end names a way out: Ctrl+Q asks a question on the
// notice line, and Y to it ends the program.
#pragma once

#include <string>
#include <string_view>

#include "platform/pc/keys.h"
#include "platform/pc/machine.h"

namespace pc {

// The line shown instead of the page while the terminal is smaller than 80 x 25.
constexpr const char* kTerminalTooSmallNotice = "Please enlarge the terminal to 80 x 25 (now %d x %d)";

// The key of the way out: Ctrl+Q.
inline constexpr uint8_t kWayOutKey = key::kCtrlQ;

// The way out that the notice offers: `offer` follows the size on the notice line (it names
// Ctrl+Q); after Ctrl+Q, `question` stands alone on the line instead. Without an offer Ctrl+Q is a key
// like any other and the notice only asks for a larger terminal. Installing a machine takes
// the offer back.
void OfferWayOutOfSmallTerminal(std::string_view offer, std::string_view question);

// What the notice says besides the size it asks for: the offer, the question while it is
// asked, or nothing.
std::string_view SmallTerminalWayOut();

// Whether the notice is asking its question.
bool SmallTerminalAsks();

// A key typed while the page does not fit. True when the notice took it: Ctrl+Q asks the
// question; while it is asked, Y ends the program (status 0) and any other key answers no.
// Keys that the notice does not take wait for the program.
bool SmallTerminalTakesKey(const KeyEvent& key);

// The page fits again: a later notice starts without the question.
void SmallTerminalPageFits();

// Power-on state: no offer, no question.
void ResetSmallTerminal();

}  // namespace pc
