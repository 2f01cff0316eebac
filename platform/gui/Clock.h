#pragma once
// The toolkit's millisecond clock: tooltips and meters time themselves with it, and tests stop
// it at a value of their choosing.
#include <cstdint>
#include <optional>

namespace gui {

// Milliseconds since the process started: the C runtime's clock() on Windows; on Linux, whose
// clock() counts processor time, a monotonic clock counted from when the module or program was
// loaded. The test clock instead while one is set. Wraps after about 49 days; compare readings
// as unsigned differences.
uint32_t getTicks();

// Every later getTicks() answers this value until the clock is set again; nullopt restores the
// real clock.
void setTestClock(std::optional<uint32_t> ticks);

} // namespace gui
