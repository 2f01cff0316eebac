#include "platform/gui/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>

namespace {

using std::chrono::steady_clock;

// Taken when the test program is loaded, as the toolkit takes its own start.
const steady_clock::time_point g_loaded = steady_clock::now();

int64_t msSinceLoad() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(steady_clock::now() - g_loaded)
        .count();
}

// The real clock counts wall time from load: not from its first reading (which would give about
// 0 here) and not processor time (which a sleep does not advance).
TEST(Clock, RealClockCountsWallTimeSinceLoad) {
    gui::setTestClock(1234);
    EXPECT_EQ(gui::getTicks(), 1234u);
    gui::setTestClock(std::nullopt);

    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    const int64_t before = msSinceLoad();
    const int64_t ticks = gui::getTicks();
    const int64_t after = msSinceLoad();
    // Slack for the two starts, taken at different moments of static initialisation.
    EXPECT_GE(ticks, before - 50);
    EXPECT_LE(ticks, after + 50);
}

} // namespace
