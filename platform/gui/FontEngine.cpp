/*
 * Turns UTF-8 text into widths and blended pixels through one FreeType face shared by the whole
 * process. The public functions lock the engine's mutex, clamp the size and fetch the glyph set
 * for that size and style; layout then walks the code points, and each glyph is rasterised on
 * first use and kept. Measuring and drawing share layout, so their advances agree. Positions stay
 * in 26.6 fixed point, 64 units to a pixel, until they are rounded for output. The engine's own
 * methods do not lock, so the caller must hold the mutex.
 */
#include "platform/gui/FontEngine.h"

#include "platform/gui/Font.h"
#include "platform/gui/Utf8.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace gui::detail {
extern const unsigned char kEmbeddedFont[];
extern const std::size_t kEmbeddedFontSize;
} // namespace gui::detail

namespace gui {

namespace {

struct Glyph {
    FT_UInt index = 0;
    int left = 0; // bitmap position relative to the pen on the baseline
    int top = 0;
    int width = 0;
    int rows = 0;
    FT_Pos advance = 0; // 26.6
    std::vector<uint8_t> coverage;
};

struct GlyphSet {
    FontMetrics metrics;
    int underlinePosition = 0; // below the baseline
    int underlineThickness = 1;
    std::unordered_map<char32_t, Glyph> glyphs;
};

int clampSize(int pixelSize) {
    return std::clamp(pixelSize, kMinFontPixels, kMaxFontPixels);
}

// Rounds 26.6 to the nearest pixel, halves upward: 95 gives 127 >> 6 = 1, 96 gives 128 >> 6 = 2.
int roundPixels(FT_Pos v) {
    return static_cast<int>((v + 32) >> 6);
}

class Engine {
public:
    Engine() {
        if (FT_Init_FreeType(&library_) != 0) {
            library_ = nullptr;
            return;
        }
        // FreeType reads the font in place, so the array has to outlive the face. If either step
        // fails, face_ stays null and usable() answers false.
        if (FT_New_Memory_Face(library_, detail::kEmbeddedFont,
                               static_cast<FT_Long>(detail::kEmbeddedFontSize), 0, &face_) != 0)
            face_ = nullptr;
    }
    ~Engine() {
        if (face_)
            FT_Done_Face(face_);
        if (library_)
            FT_Done_FreeType(library_);
    }
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    std::mutex& mutex() { return mutex_; }
    bool usable() const { return face_ != nullptr; }

    GlyphSet& glyphSet(int pixelSize, int style) {
        // The underline bit is masked out because it does not change the glyphs, so underlined
        // text shares the set of plain text.
        const int key = pixelSize * 8 + (style & (kBoldFace | kItalicFace));
        auto [it, inserted] = sets_.try_emplace(key);
        if (inserted) {
            // The face reports metrics for its current size only, so the size is selected before
            // they are read.
            select(pixelSize);
            const FT_Size_Metrics& m = face_->size->metrics;
            it->second.metrics = {roundPixels(m.ascender), roundPixels(-m.descender)};
            const FT_Fixed scale = m.y_scale;
            it->second.underlinePosition =
                std::max(1, roundPixels(-FT_MulFix(face_->underline_position, scale)));
            // A scaled thickness of 20 units would round to 0; the minimum of one pixel keeps the
            // underline visible at small sizes.
            it->second.underlineThickness =
                std::max(1, roundPixels(FT_MulFix(face_->underline_thickness, scale)));
        }
        return it->second;
    }

    // A glyph that fails to load or render is cached as well, with empty coverage, so it is not
    // tried again at each use. The reference stays valid while the set grows, because
    // unordered_map does not move its elements.
    const Glyph& glyph(GlyphSet& set, int pixelSize, int style, char32_t cp) {
        auto it = set.glyphs.find(cp);
        if (it != set.glyphs.end())
            return it->second;
        Glyph g;
        select(pixelSize);
        g.index = FT_Get_Char_Index(face_, cp);
        if (FT_Load_Glyph(face_, g.index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) == 0) {
            FT_GlyphSlot slot = face_->glyph;
            if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
                if (style & kBoldFace)
                    FT_Outline_EmboldenXY(&slot->outline, pixelSize * 3, 0);
                if (style & kItalicFace) {
                    // Moves each point right by 0x3800 / 0x10000 = 0.21875 of its height: 16
                    // pixels above the baseline shifts by 3.5, the baseline by nothing.
                    const FT_Matrix shear{0x10000, 0x3800, 0, 0x10000}; // about 12 degrees
                    FT_Outline_Transform(&slot->outline, &shear);
                }
            }
            // The bold widening is rounded to whole pixels: at size 20, (60 + 32) & ~63 = 64, one
            // pixel; at size 10, (30 + 32) & ~63 = 0.
            g.advance = slot->advance.x + ((style & kBoldFace) ? ((pixelSize * 3 + 32) & ~63) : 0);
            if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0) {
                const FT_Bitmap& bm = slot->bitmap;
                g.left = slot->bitmap_left;
                g.top = slot->bitmap_top;
                g.width = static_cast<int>(bm.width);
                g.rows = static_cast<int>(bm.rows);
                g.coverage.resize(static_cast<std::size_t>(g.width) *
                                  static_cast<std::size_t>(g.rows));
                // Rows in FreeType's bitmap lie pitch bytes apart, which need not equal the width,
                // so they are packed one by one.
                for (int y = 0; y < g.rows; ++y) {
                    const unsigned char* row =
                        bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
                    std::copy(row, row + g.width,
                              g.coverage.begin() + static_cast<std::ptrdiff_t>(y) * g.width);
                }
            }
        }
        return set.glyphs.emplace(cp, std::move(g)).first->second;
    }

    FT_Pos kerning(int pixelSize, FT_UInt left, FT_UInt right) {
        // Index 0 stands for the start of the text as well as a missing glyph; neither is kerned.
        if (left == 0 || right == 0 || !FT_HAS_KERNING(face_))
            return 0;
        select(pixelSize);
        FT_Vector delta{0, 0};
        if (FT_Get_Kerning(face_, left, right, FT_KERNING_DEFAULT, &delta) != 0)
            return 0;
        return delta.x;
    }

private:
    void select(int pixelSize) {
        // The face has a single current size, shared by all sets. selected_ starts at 0, below the
        // smallest clamped size, so the first call sets it.
        if (pixelSize != selected_) {
            FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize));
            selected_ = pixelSize;
        }
    }

    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    int selected_ = 0;
    std::mutex mutex_;
    std::map<int, GlyphSet> sets_;
};

Engine& engine() {
    static Engine instance;
    return instance;
}

// Walks the text, calling visit(glyph, pen x in 26.6) for each code point; answers the advance.
template <typename Visit>
FT_Pos layout(Engine& e, GlyphSet& set, std::string_view text, int size, int style, Visit visit) {
    FT_Pos pen = 0;
    FT_UInt previous = 0;
    // The loop has no step of its own: it relies on nextCodePoint to move pos forward.
    for (std::size_t pos = 0; pos < text.size();) {
        const Glyph& g = e.glyph(set, size, style, nextCodePoint(text, pos));
        pen += e.kerning(size, previous, g.index);
        visit(g, pen);
        pen += g.advance;
        previous = g.index;
    }
    return pen;
}

} // namespace

FontMetrics fontMetrics(int pixelSize, int style) {
    Engine& e = engine();
    std::lock_guard lock(e.mutex());
    if (!e.usable())
        return {};
    return e.glyphSet(clampSize(pixelSize), style).metrics;
}

int textWidth(std::string_view utf8, int pixelSize, int style) {
    Engine& e = engine();
    std::lock_guard lock(e.mutex());
    if (!e.usable())
        return 0;
    const int size = clampSize(pixelSize);
    GlyphSet& set = e.glyphSet(size, style);
    // Rounded once, at the end: two advances of 416 units (6.5 pixels) make 13 pixels, not 7 + 7 =
    // 14.
    return roundPixels(layout(e, set, utf8, size, style, [](const Glyph&, FT_Pos) {}));
}

void drawText(Surface& surface, std::string_view utf8, CPoint origin, int pixelSize, int style,
              CColor colour, const CRect& clip) {
    CRect area = clip;
    area.bound(surface.bounds());
    if (area.isEmpty() || colour.alpha == 0 || utf8.empty())
        return;
    Engine& e = engine();
    std::lock_guard lock(e.mutex());
    if (!e.usable())
        return;
    const int size = clampSize(pixelSize);
    GlyphSet& set = e.glyphSet(size, style);

    auto paint = [&](const Glyph& g, FT_Pos pen) {
        const int x0 = origin.x + roundPixels(pen) + g.left;
        // top counts upward from the baseline while y grows downward: a top of 12 on baseline 40
        // starts at row 28.
        const int y0 = origin.y - g.top;
        const int xs = std::max(x0, area.left);
        const int xe = std::min(x0 + g.width, area.right);
        const int ys = std::max(y0, area.top);
        const int ye = std::min(y0 + g.rows, area.bottom);
        for (int y = ys; y < ye; ++y)
            for (int x = xs; x < xe; ++x) {
                // Indexed from the unclipped corner x0, y0, so a glyph cut off at the left or top
                // still shows the right part.
                const unsigned cov = g.coverage[static_cast<std::size_t>(y - y0) *
                                                    static_cast<std::size_t>(g.width) +
                                                static_cast<std::size_t>(x - x0)];
                if (cov == 0)
                    continue;
                CColor c = colour;
                // Adding 127 rounds to nearest, and full coverage of 255 leaves the colour's alpha
                // unchanged.
                c.alpha = static_cast<uint8_t>((cov * colour.alpha + 127) / 255);
                surface.blendPixel(x, y, c);
            }
    };
    const FT_Pos advance = layout(e, set, utf8, size, style, paint);

    if (style & kUnderlineFace) {
        CRect line{origin.x, origin.y + set.underlinePosition, origin.x + roundPixels(advance),
                   origin.y + set.underlinePosition + set.underlineThickness};
        surface.blendFill(line.bound(area), colour);
    }
}

} // namespace gui
