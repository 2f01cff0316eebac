// The machined knob: a dark knurled skirt, a spun cap and a light pointer line. The light stays
// where it is while the knob turns, so only the knurl and the pointer move from frame to frame.
#include "Drawings.h"
#include "Shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bitmaps {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kKnurlRidges = 36;

Canvas drawKnob(int w, int h, double degrees) {
    Canvas c(w, h);
    const double cx = w / 2.0;
    const double cy = h / 2.0;
    const double skirt = std::min(w, h) / 2.0 - 4.0;
    const double cap = skirt - 5.0;
    const double turn = degrees * kPi / 180.0;

    c.shadow(circle(cx, cy, skirt - 0.5), rgb(0, 0, 0, 0.62), 3.5, 0.0, 2.5);
    c.fill(circle(cx, cy, skirt),
           linear(cx, cy - skirt, rgb(104, 107, 113), cx, cy + skirt, rgb(22, 23, 26)));
    // Knurl ridges, lit from above: they turn with the knob.
    c.fill(ring(cx, cy, cap + 1.2, skirt - 0.4), [=](double x, double y) {
        const double phi = std::atan2(y - cy, x - cx);
        const double ridge = 0.5 + 0.5 * std::cos(kKnurlRidges * (phi - turn));
        const double light = 0.5 - 0.5 * std::sin(phi); // 1 at the top
        return rgb(220, 224, 230, (0.06 + 0.22 * light) * ridge);
    });
    c.fill(ring(cx, cy, cap, cap + 1.3), solid(rgb(10, 10, 12, 0.85)));

    // Spun cap: conic highlights fixed to the light, fine concentric turning marks.
    c.fill(circle(cx, cy, cap), [=](double x, double y) {
        const double dx = x - cx;
        const double dy = y - cy;
        const double phi = std::atan2(dy, dx);
        const double r = std::hypot(dx, dy);
        const double sheen = std::pow(std::abs(std::cos(phi + kPi / 3.0)), 6.0);
        const double dome = 1.0 - (dy / cap) * 0.35;
        const double turning = 0.012 * std::sin(r * 3.1);
        const double v = (0.205 + 0.16 * sheen + turning) * dome;
        return Color{v, v * 1.01, v * 1.045, 1.0};
    });
    // Chamfer: bright on top, dark underneath.
    c.fill(ring(cx, cy, cap - 1.1, cap),
           linear(cx, cy - cap, rgb(190, 194, 200, 0.75), cx, cy + cap, rgb(0, 0, 0, 0.55)));

    const Direction d = knobDirection(degrees);
    const double inner = 5.0;
    const double outer = cap - 2.5;
    c.fill(segment(cx + d.x * inner, cy + d.y * inner + 0.9, cx + d.x * outer,
                   cy + d.y * outer + 0.9, 1.5),
           solid(rgb(0, 0, 0, 0.5)));
    c.fill(segment(cx + d.x * inner, cy + d.y * inner, cx + d.x * outer, cy + d.y * outer, 1.25),
           solid(color(palette::kPointer)));
    return c;
}

} // namespace

Canvas drawKnobStrip(const Rect& frame) {
    Canvas strip(frame.w, frame.h * kKnobFrames);
    for (int i = 0; i < kKnobFrames; ++i) {
        const double t = static_cast<double>(i) / (kKnobFrames - 1);
        const double degrees = kKnobFirstAngle + (kKnobLastAngle - kKnobFirstAngle) * t;
        strip.paste(drawKnob(frame.w, frame.h, degrees), 0, i * frame.h);
    }
    return strip;
}

} // namespace bitmaps
