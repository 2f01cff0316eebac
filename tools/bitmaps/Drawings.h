#pragma once
// The five bitmaps of the editor.
#include "Canvas.h"
#include "Layout.h"
#include "Palette.h"
#include "Text.h"

namespace bitmaps {

struct Fonts {
    const Font& regular;
    const Font& bold;
};

Color color(const palette::Rgb8& c, double alpha = 1.0);

// The panel under every control; fully opaque.
Canvas drawBackground(const Layout& layout, const Fonts& fonts);
// kKnobFrames frames of the knob's size stacked vertically, the pointer turning from
// kKnobFirstAngle to kKnobLastAngle.
Canvas drawKnobStrip(const Rect& frame);
// A row of LED segments, unlit or lit.
Canvas drawMeter(const Rect& size, bool lit);
// The screen the traces are drawn over.
Canvas drawTraceScreen(const Rect& size);

} // namespace bitmaps
