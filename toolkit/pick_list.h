// The pick list: one item chosen from a vertical list in a toolkit window.
#pragma once

#include <cstdint>
#include <string_view>

#include "toolkit/char_set.h"

// Opens window `winNum`, shows `count` items of `items` (each one followed by a backslash,
// padded by the caller to the interior's width) unless the window draws screen objects of its
// own, and lets Up and Down move the bar (no wrap-around). Returns the item number after
// Enter, 0 after Esc, or the scan code of an extended key in `exitKeys`. The window is closed
// again before it returns. Rows and columns beyond the interior are neither drawn nor chosen.
uint8_t PickList(uint8_t winNum, std::string_view items, uint8_t count, uint8_t normalAttr,
                 uint8_t highlightAttr, const CharSet& exitKeys);
