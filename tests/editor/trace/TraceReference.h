#pragma once
// A slow, plain model of what a trace shows: the last `width` pairs appended, newest at the right
// edge, each as a vertical bar between the rows of its two values over the screen.
#include "editor/controls/PellixPlot.h"
#include "platform/gui/Surface.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tracetest {

struct Pair {
    float min, max;
};

// What the trace keeps of a reading.
inline float onScreen(float v) {
    if (std::isnan(v))
        return 0.0f;
    return v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
}

// Zero on row height / 2; the rounding adds 0.5 in double and truncates toward zero.
inline int rowOf(CCoord height, float v) {
    const int h = height / 2;
    return h - static_cast<int>(std::trunc(static_cast<double>(static_cast<float>(h) * v) + 0.5));
}

inline Surface expectedTrace(const Surface& screen, const std::vector<Pair>& history) {
    Surface out = screen;
    const int width = screen.width();
    const int n = static_cast<int>(std::min<std::size_t>(history.size(), width));
    for (int k = 0; k < n; ++k) {
        const Pair& p = history[history.size() - 1 - static_cast<std::size_t>(k)];
        const int x = width - 1 - k;
        const int a = rowOf(screen.height(), onScreen(p.min));
        const int b = rowOf(screen.height(), onScreen(p.max));
        if (a == b)
            continue;
        for (int y = std::min(a, b); y <= std::max(a, b); ++y)
            out.setPixel(x, y, CPellixPlot::kTraceColor);
    }
    return out;
}

// An opaque screen where every pixel differs from its neighbours, so a shifted or stretched
// background shows.
inline Surface patternedScreen(CCoord w, CCoord h) {
    Surface s(w, h);
    for (CCoord y = 0; y < h; ++y)
        for (CCoord x = 0; x < w; ++x)
            s.setPixel(x, y,
                       CColor{static_cast<uint8_t>(x * 7 + y), static_cast<uint8_t>(y * 11 + 3),
                              static_cast<uint8_t>(60 + (x ^ y) % 64), 255});
    return s;
}

} // namespace tracetest
