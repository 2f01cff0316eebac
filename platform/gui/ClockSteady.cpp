// The clock where clock() measures processor time (Linux): a monotonic clock, counted from when
// the module or program was loaded, so the first reading is already the time since then.
#include "platform/gui/ClockNative.h"

#include <chrono>

namespace gui::detail {
namespace {

using std::chrono::steady_clock;

// At static initialisation, that is when the module is loaded, not at the first reading.
const steady_clock::time_point g_start = steady_clock::now();

} // namespace

uint32_t processTicks() {
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    const auto elapsed = duration_cast<milliseconds>(steady_clock::now() - g_start).count();
    return static_cast<uint32_t>(static_cast<uint64_t>(elapsed));
}

} // namespace gui::detail
