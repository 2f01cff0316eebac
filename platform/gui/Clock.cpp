#include "platform/gui/Clock.h"

#include "platform/gui/ClockNative.h"

#include <atomic>

namespace gui {
namespace {

// -1: no test clock. Atomic so a test thread may set it while another reads.
std::atomic<int64_t> testTicks{-1};

} // namespace

uint32_t getTicks() {
    const int64_t fixed = testTicks.load(std::memory_order_relaxed);
    if (fixed >= 0)
        return static_cast<uint32_t>(fixed);
    return detail::processTicks();
}

void setTestClock(std::optional<uint32_t> ticks) {
    testTicks.store(ticks ? static_cast<int64_t>(*ticks) : -1, std::memory_order_relaxed);
}

} // namespace gui
