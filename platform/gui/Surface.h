#pragma once
// A straight-alpha RGBA8 pixel buffer: what every drawing context and bitmap draws into or from.
#include "platform/gui/GuiTypes.h"

#include <cstddef>
#include <vector>

// Source-over of a straight-alpha colour onto another; exact when the source alpha is 0 or 255.
CColor blendColor(CColor dst, CColor src);

class Surface {
public:
    Surface() = default;
    Surface(CCoord width, CCoord height, CColor fill = kTransparentCColor);

    CCoord width() const { return width_; }
    CCoord height() const { return height_; }
    CRect bounds() const { return {0, 0, width_, height_}; }
    bool contains(CCoord x, CCoord y) const {
        return x >= 0 && y >= 0 && x < width_ && y < height_;
    }

    // Outside the surface: reads give transparent, writes do nothing.
    CColor pixel(CCoord x, CCoord y) const;
    void setPixel(CCoord x, CCoord y, CColor c);
    void blendPixel(CCoord x, CCoord y, CColor c);
    // Sets (does not blend) every pixel of r that lies on the surface.
    void fill(const CRect& r, CColor c);
    // Source-over of c on every pixel of r that lies on the surface.
    void blendFill(const CRect& r, CColor c);

    // Row-major, 4 bytes per pixel (R, G, B, A), stride() bytes per row.
    unsigned char* data() { return bytes_.data(); }
    const unsigned char* data() const { return bytes_.data(); }
    std::size_t stride() const { return static_cast<std::size_t>(width_) * 4; }
    std::size_t byteSize() const { return bytes_.size(); }

    // Negative sizes count as 0. The contents become transparent.
    void resize(CCoord width, CCoord height);

    friend bool operator==(const Surface&, const Surface&) = default;

private:
    std::size_t index(CCoord x, CCoord y) const {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                static_cast<std::size_t>(x)) *
               4;
    }

    CCoord width_ = 0;
    CCoord height_ = 0;
    std::vector<unsigned char> bytes_;
};
