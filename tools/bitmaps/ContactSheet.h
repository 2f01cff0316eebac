#pragma once
// A picture for people: the editor as it would look with its controls over the background, and
// beside it every bitmap on its own.
#include "Drawings.h"

namespace bitmaps {

struct Bitmaps {
    const Canvas& background;
    const Canvas& knob;
    const Canvas& meterOff;
    const Canvas& meterOn;
    const Canvas& trace;
};

Canvas contactSheet(const Layout& layout, const Fonts& fonts, const Bitmaps& bitmaps);

} // namespace bitmaps
