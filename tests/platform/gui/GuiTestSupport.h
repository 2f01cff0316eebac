#pragma once
// Small helpers shared by the drawing tests.
#include "platform/gui/Surface.h"

#include <cstdint>
#include <random>

namespace guitest {

inline Surface randomSurface(CCoord w, CCoord h, std::mt19937& rng) {
    Surface s(w, h);
    std::uniform_int_distribution<int> byte(0, 255);
    for (std::size_t i = 0; i < s.byteSize(); ++i)
        s.data()[i] = static_cast<unsigned char>(byte(rng));
    return s;
}

// The smallest rect holding every pixel that differs from before; empty when none does.
inline CRect changedBounds(const Surface& before, const Surface& after) {
    CRect r;
    for (CCoord y = 0; y < after.height(); ++y)
        for (CCoord x = 0; x < after.width(); ++x)
            if (!(before.pixel(x, y) == after.pixel(x, y)))
                r.unite(CRect::fromSize(x, y, 1, 1));
    return r;
}

// The smallest rect holding every pixel with non-zero alpha.
inline CRect inkBounds(const Surface& s) {
    CRect r;
    for (CCoord y = 0; y < s.height(); ++y)
        for (CCoord x = 0; x < s.width(); ++x)
            if (s.pixel(x, y).alpha != 0)
                r.unite(CRect::fromSize(x, y, 1, 1));
    return r;
}

inline int countPixels(const Surface& s, CColor c) {
    int n = 0;
    for (CCoord y = 0; y < s.height(); ++y)
        for (CCoord x = 0; x < s.width(); ++x)
            n += s.pixel(x, y) == c ? 1 : 0;
    return n;
}

// s shifted by (dx, dy), transparent where nothing moved in.
inline Surface shifted(const Surface& s, CCoord dx, CCoord dy) {
    Surface out(s.width(), s.height());
    for (CCoord y = 0; y < s.height(); ++y)
        for (CCoord x = 0; x < s.width(); ++x)
            out.setPixel(x, y, s.pixel(x - dx, y - dy));
    return out;
}

} // namespace guitest

// For readable failures.
#include <ostream>
inline std::ostream& operator<<(std::ostream& os, const CColor& c) {
    return os << "(" << int{c.red} << "," << int{c.green} << "," << int{c.blue} << ","
              << int{c.alpha} << ")";
}
inline std::ostream& operator<<(std::ostream& os, const CRect& r) {
    return os << "[" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}
inline std::ostream& operator<<(std::ostream& os, const CPoint& p) {
    return os << "(" << p.x << "," << p.y << ")";
}
