/*
 * Turns shapes into pixels by measuring, at pixel centres, how much of a pixel a shape covers. The
 * fill and shadow methods differ mainly in the coverage function they give to cover, which walks
 * the clipped bounds and hands covered pixels to blend. Storage stays premultiplied so that blend
 * is a plain weighted sum; pixel divides the alpha out again, and compose and rgba8 read through
 * it, while paste copies stored values directly.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace bitmaps {

namespace {

double clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

// e0 and e1 must differ because their difference is the divisor, so both shadow methods need a
// nonzero blur.
double smoothstep(double e0, double e1, double x) {
    const double t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0 - 2.0 * t);
}

std::uint8_t toByte(double v) {
    return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0));
}

} // namespace

Color rgb(int r, int g, int b, double a) {
    return {r / 255.0, g / 255.0, b / 255.0, a};
}

Color mix(const Color& from, const Color& to, double t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
            from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
}

Color shade(const Color& c, double factor) {
    return {clamp01(c.r * factor), clamp01(c.g * factor), clamp01(c.b * factor), c.a};
}

Color withAlpha(const Color& c, double a) {
    return {c.r, c.g, c.b, a};
}

Paint solid(Color c) {
    return [c](double, double) { return c; };
}

Paint linear(double x0, double y0, Color c0, double x1, double y1, Color c1) {
    return linear(x0, y0, x1, y1, {c0, c1});
}

Paint linear(double x0, double y0, double x1, double y1, std::vector<Color> stops) {
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    // The floor keeps the division defined when both ends coincide; dx and dy are then 0, so t is
    // 0 and the first stop shows everywhere.
    const double length2 = std::max(dx * dx + dy * dy, 1e-12);
    return [=, stops = std::move(stops)](double x, double y) {
        const double t = clamp01(((x - x0) * dx + (y - y0) * dy) / length2);
        const double pos = t * static_cast<double>(stops.size() - 1);
        // Capping i leaves a right-hand neighbour at the far end: with three stops, t = 1 gives
        // pos 2 but i = 1, and mix returns the last stop. At t = 0.75, pos is 1.5, halfway between
        // the second and third.
        const auto i = std::min(static_cast<std::size_t>(pos), stops.size() - 2);
        return mix(stops[i], stops[i + 1], pos - static_cast<double>(i));
    };
}

Canvas::Canvas(int width, int height)
    : m_nWidth(width), m_nHeight(height),
      m_pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}

void Canvas::blend(int x, int y, const Color& c, double coverage) {
    // Pixels off the canvas are dropped here, which lets compose place a picture partly outside.
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
        return;
    const double a = clamp01(c.a * coverage);
    if (a <= 0.0)
        return;
    Pixel& p = m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_nWidth) +
                        static_cast<std::size_t>(x)];
    // Half-covering opaque black with white stores 0.5 per channel and alpha 1; over an empty
    // pixel it stores 0.5 and alpha 0.5, which pixel reads back as white.
    const double keep = 1.0 - a;
    p.r = c.r * a + p.r * keep;
    p.g = c.g * a + p.g * keep;
    p.b = c.b * a + p.b * keep;
    p.a = a + p.a * keep;
}

template <typename Coverage>
void Canvas::cover(const Bounds& bounds, const Coverage& coverage, const Paint& paint) {
    // The value is clamped while still a double, so huge bounds become canvas limits before the
    // int cast. Bounds 2.3 to 5.1 visit pixels 2 to 5, as the upper limit is exclusive.
    const auto first = [](double v, int limit) {
        return static_cast<int>(std::clamp(std::floor(v), 0.0, static_cast<double>(limit)));
    };
    const auto last = [](double v, int limit) {
        return static_cast<int>(std::clamp(std::ceil(v), 0.0, static_cast<double>(limit)));
    };
    const int y1 = last(bounds.y1, m_nHeight);
    const int x1 = last(bounds.x1, m_nWidth);
    for (int y = first(bounds.y0, m_nHeight); y < y1; ++y) {
        for (int x = first(bounds.x0, m_nWidth); x < x1; ++x) {
            const double px = x + 0.5;
            const double py = y + 0.5;
            const double k = coverage(px, py);
            if (k > 0.0)
                blend(x, y, paint(px, py), k);
        }
    }
}

void Canvas::fill(const Shape& shape, const Paint& paint) {
    // Coverage falls from 1 at half a pixel inside to 0 at half a pixel outside, so a distance of
    // -0.25 gives 0.75. Growing the bounds by 1 keeps that outer fringe.
    cover(
        shape.bounds().grown(1.0), [&](double x, double y) { return clamp01(0.5 - shape(x, y)); },
        paint);
}

void Canvas::shadow(const Shape& shape, Color c, double blur, double dx, double dy) {
    // Sampling at (x - dx, y - dy) moves the shape by (dx, dy), so the bounds must move with it.
    // They also grow by blur, the distance at which the shadow fades to 0.
    cover(
        shape.bounds().grown(blur + 1.0).moved(dx, dy),
        [&](double x, double y) { return 1.0 - smoothstep(-blur, blur, shape(x - dx, y - dy)); },
        solid(c));
}

void Canvas::innerShadow(const Shape& shape, Color c, double blur, double dx, double dy) {
    cover(
        shape.bounds().grown(1.0),
        [&](double x, double y) {
            // The unmoved shape masks the result, so bounds need no room for the blur. With dy = 2
            // the moved copy leaves the top edge uncovered, and the shadow is strongest there.
            const double inside = clamp01(0.5 - shape(x, y));
            return inside * smoothstep(-blur, blur, shape(x - dx, y - dy));
        },
        solid(c));
}

// Indexes without a range check, so callers must pass coordinates inside the canvas.
Color Canvas::pixel(int x, int y) const {
    const Pixel& p = m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_nWidth) +
                              static_cast<std::size_t>(x)];
    if (p.a <= 0.0)
        return {0, 0, 0, 0};
    return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

void Canvas::paste(const Canvas& other, int x, int y) {
    for (int row = 0; row < other.m_nHeight; ++row) {
        const int ty = y + row;
        if (ty < 0 || ty >= m_nHeight)
            continue;
        for (int col = 0; col < other.m_nWidth; ++col) {
            const int tx = x + col;
            if (tx < 0 || tx >= m_nWidth)
                continue;
            m_pixels[static_cast<std::size_t>(ty) * static_cast<std::size_t>(m_nWidth) +
                     static_cast<std::size_t>(tx)] =
                other.m_pixels[static_cast<std::size_t>(row) *
                                   static_cast<std::size_t>(other.m_nWidth) +
                               static_cast<std::size_t>(col)];
        }
    }
}

void Canvas::compose(const Canvas& other, int sx, int sy, int w, int h, int x, int y) {
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) {
            // The source is clipped here because pixel does not check its coordinates; blend clips
            // the target.
            if (sx + col < 0 || sy + row < 0 || sx + col >= other.m_nWidth ||
                sy + row >= other.m_nHeight)
                continue;
            blend(x + col, y + row, other.pixel(sx + col, sy + row), 1.0);
        }
    }
}

std::vector<std::uint8_t> Canvas::rgba8() const {
    std::vector<std::uint8_t> out;
    out.reserve(m_pixels.size() * 4);
    for (int y = 0; y < m_nHeight; ++y) {
        for (int x = 0; x < m_nWidth; ++x) {
            const Color c = pixel(x, y);
            out.push_back(toByte(c.r));
            out.push_back(toByte(c.g));
            out.push_back(toByte(c.b));
            out.push_back(toByte(c.a));
        }
    }
    return out;
}

} // namespace bitmaps
