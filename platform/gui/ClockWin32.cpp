// The clock on Windows: the C runtime's clock(), which there counts wall time since the process
// started (not processor time, as elsewhere).
#include "platform/gui/ClockNative.h"

#include <ctime>

namespace gui::detail {

uint32_t processTicks() {
    const std::clock_t now = std::clock();
    // CLOCKS_PER_SEC is 1000 in MSVCRT and the UCRT; the general form keeps another runtime right.
    if constexpr (CLOCKS_PER_SEC == 1000)
        return static_cast<uint32_t>(now);
    else
        return static_cast<uint32_t>(static_cast<int64_t>(now) * 1000 / CLOCKS_PER_SEC);
}

} // namespace gui::detail
