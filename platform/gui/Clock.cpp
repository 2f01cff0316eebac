#include "platform/gui/Clock.h"

#include <atomic>
#include <chrono>

namespace gui {
namespace {

// -1: no test clock. Atomic so a test thread may set it while another reads.
std::atomic<int64_t> testTicks{-1};

} // namespace

uint32_t getTicks() {
    const int64_t fixed = testTicks.load(std::memory_order_relaxed);
    if (fixed >= 0)
        return static_cast<uint32_t>(fixed);
    using namespace std::chrono;
    static const steady_clock::time_point start = steady_clock::now();
    const auto elapsed = duration_cast<milliseconds>(steady_clock::now() - start).count();
    return static_cast<uint32_t>(static_cast<uint64_t>(elapsed));
}

void setTestClock(std::optional<uint32_t> ticks) {
    testTicks.store(ticks ? static_cast<int64_t>(*ticks) : -1, std::memory_order_relaxed);
}

} // namespace gui
