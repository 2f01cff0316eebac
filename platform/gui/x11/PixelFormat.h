#pragma once
// A TrueColor pixel layout given by its channel masks, and the conversions between it and
// CColor. Header-only and free of Xlib so the host tool and the tests can share it.
#include "platform/gui/GuiTypes.h"

#include <bit>
#include <cstdint>

namespace gui::x11 {

class PixelFormat {
public:
    constexpr PixelFormat() = default;
    constexpr PixelFormat(uint32_t redMask, uint32_t greenMask, uint32_t blueMask)
        : red_(redMask), green_(greenMask), blue_(blueMask) {}

    // The usual 24-bit layout: 0x00RRGGBB in a 32-bit word (BGRX in memory, little-endian).
    static constexpr PixelFormat bgrx() { return {0xFF0000u, 0x00FF00u, 0x0000FFu}; }

    // Masks must be contiguous runs of at most 8 bits each (any TrueColor visual of depth 15 to
    // 24); anything else we cannot draw to.
    constexpr bool usable() const {
        return usableMask(red_) && usableMask(green_) && usableMask(blue_);
    }

    // Alpha is composited over black: a window has no alpha of its own.
    constexpr uint32_t pack(CColor c) const {
        return packChannel(red_, premultiply(c.red, c.alpha)) |
               packChannel(green_, premultiply(c.green, c.alpha)) |
               packChannel(blue_, premultiply(c.blue, c.alpha));
    }
    constexpr CColor unpack(uint32_t pixel) const {
        return {unpackChannel(red_, pixel), unpackChannel(green_, pixel),
                unpackChannel(blue_, pixel), 255};
    }

private:
    static constexpr bool usableMask(uint32_t mask) {
        if (mask == 0)
            return false;
        const uint32_t run = mask >> std::countr_zero(mask);
        return (run & (run + 1)) == 0 && std::popcount(run) <= 8;
    }
    static constexpr uint8_t premultiply(uint8_t value, uint8_t alpha) {
        return static_cast<uint8_t>((value * alpha + 127) / 255);
    }
    static constexpr uint32_t packChannel(uint32_t mask, uint8_t value) {
        const int bits = std::popcount(mask);
        return (static_cast<uint32_t>(value) >> (8 - bits)) << std::countr_zero(mask);
    }
    static constexpr uint8_t unpackChannel(uint32_t mask, uint32_t pixel) {
        const int bits = std::popcount(mask);
        const uint32_t v = (pixel & mask) >> std::countr_zero(mask);
        // Replicate the high bits into the low ones, so full scale maps to 255.
        uint32_t wide = v << (8 - bits);
        for (int filled = bits; filled < 8; filled += bits)
            wide |= wide >> bits;
        return static_cast<uint8_t>(wide & 0xFFu);
    }

    uint32_t red_ = 0, green_ = 0, blue_ = 0;
};

} // namespace gui::x11
