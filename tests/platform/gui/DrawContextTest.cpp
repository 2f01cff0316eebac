/*
 * Drawing is checked on small surfaces by reading pixels back: counts, bounds, symmetry and
 * comparison with simple loops. The heart is a random test that runs the drawing calls with
 * arbitrary offsets and clips and looks for a pixel changed outside the clip. A context draws into
 * the surface it was built on, so a test makes the surface first, draws through the context and
 * then inspects the surface itself. Random tests use fixed seeds, so a failing round can be run
 * again.
 */
#include "GuiTestSupport.h"

#include "platform/gui/Bitmap.h"
#include "platform/gui/DrawContext.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <utility>

namespace {

constexpr CColor kRed{255, 0, 0, 255};
constexpr CColor kBlue{0, 0, 255, 255};
// Background of the clip test: a pixel that no longer equals it, alpha included, counts as
// written.
constexpr CColor kSentinel{1, 2, 3, 4};

// Collects the coordinates of pixels that equal c in all four channels, so a blended shade of it
// is left out. A set gives the tests quick lookup of neighbours.
std::set<std::pair<CCoord, CCoord>> pixelsOf(const Surface& s, CColor c) {
    std::set<std::pair<CCoord, CCoord>> out;
    for (CCoord y = 0; y < s.height(); ++y)
        for (CCoord x = 0; x < s.width(); ++x)
            if (s.pixel(x, y) == c)
                out.insert({x, y});
    return out;
}

TEST(DrawContext, RandomPrimitivesNeverTouchPixelsOutsideTheClip) {
    std::mt19937 rng(1234);
    auto coord = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto colour = [&] {
        return CColor{static_cast<uint8_t>(coord(0, 255)), static_cast<uint8_t>(coord(0, 255)),
                      static_cast<uint8_t>(coord(0, 255)), static_cast<uint8_t>(coord(0, 255))};
    };
    // Right and bottom can fall up to 2 below left and top, so empty and inverted rectangles are
    // drawn and used as clips too.
    auto rect = [&] {
        const CCoord l = coord(-20, 50);
        const CCoord t = coord(-20, 40);
        return CRect{l, t, l + coord(-2, 60), t + coord(-2, 50)};
    };
    CBitmap* bitmap = new CBitmap(guitest::randomSurface(23, 17, rng));
    // Rounds per kind that changed a pixel; 1100 rounds give each of the 11 kinds 100 tries.
    int roundsWithInk[11] = {};

    for (int round = 0; round < 1100; ++round) {
        Surface s(64, 48, kSentinel);
        COffscreenContext source(nullptr, 20, 15, colour());
        CDrawContext c(s);
        const CPoint offset{coord(-20, 20), coord(-20, 20)};
        const CRect clip = rect();
        // The clip is set before or after the offset: both are in the context's coordinates.
        if (round % 2 == 0) {
            c.setOffset(offset);
            c.setClipRect(clip);
        } else {
            // With no offset set yet, the clip is given already shifted: 0..5 with offset 10 is
            // set as 10..15. Both branches must end with the same clip on the surface.
            c.setClipRect(CRect(clip).offset(offset.x, offset.y));
            c.setOffset(offset);
        }
        c.setFrameColor(colour());
        c.setFillColor(colour());
        c.setFontColor(colour());
        c.setLineWidth(coord(1, 6));
        c.setFont(kNormalFont, coord(6, 30));

        // 2 and 11 share no factor, so a kind meets both orders of offset and clip: kind 0 comes
        // in round 0 and again in round 11.
        const int kind = round % 11;
        const CRect r = rect();
        const CPoint a{coord(-30, 80), coord(-30, 60)};
        const CPoint b{coord(-30, 80), coord(-30, 60)};
        switch (kind) {
        case 0:
            c.drawLine(a, b);
            break;
        case 1:
            c.moveTo(a);
            c.lineTo(b);
            c.lineTo(CPoint(a).offset(5, -7));
            break;
        case 2:
            c.drawRect(r, static_cast<CDrawStyle>(coord(0, 2)));
            break;
        case 3:
            c.fillRect(r);
            break;
        case 4:
            c.drawEllipse(r, static_cast<CDrawStyle>(coord(0, 2)));
            break;
        case 5:
            c.drawString("Clip me 123", r, coord(0, 1) == 1,
                         static_cast<CHoriTxtAlign>(coord(0, 2)));
            break;
        case 6:
            c.drawPoint(a, colour());
            break;
        case 7:
            bitmap->setNoAlpha(coord(0, 1) == 1);
            bitmap->draw(&c, r, {coord(-10, 30), coord(-10, 20)});
            break;
        case 8:
            bitmap->drawAlphaBlend(&c, r, {coord(-10, 30), coord(-10, 20)},
                                   static_cast<uint8_t>(coord(0, 255)));
            break;
        case 9:
            source.copyFrom(&c, r, {coord(-5, 25), coord(-5, 20)});
            break;
        case 10:
            source.copyTransparent(&c, r, {coord(-5, 25), coord(-5, 20)});
            break;
        }

        // The clip moved into surface pixels and cut to the surface. It is worked out from the
        // inputs and not asked of the context, so an error there cannot hide itself.
        CRect allowed = CRect(clip).offset(offset.x, offset.y).bound(s.bounds());
        // Expected back in the context's own coordinates just as it was given, even when part of
        // it lies off the surface.
        EXPECT_EQ(c.getClipRect(), clip) << "round " << round;
        bool ink = false;
        for (CCoord y = 0; y < s.height(); ++y)
            for (CCoord x = 0; x < s.width(); ++x) {
                const bool changed = !(s.pixel(x, y) == kSentinel);
                if (changed && !allowed.pointInside({x, y}))
                    ADD_FAILURE() << "round " << round << " kind " << kind << " wrote " << x << ","
                                  << y << " outside " << allowed;
                ink = ink || changed;
            }
        roundsWithInk[kind] += ink ? 1 : 0;
    }
    bitmap->forget();
    // Not vacuous: every kind of primitive drew something in some rounds.
    for (int kind = 0; kind < 11; ++kind)
        EXPECT_GE(roundsWithInk[kind], 2) << "kind " << kind;
}

TEST(DrawContext, ThinLinesAreConnectedAndIncludeBothEnds) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> pos(0, 39);
    for (int i = 0; i < 200; ++i) {
        Surface s(40, 40);
        CDrawContext c(s);
        c.setFrameColor(kRed);
        const CPoint a{pos(rng), pos(rng)};
        const CPoint b{pos(rng), pos(rng)};
        c.moveTo(a);
        c.lineTo(b);
        EXPECT_EQ(c.getPenPosition(), b);
        const auto pixels = pixelsOf(s, kRed);
        // A line from (2, 3) to (9, 5) has 7 steps along x and so 8 pixels; a and b the same give
        // one.
        const int major = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
        ASSERT_EQ(static_cast<int>(pixels.size()), major + 1) << a << "-" << b;
        EXPECT_TRUE(pixels.count({a.x, a.y}) && pixels.count({b.x, b.y})) << a << "-" << b;
        // One pixel per step along the major axis, each next to the one before.
        const bool alongX = std::abs(b.x - a.x) >= std::abs(b.y - a.y);
        // As many distinct positions along the major axis as there are pixels means that no step
        // has two and none is skipped.
        std::set<CCoord> steps;
        for (auto [x, y] : pixels)
            steps.insert(alongX ? x : y);
        EXPECT_EQ(static_cast<int>(steps.size()), major + 1);
        for (auto [x, y] : pixels) {
            bool neighbour = pixels.size() == 1;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if ((dx || dy) && pixels.count({x + dx, y + dy}))
                        neighbour = true;
            EXPECT_TRUE(neighbour) << x << "," << y;
        }
    }
}

TEST(DrawContext, LineWidthSetsThickness) {
    for (int width = 1; width <= 6; ++width) {
        Surface s(40, 40);
        CDrawContext c(s);
        c.setFrameColor(kRed);
        c.setLineWidth(width);
        c.drawLine({10, 20}, {30, 20});
        c.drawLine({5, 2}, {5, 12});
        // Thickness is measured in the middle of the lines, at columns 16 to 24 and rows 5 to 9,
        // where neither the ends nor the other line can add to it.
        std::set<CCoord> rows;
        std::set<CCoord> columns;
        for (auto [x, y] : pixelsOf(s, kRed)) {
            if (x > 15 && x < 25)
                rows.insert(y);
            if (y > 4 && y < 10)
                columns.insert(x);
        }
        EXPECT_EQ(static_cast<int>(rows.size()), width);
        EXPECT_EQ(static_cast<int>(columns.size()), width);
        // The row and column asked for stay inside the band at even widths too, where it cannot be
        // centred on them.
        EXPECT_TRUE(rows.count(20)) << width;
        EXPECT_TRUE(columns.count(5)) << width;
    }
    Surface s(4, 4);
    CDrawContext c(s);
    c.setLineWidth(0);
    EXPECT_EQ(c.getLineWidth(), 1);
}

TEST(DrawContext, TranslucentThickLinesBlendEachPixelOnce) {
    Surface s(40, 40, kBlackCColor);
    CDrawContext c(s);
    // White at alpha 128 over black gives 128. A pixel blended twice would come out near 192, as
    // overlapping stamps of a thick slanted line would do.
    c.setFrameColor({255, 255, 255, 128});
    c.setLineWidth(4);
    c.drawLine({3, 5}, {35, 30});
    for (CCoord y = 0; y < 40; ++y)
        for (CCoord x = 0; x < 40; ++x) {
            const CColor p = s.pixel(x, y);
            EXPECT_TRUE(p == kBlackCColor || p == (CColor{128, 128, 128, 255})) << x << "," << y;
        }
}

TEST(DrawContext, RectStyles) {
    const CRect r{3, 4, 13, 10};
    Surface s(20, 20);
    CDrawContext c(s);
    c.setFrameColor(kRed);
    c.setFillColor(kBlue);
    c.drawRect(r);
    // r is 10 x 6 with right and bottom exclusive: 20 + 12 - 4 = 28, as the four corners belong to
    // two sides each.
    EXPECT_EQ(guitest::countPixels(s, kRed), 2 * r.width() + 2 * r.height() - 4);
    EXPECT_EQ(guitest::inkBounds(s), r);

    Surface f(20, 20);
    CDrawContext cf(f);
    cf.setFillColor(kBlue);
    cf.drawRect(r, kDrawFilled);
    EXPECT_EQ(guitest::countPixels(f, kBlue), r.width() * r.height());
    EXPECT_EQ(guitest::inkBounds(f), r);

    Surface b(20, 20);
    CDrawContext cb(b);
    cb.setFrameColor(kRed);
    cb.setFillColor(kBlue);
    cb.setLineWidth(2);
    cb.drawRect(r, kDrawFilledAndStroked);
    // The 2 pixel stroke lies inside r and takes 4 from each dimension, leaving 6 x 2 = 12 blue of
    // 60 pixels and 48 red.
    EXPECT_EQ(guitest::countPixels(b, kBlue), (r.width() - 4) * (r.height() - 4));
    EXPECT_EQ(guitest::countPixels(b, kRed),
              r.width() * r.height() - (r.width() - 4) * (r.height() - 4));
    EXPECT_EQ(b.pixel(4, 5), kRed);
    EXPECT_EQ(b.pixel(5, 6), kBlue);
}

Surface mirrored(const Surface& s, bool horizontal) {
    Surface out(s.width(), s.height());
    for (CCoord y = 0; y < s.height(); ++y)
        for (CCoord x = 0; x < s.width(); ++x)
            out.setPixel(
                x, y, horizontal ? s.pixel(s.width() - 1 - x, y) : s.pixel(x, s.height() - 1 - y));
    return out;
}

TEST(DrawContext, EllipsesFillTheirRectSymmetrically) {
    // Odd, even and long narrow sizes, because the centre falls on a pixel in one and between two
    // pixels in another.
    for (CRect r : {CRect{0, 0, 31, 21}, CRect{0, 0, 30, 20}, CRect{0, 0, 7, 40}}) {
        for (CDrawStyle style : {kDrawFilled, kDrawStroked}) {
            Surface s(r.width(), r.height());
            CDrawContext c(s);
            c.setFrameColor(kRed);
            c.setFillColor(kRed);
            c.drawEllipse(r, style);
            EXPECT_EQ(guitest::inkBounds(s), r) << r;
            EXPECT_EQ(s, mirrored(s, true)) << r;
            EXPECT_EQ(s, mirrored(s, false)) << r;
            EXPECT_EQ(s.pixel(0, 0), kTransparentCColor);
            const bool centre = s.pixel(r.width() / 2, r.height() / 2) == kRed;
            EXPECT_EQ(centre, style == kDrawFilled) << r;
        }
    }
    // Filled and stroked: the stroke in the frame colour around a fill, nothing else.
    Surface s(30, 30);
    CDrawContext c(s);
    c.setFrameColor(kRed);
    c.setFillColor(kBlue);
    c.drawEllipse({0, 0, 30, 30}, kDrawFilledAndStroked);
    EXPECT_EQ(s.pixel(15, 15), kBlue);
    EXPECT_EQ(s.pixel(0, 15), kRed);
    // All 900 pixels are one of the three colours, so a smoothed or blended edge would make the
    // sum fall short.
    EXPECT_EQ(guitest::countPixels(s, kRed) + guitest::countPixels(s, kBlue) +
                  guitest::countPixels(s, kTransparentCColor),
              900);
}

// Draws a little scene; the offset must move all of it and nothing else.
void scene(CDrawContext& c) {
    // Sets its own colours, so two fresh contexts start alike. Its coordinates stay within 0 to
    // 30, and a shift by 13 and 21 keeps the scene on a 60 x 60 surface with nothing cut off.
    c.setFrameColor(kRed);
    c.setFillColor({0, 128, 0, 200});
    c.setFontColor(kBlue);
    c.drawRect({2, 2, 20, 14}, kDrawFilledAndStroked);
    c.drawEllipse({10, 8, 30, 25}, kDrawStroked);
    c.moveTo({0, 30});
    c.lineTo({25, 3});
    c.drawPoint({27, 27}, kWhiteCColor);
    c.drawString("ok", {0, 15, 30, 30});
}

TEST(DrawContext, OffsetShiftsEverything) {
    Surface plain(60, 60);
    CDrawContext a(plain);
    scene(a);
    Surface moved(60, 60);
    CDrawContext b(moved);
    b.setOffset({13, 21});
    EXPECT_EQ(b.getOffset(), (CPoint{13, 21}));
    scene(b);
    EXPECT_EQ(moved, guitest::shifted(plain, 13, 21));
}

TEST(DrawContext, ClipRectIsGivenInOffsetCoordinatesAndStaysOnTheSurface) {
    Surface s(50, 50);
    CDrawContext c(s);
    EXPECT_EQ(c.getClipRect(), s.bounds());
    c.setOffset({10, 10});
    c.setClipRect({0, 0, 5, 5}); // surface pixels 10..14
    EXPECT_EQ(c.getClipRect(), (CRect{0, 0, 5, 5}));
    // The clip is held to the surface, so taking the offset away leaves the same pixels clipped
    // and changes how they read: 10 to 15.
    c.setOffset({0, 0});
    EXPECT_EQ(c.getClipRect(), (CRect{10, 10, 15, 15}));
    c.setFillColor(kRed);
    c.fillRect({0, 0, 50, 50});
    EXPECT_EQ(guitest::inkBounds(s), (CRect{10, 10, 15, 15}));
    c.resetClipRect();
    EXPECT_EQ(c.getClipRect(), s.bounds());
}

TEST(DrawContext, TranslucentFillBlends) {
    Surface s(4, 4, kBlackCColor);
    CDrawContext c(s);
    c.setFillColor({255, 255, 255, 128});
    c.fillRect({1, 1, 3, 3});
    EXPECT_EQ(s.pixel(1, 1), (CColor{128, 128, 128, 255}));
    EXPECT_EQ(s.pixel(0, 0), kBlackCColor);
}

TEST(DrawContext, FontDefaultsFromTheDescription) {
    Surface s(1, 1);
    CDrawContext c(s);
    // Without a size the font's own is used, an explicit size wins over it, and null selects the
    // system font with its 12.
    c.setFont(kNormalFontVerySmall);
    EXPECT_EQ(c.getFont(), kNormalFontVerySmall);
    EXPECT_EQ(c.getFontSize(), 9);
    c.setFont(kNormalFont, 10);
    EXPECT_EQ(c.getFontSize(), 10);
    c.setFont(nullptr);
    EXPECT_EQ(c.getFont(), kSystemFont);
    EXPECT_EQ(c.getFontSize(), 12);
}

// What copying an offscreen must give, pixel by pixel.
Surface referenceCopy(Surface dest, const Surface& src, const CRect& destRect, CPoint srcOffset,
                      bool blend) {
    for (CCoord y = destRect.top; y < destRect.bottom; ++y)
        for (CCoord x = destRect.left; x < destRect.right; ++x) {
            const CCoord sx = srcOffset.x + x - destRect.left;
            const CCoord sy = srcOffset.y + y - destRect.top;
            // Parts of destRect beyond the source or the target are skipped, so there is no
            // stretching or repeating.
            if (!src.contains(sx, sy) || !dest.contains(x, y))
                continue;
            dest.setPixel(
                x, y, blend ? blendColor(dest.pixel(x, y), src.pixel(sx, sy)) : src.pixel(sx, sy));
        }
    return dest;
}

TEST(Offscreen, HasItsOwnBackgroundAndCopiesIntoAnotherContext) {
    COffscreenContext off(nullptr, 12, 9, {10, 20, 30, 255});
    EXPECT_EQ(off.getWidth(), 12);
    EXPECT_EQ(off.getHeight(), 9);
    EXPECT_EQ(off.getFrame(), nullptr);
    EXPECT_EQ(guitest::countPixels(off.surface(), {10, 20, 30, 255}), 12 * 9);
    off.setFillColor({200, 0, 0, 100});
    off.fillRect({2, 2, 8, 6});
    // Gives the last column, rows 0 to 8, a colour of its own, so a copy that is off by one at the
    // edge shows.
    off.setFrameColor({216, 216, 216, 255});
    off.moveTo({11, 0});
    off.lineTo({11, 8});

    std::mt19937 rng(99);
    // The rectangles match the source, exceed both the source and the target, and start at
    // negative coordinates; the offsets begin at the corner, inside and before the source.
    for (CRect dest : {CRect{0, 0, 12, 9}, CRect{5, 3, 30, 30}, CRect{-4, -2, 6, 5}}) {
        for (CPoint from : {CPoint{0, 0}, CPoint{3, 2}, CPoint{-2, -1}}) {
            const Surface base = guitest::randomSurface(20, 16, rng);
            Surface copied = base;
            CDrawContext c(copied);
            off.copyFrom(&c, dest, from);
            EXPECT_EQ(copied, referenceCopy(base, off.surface(), dest, from, false));
            Surface blended = base;
            CDrawContext cb(blended);
            off.copyTransparent(&cb, dest, from);
            EXPECT_EQ(blended, referenceCopy(base, off.surface(), dest, from, true));
        }
    }
    off.copyFrom(nullptr, {0, 0, 1, 1}); // no context, nothing to do
}

} // namespace
