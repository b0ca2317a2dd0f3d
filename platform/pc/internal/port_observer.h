// Where a test sees the port writes (platform/testing/hooks.h): empty in a program.
#pragma once

#include <cstdint>
#include <functional>

namespace pc {

std::function<void(uint16_t port, uint8_t value)>& PortWriteObserver();

}  // namespace pc
