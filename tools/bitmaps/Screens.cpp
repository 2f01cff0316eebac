// The meter's LED rows and the traces' screen.
#include "Drawings.h"
#include "Shapes.h"

#include <cmath>

namespace bitmaps {

namespace {

// The ratio of gap to LED is fixed here in pixels, while the LED width is worked out from the
// meter's size.
constexpr int kLeds = 16;
constexpr int kLedGap = 2;

} // namespace

Canvas drawMeter(const Rect& size, bool lit) {
    Canvas c(size.w, size.h);
    // Square and opaque: the panel's bezel gives it its rounded frame.
    c.fill(roundedRect(0, 0, size.w, size.h, 0.0), solid(rgb(11, 11, 13)));
    // One pixel stays free at each side and fifteen gaps lie between sixteen LEDs, so a width of
    // 194 gives (194 - 2 - 30) / 16 = 10.125 pixels each. Fractional widths are kept, so the row
    // always spans the size given.
    const double ledWidth = (size.w - 2.0 - (kLeds - 1) * kLedGap) / kLeds;
    const double top = 2.0;
    const double bottom = size.h - 2.0;
    // The gradient runs across the whole meter and is only sampled, not painted. Its first two
    // stops are equal, which holds the low end at plain green.
    const Paint hue =
        linear(0, 0, size.w, 0,
               {color(palette::kLedGreen), color(palette::kLedGreen), color(palette::kLedLime),
                color(palette::kLedAmber), color(palette::kLedRed)});
    for (int i = 0; i < kLeds; ++i) {
        const double x0 = 1.0 + i * (ledWidth + kLedGap);
        const double x1 = x0 + ledWidth;
        // Sampling at the LED's centre gives each one a single hue; the paints below then vary
        // only from top to bottom.
        const Color base = hue((x0 + x1) / 2, 0);
        const Shape led = roundedRect(x0, top, x1, bottom, 1.0);
        // Both states use the same LED shape, so the two pictures line up. The glow goes on before
        // the body, which then covers its middle.
        if (lit) {
            c.shadow(led, withAlpha(base, 0.45), 1.4, 0, 0);
            c.fill(led, linear(0, top, 0, bottom, {shade(base, 1.35), base, shade(base, 0.78)}));
            c.fill(roundedRect(x0 + 0.8, top + 0.6, x1 - 0.8, top + 2.4, 0.8),
                   solid(rgb(255, 255, 255, 0.32)));
        } else {
            c.fill(led, linear(0, top, shade(base, 0.2), 0, bottom, shade(base, 0.12)));
            c.fill(roundedRect(x0 + 0.8, top + 0.6, x1 - 0.8, top + 2.0, 0.8),
                   solid(rgb(255, 255, 255, 0.06)));
        }
    }
    return c;
}

Canvas drawTraceScreen(const Rect& size) {
    Canvas c(size.w, size.h);
    const double w = size.w;
    const double h = size.h;
    c.fill(roundedRect(0, 0, w, h, 0.0),
           linear(0, 0, color(palette::kScreenTop), 0, h, color(palette::kScreenBottom)));
    // A faint glow in the middle of the glass.
    c.fill(roundedRect(0, 0, w, h, 0.0), [=](double x, double y) {
        // Offsets are scaled to reach 1 at the edges. Alpha is 0.07 in the centre and 0.021 at the
        // middle of an edge; in a corner the term is 1 - 1.4, which the max holds at zero.
        const double dx = (x - w / 2) / (w / 2);
        const double dy = (y - h / 2) / (h / 2);
        return rgb(60, 110, 110, 0.07 * std::max(0.0, 1.0 - (dx * dx + dy * dy) * 0.7));
    });
    // Dotted divisions; the centre row is where a trace's zero lies.
    const int columns = 8;
    const int rows = 4;
    const Color grid = color(palette::kGrid);
    for (int i = 1; i < columns; ++i) {
        const int x = static_cast<int>(std::lround(w * i / columns));
        for (int y = 1; y < size.h; y += 2)
            c.blend(x, y, grid, 1.0);
    }
    const int centre = size.h / 2;
    for (int j = 1; j < rows; ++j) {
        const int y = static_cast<int>(std::lround(h * j / rows));
        // The solid centre line replaces the dots here: with a height of 100, j = 2 gives row 50,
        // which is also the centre.
        if (y == centre)
            continue;
        for (int x = 1; x < size.w; x += 2)
            c.blend(x, y, grid, 1.0);
    }
    for (int x = 0; x < size.w; ++x)
        c.blend(x, centre, color(palette::kCentreLine), 1.0);
    // Drawn last, so the shade at the rim darkens the grid as well as the glass.
    c.innerShadow(roundedRect(0, 0, w, h, 0.0), rgb(0, 0, 0, 0.7), 3.0, 0, 2.0);
    return c;
}

} // namespace bitmaps
