/*
 * Bitmap drawing is checked against a slow loop that works out each destination pixel on its own,
 * over random positions, offsets and clips from a fixed seed. The remaining tests cover the ends
 * of the alpha range, PNG decoding, loading by resource id and the reference count. A bitmap made
 * with new starts with one reference, which the test gives back through forget instead of delete.
 */
#include "GuiTestSupport.h"

#include "platform/gui/Bitmap.h"
#include "platform/gui/DrawContext.h"
#include "platform/gui/PngCodec.h"

#include <gtest/gtest.h>

namespace {

// What drawing src into a context must give: the context's offset and clip applied by hand.
enum class Mode { copy, blend };

// Takes dest by value, so the caller's base stays as it was. Both rectangles are first moved into
// surface pixels; after that x and y need no further offset. With destRect.left at 5 and
// srcOffset.x at 2, column 7 reads source column 4.
Surface reference(Surface dest, const Surface& src, CRect destRect, CPoint srcOffset,
                  CPoint ctxOffset, CRect clip, Mode mode, uint8_t alpha = 255) {
    destRect.offset(ctxOffset.x, ctxOffset.y);
    clip.offset(ctxOffset.x, ctxOffset.y);
    for (CCoord y = 0; y < dest.height(); ++y)
        for (CCoord x = 0; x < dest.width(); ++x) {
            if (!destRect.pointInside({x, y}) || !clip.pointInside({x, y}))
                continue;
            const CCoord sx = srcOffset.x + x - destRect.left;
            const CCoord sy = srcOffset.y + y - destRect.top;
            // A negative source offset or a rectangle larger than the image leaves these pixels as
            // they were.
            if (!src.contains(sx, sy))
                continue;
            CColor c = src.pixel(sx, sy);
            if (mode == Mode::copy) {
                dest.setPixel(x, y, c);
                continue;
            }
            // Scales the pixel's own alpha with rounding: 200 at alpha 128 gives 25727 / 255 =
            // 100. At 255 the value comes back unchanged, so the default is a plain blend.
            c.alpha = static_cast<uint8_t>((c.alpha * alpha + 127) / 255);
            dest.setPixel(x, y, blendColor(dest.pixel(x, y), c));
        }
    return dest;
}

TEST(Bitmap, DrawWithOffsetsMatchesAReferenceLoop) {
    std::mt19937 rng(42);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    CBitmap* bitmap = new CBitmap(guitest::randomSurface(19, 13, rng));
    for (int round = 0; round < 300; ++round) {
        const Surface base = guitest::randomSurface(32, 24, rng);
        // Rectangles may start off the 32 x 24 surface, run past it or be empty.
        const CRect dest = CRect::fromSize(pick(-10, 30), pick(-10, 20), pick(0, 25), pick(0, 20));
        const CPoint from{pick(-8, 22), pick(-8, 16)};
        const CPoint offset{pick(-6, 6), pick(-6, 6)};
        const CRect clip = CRect::fromSize(pick(-5, 25), pick(-5, 20), pick(0, 30), pick(0, 25));
        const int kind = round % 4;
        const auto alpha = static_cast<uint8_t>(pick(0, 255));

        Surface out = base;
        CDrawContext c(out);
        c.setOffset(offset);
        c.setClipRect(clip);
        Surface expected;
        const Surface& src = bitmap->pixels();
        switch (kind) {
        case 0:
            bitmap->setNoAlpha(true);
            bitmap->draw(&c, dest, from);
            expected = reference(base, src, dest, from, offset, clip, Mode::copy);
            break;
        case 1:
            bitmap->setNoAlpha(false);
            bitmap->draw(&c, dest, from);
            expected = reference(base, src, dest, from, offset, clip, Mode::blend);
            break;
        case 2:
            bitmap->setNoAlpha(true); // transparent drawing blends regardless
            bitmap->drawTransparent(&c, dest, from);
            expected = reference(base, src, dest, from, offset, clip, Mode::blend);
            break;
        case 3:
            // The no-alpha flag is still true from the round before, since kind 3 follows kind 2,
            // and the drawing must blend all the same.
            bitmap->drawAlphaBlend(&c, dest, from, alpha);
            expected = reference(base, src, dest, from, offset, clip, Mode::blend, alpha);
            break;
        }
        ASSERT_EQ(out, expected) << "round " << round << " kind " << kind << " dest " << dest
                                 << " from " << from << " offset " << offset << " clip " << clip;
    }
    // Without a context the call must return and draw nothing.
    bitmap->draw(nullptr, {0, 0, 5, 5});
    bitmap->forget();
}

TEST(Bitmap, AlphaBlendEndsAreExact) {
    std::mt19937 rng(4);
    CBitmap* bitmap = new CBitmap(guitest::randomSurface(8, 8, rng));
    const Surface base = guitest::randomSurface(8, 8, rng);
    Surface none = base;
    CDrawContext c0(none);
    // Alpha 0 must leave the base untouched to the bit, and 255 below must match the plain
    // transparent drawing, so rounding may not creep in at either end.
    bitmap->drawAlphaBlend(&c0, {0, 0, 8, 8}, {}, 0);
    EXPECT_EQ(none, base);
    Surface full = base;
    CDrawContext c1(full);
    bitmap->drawAlphaBlend(&c1, {0, 0, 8, 8}, {}, 255);
    Surface transparent = base;
    CDrawContext c2(transparent);
    bitmap->drawTransparent(&c2, {0, 0, 8, 8});
    EXPECT_EQ(full, transparent);
    bitmap->forget();
}

TEST(Bitmap, SizesAndLoadedState) {
    CBitmap* blank = new CBitmap(5, 3);
    EXPECT_EQ(blank->getWidth(), 5);
    EXPECT_EQ(blank->getHeight(), 3);
    EXPECT_TRUE(blank->isLoaded());
    EXPECT_FALSE(blank->getNoAlpha());
    EXPECT_EQ(guitest::countPixels(blank->pixels(), kTransparentCColor), 15);
    blank->forget();

    std::mt19937 rng(1);
    const Surface image = guitest::randomSurface(6, 4, rng);
    CBitmap* decoded = CBitmap::fromPng(encodePng(image));
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->pixels(), image);
    decoded->forget();
    const unsigned char junk[] = {0x89, 'P', 'N', 'G', 1, 2, 3};
    EXPECT_EQ(CBitmap::fromPng(junk), nullptr);
}

TEST(Bitmap, LoadsPngResourcesOnly) {
    CBitmap* bitmap = new CBitmap(100);
    EXPECT_TRUE(bitmap->isLoaded());
    EXPECT_EQ(bitmap->getResourceId(), 100);
    ASSERT_EQ(bitmap->getWidth(), 3);
    ASSERT_EQ(bitmap->getHeight(), 2);
    // Listed row by row, so index 4 is column 1 of row 1. Colours under alpha 0 and 4 must survive
    // loading, which they would not if they were multiplied by alpha on the way.
    const CColor expected[6] = {{255, 0, 0, 255}, {0, 255, 0, 128},     {0, 0, 255, 0},
                                {1, 2, 3, 4},     {250, 251, 252, 253}, {128, 128, 128, 255}};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(bitmap->pixels().pixel(i % 3, i / 3), expected[i]) << i;
    bitmap->forget();

    // Another type, bytes that are no PNG, no such resource: an empty bitmap, not loaded.
    for (int id : {101, 102, 4242}) {
        CBitmap* missing = new CBitmap(id);
        EXPECT_FALSE(missing->isLoaded()) << id;
        EXPECT_EQ(missing->getWidth(), 0);
        EXPECT_EQ(missing->getHeight(), 0);
        Surface s(4, 4, kWhiteCColor);
        CDrawContext c(s);
        missing->draw(&c, {0, 0, 4, 4});
        EXPECT_EQ(guitest::countPixels(s, kWhiteCColor), 16);
        missing->forget();
    }
}

// Counts destructor runs; the test sets it to 0 first.
int destroyed = 0;

struct CountedBitmap : CBitmap {
    CountedBitmap() : CBitmap(2, 2) {}
    ~CountedBitmap() override { ++destroyed; }
};

TEST(ReferenceCounter, ForgetToZeroDeletes) {
    destroyed = 0;
    auto* b = new CountedBitmap;
    EXPECT_EQ(b->getNbReference(), 1);
    b->remember();
    b->remember();
    EXPECT_EQ(b->getNbReference(), 3);
    b->forget();
    b->forget();
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(b->getNbReference(), 1);
    b->forget();
    EXPECT_EQ(destroyed, 1);

    // A copy starts with its own single reference.
    CBitmap original(3, 3);
    // Raises the count to 2 before copying, so a copied count would show as something other than
    // 1.
    original.remember();
    CBitmap copy(original);
    EXPECT_EQ(copy.getNbReference(), 1);
    EXPECT_EQ(copy.pixels(), original.pixels());
}

} // namespace
