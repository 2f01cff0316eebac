/*
 * Builds shapes as functions that give the signed distance from a point to an outline, negative
 * inside and positive outside, each paired with bounds. The combining functions take shapes by
 * value, move them into a new function and derive new bounds, so a result owns its parts and
 * shapes can be nested freely. The noise and knob helpers are pure functions of their arguments,
 * and nothing here keeps state between calls.
 */
#include "Shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace bitmaps {

// The box is shrunk by the radius to a core, and the radius is taken off the distance to that
// core. For a box from 0 to 10 with radius 2, hx is 3: the point (10, 5) gives 2 - 2 = 0, on the
// edge, and the centre gives -3 - 2 = -5. The radius should not exceed half the shorter side, or
// the core turns negative.
Shape roundedRect(double x0, double y0, double x1, double y1, double radius) {
    const double cx = (x0 + x1) / 2;
    const double cy = (y0 + y1) / 2;
    const double hx = (x1 - x0) / 2 - radius;
    const double hy = (y1 - y0) / 2 - radius;
    return {[=](double x, double y) {
                const double qx = std::abs(x - cx) - hx;
                const double qy = std::abs(y - cy) - hy;
                const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
                return outside + std::min(std::max(qx, qy), 0.0) - radius;
            },
            Bounds{x0, y0, x1, y1}};
}

Shape circle(double cx, double cy, double radius) {
    return {[=](double x, double y) { return std::hypot(x - cx, y - cy) - radius; },
            Bounds{cx - radius, cy - radius, cx + radius, cy + radius}};
}

// Distance is measured from the circle midway between the radii: with 4 and 6, a point at radius
// 4.5 gives 0.5 - 1 = -0.5, inside the band.
Shape ring(double cx, double cy, double inner, double outer) {
    const double middle = (inner + outer) / 2;
    const double half = (outer - inner) / 2;
    return {
        [=](double x, double y) { return std::abs(std::hypot(x - cx, y - cy) - middle) - half; },
        Bounds{cx - outer, cy - outer, cx + outer, cy + outer}};
}

Shape segment(double ax, double ay, double bx, double by, double halfWidth) {
    const double dx = bx - ax;
    const double dy = by - ay;
    // The floor keeps the division finite when both ends coincide; the stroke then becomes a round
    // dot.
    const double length2 = std::max(dx * dx + dy * dy, 1e-12);
    return {[=](double x, double y) {
                // Clamping t to the ends of the line is what makes the caps round.
                const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / length2, 0.0, 1.0);
                return std::hypot(x - (ax + t * dx), y - (ay + t * dy)) - halfWidth;
            },
            Bounds{std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)}.grown(
                halfWidth)};
}

Shape intersect(Shape a, Shape b) {
    const Bounds& p = a.bounds();
    const Bounds& q = b.bounds();
    // Must be worked out before a and b are moved from below. Shapes that do not overlap give
    // bounds with x0 above x1 or y0 above y1.
    const Bounds both{std::max(p.x0, q.x0), std::max(p.y0, q.y0), std::min(p.x1, q.x1),
                      std::min(p.y1, q.y1)};
    return {[a = std::move(a), b = std::move(b)](double x, double y) {
                return std::max(a(x, y), b(x, y));
            },
            both};
}

Shape subtract(Shape a, Shape b) {
    const Bounds bounds = a.bounds();
    return {[a = std::move(a), b = std::move(b)](double x, double y) {
                // Negating b swaps its inside and outside. Cutting away never enlarges a, so a's
                // bounds still hold.
                return std::max(a(x, y), -b(x, y));
            },
            bounds};
}

Shape inflate(Shape s, double amount) {
    const Bounds bounds = s.bounds().grown(amount);
    return {[s = std::move(s), amount](double x, double y) { return s(x, y) - amount; }, bounds};
}

Shape moved(Shape s, double dx, double dy) {
    const Bounds bounds = s.bounds().moved(dx, dy);
    // Moving the shape by dx means asking the original about the point shifted back by dx.
    return {[s = std::move(s), dx, dy](double x, double y) { return s(x - dx, y - dy); }, bounds};
}

double hashNoise(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    // A few rounds of integer mixing: no library generator, so every platform agrees.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8da6b343u ^
                      static_cast<std::uint32_t>(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    // The top 24 bits over 2^24 give at most 1 - 2^-24, so 1 is never reached.
    return static_cast<double>(h >> 8) / static_cast<double>(1u << 24);
}

double rowNoise(double x, std::int32_t row, double period, std::uint32_t seed) {
    const double u = x / period;
    // Floor, not truncation, keeps t in range left of zero: u = -0.5 gives cell -1 and t = 0.5.
    const double cell = std::floor(u);
    const double t = u - cell;
    const auto i = static_cast<std::int32_t>(cell);
    const double a = hashNoise(i, row, seed);
    const double b = hashNoise(i + 1, row, seed);
    // The weight has zero slope at both ends, so neighbouring cells join without a kink; t = 0.25
    // weighs b by about 0.156.
    return a + (b - a) * t * t * (3.0 - 2.0 * t);
}

Direction knobDirection(double degrees) {
    const double r = degrees * std::numbers::pi / 180.0;
    // Rows grow downwards, so up is negative y: 90 degrees gives (1, 0).
    return {std::sin(r), -std::cos(r)};
}

} // namespace bitmaps
