/*
 * Pins down the arithmetic that drawing rests on: blending two colours, reading and writing
 * pixels, filling rectangles, and the rectangle operations themselves. The blend is checked first
 * against worked values and then over a grid of alphas, and the fill test goes on to use
 * blendColor to compute what it expects. Rectangles are half-open throughout: the left and top
 * edges belong to them, the right and bottom ones don't.
 */
#include "GuiTestSupport.h"

#include "platform/gui/Surface.h"

#include <gtest/gtest.h>

namespace {

// Listed in the argument order of blendColor, destination first. Swapping the two would still
// compile, as both are plain colours.
struct BlendCase {
    CColor dst;
    CColor src;
    CColor expected;
};

TEST(Blend, SourceOverTable) {
    // Over an opaque destination a channel is (src * a + dst * (255 - a)) / 255, rounded. In the
    // row with 200, 100, 0 at alpha 128, blue is 200 * 127 / 255 = 99.6, which must give 100;
    // cutting off the fraction would give 99.
    const BlendCase cases[] = {
        // Alpha 0 leaves the destination exactly, alpha 255 replaces it exactly.
        {{10, 20, 30, 255}, {200, 100, 50, 0}, {10, 20, 30, 255}},
        {{10, 20, 30, 77}, {200, 100, 50, 0}, {10, 20, 30, 77}},
        {{10, 20, 30, 255}, {200, 100, 50, 255}, {200, 100, 50, 255}},
        {{10, 20, 30, 0}, {200, 100, 50, 255}, {200, 100, 50, 255}},
        {{10, 20, 30, 128}, {1, 2, 3, 255}, {1, 2, 3, 255}},
        // Half over opaque: the mean, rounded.
        {{0, 0, 0, 255}, {255, 255, 255, 128}, {128, 128, 128, 255}},
        {{255, 255, 255, 255}, {0, 0, 0, 128}, {127, 127, 127, 255}},
        {{0, 100, 200, 255}, {200, 100, 0, 128}, {100, 100, 100, 255}},
        // Over fully transparent the source comes out unchanged: straight alpha, no darkening.
        {{0, 0, 0, 0}, {255, 40, 7, 128}, {255, 40, 7, 128}},
        {{99, 99, 99, 0}, {255, 40, 7, 1}, {255, 40, 7, 1}},
        // Half over half: alpha 128 + 128 * 127 / 255 = 192, colour weighted 128 : 64.
        {{0, 0, 0, 128}, {255, 255, 255, 128}, {170, 170, 170, 192}},
    };
    for (const BlendCase& c : cases)
        EXPECT_EQ(blendColor(c.dst, c.src), c.expected) << c.dst << " under " << c.src;
}

TEST(Blend, AlphaNeverDropsAndColourStaysBetween) {
    // Steps of 5 hit both 0 and 255 exactly, so the fully transparent and fully opaque ends are
    // part of the grid.
    for (int sa = 0; sa <= 255; sa += 5)
        for (int da = 0; da <= 255; da += 5) {
            const CColor dst{30, 220, 0, static_cast<uint8_t>(da)};
            const CColor src{200, 10, 255, static_cast<uint8_t>(sa)};
            const CColor out = blendColor(dst, src);
            EXPECT_GE(out.alpha, std::max(sa, da));
            // With both alphas 0 neither colour carries any weight, so the result's colour isn't
            // held to the range between them.
            if (da == 0 && sa == 0)
                continue;
            EXPECT_LE(out.red, 200);
            EXPECT_GE(out.red, 30);
            EXPECT_GE(out.green, 10);
            EXPECT_LE(out.green, 220);
        }
}

TEST(Surface, PixelAccessIsBoundedAndRowMajor) {
    Surface s(4, 3, {1, 2, 3, 4});
    EXPECT_EQ(s.width(), 4);
    EXPECT_EQ(s.height(), 3);
    EXPECT_EQ(s.stride(), 16u);
    s.setPixel(2, 1, {9, 8, 7, 6});
    // Rows follow one another at the stride, with 4 bytes to a pixel: (2, 1) starts at 16 + 8 =
    // 24. The checks below fix the byte order as red, green, blue, alpha.
    const unsigned char* p = s.data() + 1 * s.stride() + 2 * 4;
    EXPECT_EQ(p[0], 9);
    EXPECT_EQ(p[1], 8);
    EXPECT_EQ(p[2], 7);
    EXPECT_EQ(p[3], 6);

    // Comparing the whole surface with this copy catches a stray write anywhere. Without a bounds
    // check, x = 4 in row 0 would land on pixel (0, 1).
    const Surface before = s;
    for (CPoint q : {CPoint{-1, 0}, CPoint{4, 0}, CPoint{0, -1}, CPoint{0, 3}, CPoint{-9, 99}}) {
        s.setPixel(q.x, q.y, kWhiteCColor);
        s.blendPixel(q.x, q.y, kWhiteCColor);
        EXPECT_EQ(s.pixel(q.x, q.y), kTransparentCColor);
    }
    // The first rectangle ends at x = 0 and the second begins at x = 4, the width, so each touches
    // the surface without covering a pixel.
    s.fill({-10, -10, 0, 20}, kWhiteCColor);
    s.blendFill({4, -10, 20, 20}, kWhiteCColor);
    EXPECT_EQ(s, before);
}

TEST(Surface, FillSetsAndBlendFillBlends) {
    Surface s(5, 5, {0, 0, 0, 255});
    // The fill replaces what is there, alpha included, so an opaque surface takes on alpha 100.
    // The two rectangles share just the pixel (2, 1), which is filled first and blended
    // afterwards; the loop builds its expected colour in the same order.
    s.fill({1, 1, 3, 4}, {255, 255, 255, 100});
    s.blendFill({2, 0, 5, 2}, {255, 255, 255, 128});
    for (CCoord y = 0; y < 5; ++y)
        for (CCoord x = 0; x < 5; ++x) {
            const bool filled = x >= 1 && x < 3 && y >= 1 && y < 4;
            const bool blended = x >= 2 && y < 2;
            CColor expected = filled ? CColor{255, 255, 255, 100} : CColor{0, 0, 0, 255};
            if (blended)
                expected = blendColor(expected, {255, 255, 255, 128});
            EXPECT_EQ(s.pixel(x, y), expected) << x << "," << y;
        }
}

TEST(Surface, ResizeClearsAndRefusesNegativeSizes) {
    Surface s(2, 2, kWhiteCColor);
    s.resize(3, 1);
    EXPECT_EQ(s.width(), 3);
    EXPECT_EQ(s.height(), 1);
    // The 3 x 1 surface holds three pixels, so none of the earlier white is carried over.
    EXPECT_EQ(guitest::countPixels(s, kTransparentCColor), 3);
    // One negative side empties the surface altogether; the valid height of 5 isn't kept.
    s.resize(-4, 5);
    EXPECT_EQ(s.width(), 0);
    EXPECT_EQ(s.height(), 0);
    EXPECT_EQ(s.byteSize(), 0u);
}

TEST(Rect, IntersectionUnionAndHitTesting) {
    CRect a{0, 0, 10, 10};
    EXPECT_TRUE(a.pointInside({0, 0}));
    EXPECT_TRUE(a.pointInside({9, 9}));
    EXPECT_FALSE(a.pointInside({10, 5}));
    EXPECT_FALSE(a.pointInside({5, 10}));

    EXPECT_TRUE(a.rectOverlap({9, 9, 12, 12}));
    EXPECT_FALSE(a.rectOverlap({10, 0, 12, 10})); // only touching
    EXPECT_FALSE(a.rectOverlap({2, 2, 2, 8}));    // empty

    CRect b = a;
    // bound() cuts the rectangle down to the overlap in place: the larger left and top win, and
    // the smaller right and bottom.
    b.bound({5, -3, 20, 4});
    EXPECT_EQ(b, (CRect{5, 0, 10, 4}));
    CRect c = a;
    c.bound({20, 20, 30, 30});
    EXPECT_TRUE(c.isEmpty());

    CRect u;
    // A default rectangle is empty and counts for nothing, so the union is the argument itself.
    // Treated as a point at the origin, it would pull left and top to 0.
    u.unite({3, 4, 5, 6});
    EXPECT_EQ(u, (CRect{3, 4, 5, 6}));
    u.unite({0, 8, 1, 9});
    EXPECT_EQ(u, (CRect{0, 4, 5, 9}));
    // This rectangle has no width. If its edges were taken in all the same, the union would
    // stretch to 100, 200.
    u.unite({100, 100, 100, 200}); // empty adds nothing
    EXPECT_EQ(u, (CRect{0, 4, 5, 9}));

    CRect m = CRect::fromSize(1, 2, 3, 4);
    // The arguments are left, top, width and height, so right is 1 + 3 and bottom 2 + 4.
    EXPECT_EQ(m, (CRect{1, 2, 4, 6}));
    m.moveTo(10, 20);
    // moveTo() sets the corner and offset() shifts it, and both carry the 3 x 4 size along.
    EXPECT_EQ(m, (CRect{10, 20, 13, 24}));
    m.offset(-1, 1);
    EXPECT_EQ(m, (CRect{9, 21, 12, 25}));
    EXPECT_EQ(m.width(), 3);
    EXPECT_EQ(m.height(), 4);
}

} // namespace
