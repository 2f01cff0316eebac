/*
 * Implements the pixel buffer and its blending. Access by coordinate goes through contains(), and
 * the fills first cut their rectangle to the surface, so coordinates outside it never index
 * bytes_. resize() sets the dimensions and the buffer length together.
 */
#include "platform/gui/Surface.h"

namespace {

unsigned divRound(unsigned num, unsigned den) {
    return (num + den / 2) / den;
}

CRect onSurface(CRect r, const Surface& s) {
    return r.bound(s.bounds());
}

} // namespace

CColor blendColor(CColor dst, CColor src) {
    const unsigned sa = src.alpha;
    if (sa == 0)
        return dst;
    if (sa == 255)
        return src;
    // Everything in units of 1/65025 so the only rounding is the final division.
    const unsigned dw = dst.alpha * (255u - sa);
    const unsigned sw = sa * 255u;
    // Above 0 because sa is, so mix() never divides by 0. Example, red 255 at alpha 128 over
    // opaque black: dw = 255 * 127 = 32385, sw = 32640, outA = 65025, giving red 128 and alpha
    // 255.
    const unsigned outA = sw + dw;
    auto mix = [&](unsigned s, unsigned d) {
        return static_cast<uint8_t>(divRound(s * sw + d * dw, outA));
    };
    return {mix(src.red, dst.red), mix(src.green, dst.green), mix(src.blue, dst.blue),
            static_cast<uint8_t>(divRound(outA, 255u))};
}

Surface::Surface(CCoord width, CCoord height, CColor fill) {
    resize(width, height);
    // The parameter fill hides the method, hence this->.
    this->fill(bounds(), fill);
}

CColor Surface::pixel(CCoord x, CCoord y) const {
    if (!contains(x, y))
        return kTransparentCColor;
    const unsigned char* p = &bytes_[index(x, y)];
    return {p[0], p[1], p[2], p[3]};
}

void Surface::setPixel(CCoord x, CCoord y, CColor c) {
    if (!contains(x, y))
        return;
    unsigned char* p = &bytes_[index(x, y)];
    p[0] = c.red;
    p[1] = c.green;
    p[2] = c.blue;
    p[3] = c.alpha;
}

void Surface::blendPixel(CCoord x, CCoord y, CColor c) {
    if (contains(x, y))
        setPixel(x, y, blendColor(pixel(x, y), c));
}

void Surface::fill(const CRect& r, CColor c) {
    const CRect a = onSurface(r, *this);
    for (CCoord y = a.top; y < a.bottom; ++y)
        for (CCoord x = a.left; x < a.right; ++x)
            setPixel(x, y, c);
}

void Surface::blendFill(const CRect& r, CColor c) {
    // At full alpha blending equals setting, so the old pixels need not be read.
    if (c.alpha == 255) {
        fill(r, c);
        return;
    }
    const CRect a = onSurface(r, *this);
    for (CCoord y = a.top; y < a.bottom; ++y)
        for (CCoord x = a.left; x < a.right; ++x)
            blendPixel(x, y, c);
}

void Surface::resize(CCoord width, CCoord height) {
    // One side of 0 or less empties both: 10 by -1 becomes 0 by 0, and contains() then refuses
    // every point.
    width_ = width > 0 && height > 0 ? width : 0;
    height_ = width > 0 && height > 0 ? height : 0;
    bytes_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
}
