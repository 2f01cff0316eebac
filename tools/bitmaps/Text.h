#pragma once
// Captions drawn with FreeType from a font file read at build time.
#include "Canvas.h"

#include <memory>
#include <string>
#include <string_view>

namespace bitmaps {

enum class Align { Left, Centre, Right };

struct TextStyle {
    int pixelSize = 10;
    // Extra pixels after every character: small capitals read better spaced out.
    double tracking = 0.0;
    Color color;
};

class Font {
public:
    // Throws std::runtime_error when the file is not a font FreeType can read.
    explicit Font(const std::string& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Advance width of the UTF-8 text in pixels.
    double measure(std::string_view utf8, const TextStyle& style) const;
    // x is the left end, the centre or the right end of the text; baseline is the row the
    // letters stand on.
    void draw(Canvas& canvas, std::string_view utf8, double x, double baseline,
              const TextStyle& style, Align align = Align::Left) const;

private:
    struct Library;
    std::unique_ptr<Library> m_pLibrary;
};

} // namespace bitmaps
