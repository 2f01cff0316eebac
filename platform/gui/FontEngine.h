#pragma once
// Text rasterisation with FreeType and the face embedded in the library. One FreeType library and
// face serve the whole process; glyphs are cached per size and style. Calls are serialised, so
// any thread may draw text, though the editor only does so on its UI thread.
#include "platform/gui/GuiTypes.h"
#include "platform/gui/Surface.h"

#include <string_view>

namespace gui {

// Pixel sizes are clamped to this range.
inline constexpr int kMinFontPixels = 1;
inline constexpr int kMaxFontPixels = 256;

struct FontMetrics {
    int ascent = 0;  // above the baseline
    int descent = 0; // below the baseline
};

FontMetrics fontMetrics(int pixelSize, int style = 0);

// Advance width of the UTF-8 text in pixels.
int textWidth(std::string_view utf8, int pixelSize, int style = 0);

// Draws the text with its baseline starting at origin (surface pixels), each glyph's coverage
// blended in colour, touching only pixels inside clip.
void drawText(Surface& surface, std::string_view utf8, CPoint origin, int pixelSize, int style,
              CColor colour, const CRect& clip);

} // namespace gui
