// Writing bytes to the terminal whole, from the program and from signal handlers alike.
#pragma once

#include <cstddef>
#include <string_view>

namespace pc {

// Writes every byte to `fd`, going on after interruptions and short writes; false when the
// descriptor refuses them. Safe in a signal handler.
bool WriteAll(int fd, const char* bytes, std::size_t count);
inline bool WriteAll(int fd, std::string_view bytes) { return WriteAll(fd, bytes.data(), bytes.size()); }

}  // namespace pc
