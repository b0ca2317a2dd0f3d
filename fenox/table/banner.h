// FENOX's fixed screens: the banner with its help pages, totals and path, and the one-line
// form of an entry that the loop and every listing print.
#pragma once

// The entry line without a line end: index, drive, Name12, date, size or <Dir>, mark, ':'.
void ShowEntry(int index);
// The title and rights notice, with `help` the page of `prefix` (' ' main, '-' minus, '+'
// plus, '~' rights, '=' settings), the totals line and the path line. Goes to the printer too
// when '@' was typed for this command.
void Banner(char prefix, bool help);
