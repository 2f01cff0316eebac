#pragma once
// A small anti-aliased RGBA canvas for drawing the editor's bitmaps at build time. Shapes are
// signed distance functions (negative inside, in pixels), so every edge gets its coverage from
// the distance at the pixel centre; paints give the colour at a point.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace bitmaps {

// Straight (not premultiplied) colour, each channel 0..1.
struct Color {
    double r = 0, g = 0, b = 0, a = 1;
};

// From 8-bit channels; alpha 0..1.
Color rgb(int r, int g, int b, double a = 1.0);
Color mix(const Color& from, const Color& to, double t);
// Scales the colour channels, keeping alpha: 1 + amount brightens, 1 - amount darkens.
Color shade(const Color& c, double factor);
Color withAlpha(const Color& c, double a);

// The box outside which a shape has nothing to draw; unbounded unless given.
struct Bounds {
    double x0 = -1e9, y0 = -1e9, x1 = 1e9, y1 = 1e9;
    Bounds grown(double by) const { return {x0 - by, y0 - by, x1 + by, y1 + by}; }
    Bounds moved(double dx, double dy) const { return {x0 + dx, y0 + dy, x1 + dx, y1 + dy}; }
};

// A signed distance with its bounds, which spare the canvas the pixels far from the shape.
class Shape {
public:
    template <typename Distance>
    Shape(Distance distance, Bounds bounds = {})
        : m_distance(std::move(distance)), m_bounds(bounds) {}

    double operator()(double x, double y) const { return m_distance(x, y); }
    const Bounds& bounds() const { return m_bounds; }

private:
    std::function<double(double, double)> m_distance;
    Bounds m_bounds;
};

using Paint = std::function<Color(double x, double y)>;

Paint solid(Color c);
// Linear gradient from c0 at (x0, y0) to c1 at (x1, y1), clamped beyond the ends.
Paint linear(double x0, double y0, Color c0, double x1, double y1, Color c1);
// The same with any number of evenly spaced stops (at least two).
Paint linear(double x0, double y0, double x1, double y1, std::vector<Color> stops);

class Canvas {
public:
    // Transparent black.
    Canvas(int width, int height);

    int width() const { return m_nWidth; }
    int height() const { return m_nHeight; }

    // Paints the inside of shape with the usual one-pixel anti-aliased edge.
    void fill(const Shape& shape, const Paint& paint);
    // A soft blurred copy of shape, moved by (dx, dy): drop shadows and glows.
    void shadow(const Shape& shape, Color c, double blur, double dx, double dy);
    // Darkens the inside of shape along the edges that face away from (dx, dy): a recess.
    void innerShadow(const Shape& shape, Color c, double blur, double dx, double dy);
    // Source-over with the colour's alpha times coverage.
    void blend(int x, int y, const Color& c, double coverage);

    Color pixel(int x, int y) const;
    // Copies other over this canvas at (x, y), replacing what was there.
    void paste(const Canvas& other, int x, int y);
    // Source-over of the w by h part of other at (sx, sy) onto this canvas at (x, y).
    void compose(const Canvas& other, int sx, int sy, int w, int h, int x, int y);
    // Row-major straight RGBA bytes.
    std::vector<std::uint8_t> rgba8() const;

private:
    // Premultiplied.
    struct Pixel {
        double r = 0, g = 0, b = 0, a = 0;
    };
    template <typename Coverage>
    void cover(const Bounds& bounds, const Coverage& coverage, const Paint& paint);

    int m_nWidth;
    int m_nHeight;
    std::vector<Pixel> m_pixels;
};

} // namespace bitmaps
