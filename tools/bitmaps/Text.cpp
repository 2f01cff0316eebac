/*
 * Turns UTF-8 text into glyphs with FreeType and blends their coverage into a canvas. Drawing
 * measures the text first to place the pen for its alignment, then renders one glyph after another
 * along the baseline. Both steps work on the one face the font owns and change its size and
 * current glyph even though they are const, so a font must not be used from two threads at once.
 * FreeType errors become exceptions.
 */
#include "Text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace bitmaps {

// Owned by a member that is complete before the constructor's body runs, so it also cleans up when
// opening the font throws; the null checks cover that half-open state. The face goes before the
// library it came from.
struct Font::Library {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Library() {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

namespace {

// Code points of well-formed UTF-8; a malformed byte stands for itself.
std::vector<std::uint32_t> decodeUtf8(std::string_view text) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        // A sequence cut off by the end of the text falls back to its single lead byte, so text[i
        // + k] stays in range.
        if (i + extra >= text.size())
            extra = 0;
        // The mask keeps the lead byte's payload: E2 82 AC has two extra bytes, so 0x0F leaves 2,
        // and the loop builds 0x82, then 0x20AC.
        std::uint32_t cp = extra ? c & (0x3Fu >> extra) : c;
        for (std::size_t k = 1; k <= extra; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

void check(FT_Error error, const char* what) {
    if (error)
        throw std::runtime_error(std::string("FreeType: ") + what);
}

} // namespace

Font::Font(const std::string& path) : m_pLibrary(std::make_unique<Library>()) {
    check(FT_Init_FreeType(&m_pLibrary->library), "cannot start");
    check(FT_New_Face(m_pLibrary->library, path.c_str(), 0, &m_pLibrary->face),
          ("cannot read " + path).c_str());
}

// Defined here because unique_ptr needs the complete Library to delete it.
Font::~Font() = default;

double Font::measure(std::string_view utf8, const TextStyle& style) const {
    FT_Face face = m_pLibrary->face;
    check(FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(style.pixelSize)), "size");
    const auto codes = decodeUtf8(utf8);
    double width = 0.0;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        check(FT_Load_Char(face, codes[i], FT_LOAD_TARGET_LIGHT), "glyph");
        // Advances come in 1/64 pixel.
        width += static_cast<double>(face->glyph->advance.x) / 64.0;
        // Tracking counts only between characters, so centred and right-aligned text is not pushed
        // left by a trailing gap.
        if (i + 1 < codes.size())
            width += style.tracking;
    }
    return width;
}

void Font::draw(Canvas& canvas, std::string_view utf8, double x, double baseline,
                const TextStyle& style, Align align) const {
    // Also sets the face's pixel size, which the rendering below relies on.
    const double width = measure(utf8, style);
    double pen = align == Align::Left ? x : align == Align::Centre ? x - width / 2 : x - width;
    // Whole-pixel pens keep the hinted stems sharp.
    pen = std::round(pen);
    const int base = static_cast<int>(std::lround(baseline));
    FT_Face face = m_pLibrary->face;
    for (std::uint32_t code : decodeUtf8(utf8)) {
        check(FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT), "glyph");
        const FT_GlyphSlot g = face->glyph;
        const FT_Bitmap& bm = g->bitmap;
        // The pen keeps its fraction from tracking and is rounded anew for each glyph, so rounding
        // errors do not add up.
        const int left = static_cast<int>(std::lround(pen)) + g->bitmap_left;
        // FreeType counts bitmap_top upwards from the baseline, while canvas rows grow downwards.
        const int top = base - g->bitmap_top;
        for (unsigned row = 0; row < bm.rows; ++row) {
            for (unsigned col = 0; col < bm.width; ++col) {
                // Rows are pitch bytes apart, which can differ from the width; pitch is signed,
                // hence the signed arithmetic.
                const unsigned char v = bm.buffer[static_cast<std::ptrdiff_t>(row) * bm.pitch +
                                                  static_cast<std::ptrdiff_t>(col)];
                if (v)
                    canvas.blend(left + static_cast<int>(col), top + static_cast<int>(row),
                                 style.color, v / 255.0);
            }
        }
        pen += static_cast<double>(g->advance.x) / 64.0 + style.tracking;
    }
}

} // namespace bitmaps
