#pragma once
// Signed distances of the shapes the bitmaps are made of, and the deterministic noise that gives
// the panel its brushed grain.
#include "Canvas.h"

#include <cstdint>

namespace bitmaps {

// Pixel-edge coordinates: a rectangle from (x0, y0) to (x1, y1) covers whole pixels when both
// lie on integers.
Shape roundedRect(double x0, double y0, double x1, double y1, double radius);
Shape circle(double cx, double cy, double radius);
// The band between two radii.
Shape ring(double cx, double cy, double inner, double outer);
// A stroke with round ends.
Shape segment(double ax, double ay, double bx, double by, double halfWidth);
Shape intersect(Shape a, Shape b);
Shape subtract(Shape a, Shape b);
// Grows the shape by amount pixels (shrinks it when negative).
Shape inflate(Shape s, double amount);
Shape moved(Shape s, double dx, double dy);

// Uniform in [0, 1), the same for the same arguments on every run.
double hashNoise(std::int32_t x, std::int32_t y, std::uint32_t seed);
// Smooth value noise along x, one random value every period pixels, per row.
double rowNoise(double x, std::int32_t row, double period, std::uint32_t seed);

// Unit vector of a knob angle in degrees: 0 points up, positive turns clockwise.
struct Direction {
    double x;
    double y;
};
Direction knobDirection(double degrees);

} // namespace bitmaps
