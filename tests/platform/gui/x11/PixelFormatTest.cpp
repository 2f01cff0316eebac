// TrueColor layouts: packing our straight-alpha colours and reading pixels back.
#include "platform/gui/x11/PixelFormat.h"

#include <gtest/gtest.h>

using gui::x11::PixelFormat;

namespace {

TEST(X11PixelFormat, PacksAndUnpacksTheUsualLayouts) {
    const PixelFormat bgrx = PixelFormat::bgrx();
    ASSERT_TRUE(bgrx.usable());
    EXPECT_EQ(bgrx.pack({0x12, 0x34, 0x56, 255}), 0x123456u);
    EXPECT_EQ(bgrx.unpack(0xFF123456u), (CColor{0x12, 0x34, 0x56, 255})); // padding ignored

    const PixelFormat rgbx(0x0000FFu, 0x00FF00u, 0xFF0000u);
    EXPECT_EQ(rgbx.pack({0x12, 0x34, 0x56, 255}), 0x563412u);

    // 16-bit 565: the top bits go out, and full scale comes back as 255.
    const PixelFormat rgb565(0xF800u, 0x07E0u, 0x001Fu);
    ASSERT_TRUE(rgb565.usable());
    EXPECT_EQ(rgb565.pack({255, 255, 255, 255}), 0xFFFFu);
    EXPECT_EQ(rgb565.pack({0x80, 0x40, 0x08, 255}), (0x10u << 11) | (0x10u << 5) | 0x01u);
    EXPECT_EQ(rgb565.unpack(0xFFFFu), kWhiteCColor);
    EXPECT_EQ(rgb565.unpack(0), kBlackCColor);

    // Every 8-bit value survives a round trip through 24 bits.
    for (int v = 0; v < 256; ++v) {
        const auto b = static_cast<uint8_t>(v);
        const CColor c{b, static_cast<uint8_t>(255 - v), static_cast<uint8_t>(v / 2), 255};
        EXPECT_EQ(bgrx.unpack(bgrx.pack(c)), c);
    }
}

TEST(X11PixelFormat, AlphaIsCompositedOverBlack) {
    const PixelFormat bgrx = PixelFormat::bgrx();
    EXPECT_EQ(bgrx.pack(kTransparentCColor), 0u);
    EXPECT_EQ(bgrx.pack({255, 255, 255, 0}), 0u);
    EXPECT_EQ(bgrx.pack({255, 128, 0, 128}), 0x804000u);
}

TEST(X11PixelFormat, RefusesLayoutsItCannotDraw) {
    EXPECT_FALSE(PixelFormat().usable());                              // no masks (a palette)
    EXPECT_FALSE(PixelFormat(0xF0F000u, 0x00FF00u, 0xFFu).usable());   // a gap in a mask
    EXPECT_FALSE(PixelFormat(0x3FF00000u, 0xFFC00u, 0x3FFu).usable()); // 10 bits a channel
}

} // namespace
