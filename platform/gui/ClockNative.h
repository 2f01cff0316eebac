#pragma once
// The real reading behind gui::getTicks. One definition per platform: ClockSteady.cpp or
// ClockWin32.cpp.
#include <cstdint>

namespace gui::detail {

// Milliseconds since the process (or, where no such clock exists, the toolkit) started.
uint32_t processTicks();

} // namespace gui::detail
