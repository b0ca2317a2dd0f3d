// Names in messages on standard error, quoted as coreutils' shell-escape style quotes them, so
// that a host name, a path or a setting's value never reaches the terminal with its control
// bytes raw and can be pasted back into a shell: `notes.txt` stays as it is, `a b` becomes
// 'a b', `it's` "it's", and a name holding ESC 'a'$'\033''b'.
#pragma once

#include <string>
#include <string_view>

#include "platform/pc/terminal_kind.h"

namespace pc {

// `name` quoted for a terminal whose character set is `charset`: in UTF-8 the printable
// characters of UTF-8 stay as they are; everything else that is not printable ASCII (control
// bytes, bytes that are not UTF-8, and in ASCII every byte from 0x80 up) is written as its
// escape in $'...', a byte at a time.
std::string ShellQuoted(std::string_view name, TerminalCharset charset);
// The same for the character set of this run's locale.
std::string ShellQuoted(std::string_view name);

}  // namespace pc
