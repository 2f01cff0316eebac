#pragma once
// Samples too small to matter, taken as silence before they reach an analysis: windows,
// transforms and differences would carry them on into the subnormal range, where every operation
// on them takes the processor's slow path, and the delayed signal would hand them on to the host.
#include <cmath>

namespace standardLib {

// 300 dB below full scale: far under the noise floor of any converter or format.
constexpr float kNegligibleSample = 1e-15f;

// A sample smaller in magnitude than kNegligibleSample becomes 0; NaN and infinities stay as
// they are. flushNegligible does so for every sample of x[0..n).
inline float flushedNegligible(float v) {
    return std::fabs(v) < kNegligibleSample ? 0.0f : v;
}
inline void flushNegligible(float* x, int n) {
    for (int i = 0; i < n; ++i)
        x[i] = flushedNegligible(x[i]);
}

} // namespace standardLib
