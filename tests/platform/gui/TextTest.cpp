/*
 * Follows text from UTF-8 bytes to pixels: the decoder alone first, against a table of byte
 * sequences, then measuring and drawing through a CDrawContext on an off-screen Surface. TextImage
 * couples a surface with its context, and its draw answers the bounds of what was painted, so
 * placement, clipping and colour are judged from pixels. No stored pictures are used: images are
 * compared with each other, some of them shifted by whole pixels, or held against measured widths.
 */
#include "GuiTestSupport.h"

#include "platform/gui/DrawContext.h"
#include "platform/gui/FontEngine.h"
#include "platform/gui/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// Decodes to the end of the text. The loop has no step of its own: nextCodePoint moves pos
// forward, by at least one byte even for bad input, or this would never end.
std::u32string decodeAll(std::string_view text) {
    std::u32string out;
    for (std::size_t pos = 0; pos < text.size();)
        out += gui::nextCodePoint(text, pos);
    return out;
}

TEST(Utf8, WellFormedAndIllFormedSequences) {
    struct Case {
        std::string_view bytes;
        std::u32string expected;
    };
    // A valid beginning that is cut short gives one '?', while a byte that cannot start or
    // continue a sequence gives a '?' of its own. So F0 9F 98 is one, but in E0 80 80 the first 80
    // is not allowed after E0, which leaves three separate bad bytes.
    const Case cases[] = {
        {"Ab", U"Ab"},
        {"\xC3\xA9", U"\u00E9"},
        {"\xE2\x82\xAC", U"\u20AC"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
        {"\x80", U"?"}, // stray continuation byte
        {"\xC3", U"?"}, // cut short at the end
        {"\xC3"
         "A",
         U"?A"},                // cut short by the next character
        {"\xF0\x9F\x98", U"?"}, // a cut four-byte sequence is one '?'
        {"\xF0\x9F\x98z", U"?z"},
        {"\xC0\xAF", U"??"},                // overlong lead
        {"\xE0\x80\x80", U"???"},           // overlong three-byte form
        {"\xED\xA0\x80", U"???"},           // surrogate
        {"\xF4\x90\x80\x80", U"????"},      // above U+10FFFF
        {"\xF8\x88\x80\x80\x80", U"?????"}, // five-byte form
        {"\xFF\xFE", U"??"},
        {"a\xE2\x82", U"a?"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeAll(c.bytes), c.expected) << testing::PrintToString(std::string(c.bytes));
}

// Renders text in white onto a transparent surface.
struct TextImage {
    // Declared before context, which is built from it: members are initialised in the order of
    // their declaration.
    Surface surface{120, 40};
    CDrawContext context{surface};

    explicit TextImage(int size = 14) {
        context.setFont(kNormalFont, size);
        context.setFontColor(kWhiteCColor);
    }
    // Answers the bounds of all ink on the surface, earlier draws included, so a case that wants
    // only its own ink needs a fresh TextImage.
    CRect draw(const char* text, const CRect& r, CHoriTxtAlign align = kCenterText) {
        context.drawString(text, r, false, align);
        return guitest::inkBounds(surface);
    }
};

TEST(Text, InkStaysInsideItsRectAndShows) {
    // A roomy box, two too small for the text and one that begins outside the surface.
    const CRect boxes[] = {{10, 5, 110, 35}, {0, 0, 30, 10}, {50, 20, 70, 28}, {-20, -5, 40, 12}};
    for (const CRect& box : boxes)
        for (CHoriTxtAlign align : {kLeftText, kCenterText, kRightText}) {
            TextImage t;
            const CRect ink = t.draw("Wg|Ql 0.25 dB \xC3\xA9\xE2\x82\xAC", box, align);
            ASSERT_FALSE(ink.isEmpty()) << box;
            // Containment by union: ink within the box leaves the box as it was, while ink
            // reaching to 111 in a box that ends at 110 would widen it.
            CRect inside = ink;
            inside.unite(box);
            EXPECT_EQ(inside, box) << "ink " << ink << " outside " << box;
        }
}

TEST(Text, RendersWithFullCoverageInTheFontColour) {
    TextImage t(18);
    t.context.setFontColor({20, 200, 90, 255});
    t.draw("HIL", {0, 0, 120, 40});
    EXPECT_GT(guitest::countPixels(t.surface, {20, 200, 90, 255}), 10);
    // Antialiased: partial coverage somewhere too, in the same colour.
    bool partial = false;
    for (CCoord y = 0; y < 40; ++y)
        for (CCoord x = 0; x < 120; ++x) {
            const CColor c = t.surface.pixel(x, y);
            if (c.alpha == 0)
                continue;
            // Partial coverage may lower only the alpha. Were the channels scaled by it, a half
            // covered pixel would read 10 here instead of 20.
            EXPECT_EQ(c.red, 20);
            EXPECT_EQ(c.green, 200);
            partial = partial || c.alpha < 255;
        }
    EXPECT_TRUE(partial);

    // A font colour with zero alpha must leave the surface untouched.
    TextImage invisible;
    invisible.context.setFontColor({255, 255, 255, 0});
    EXPECT_TRUE(invisible.draw("HIL", {0, 0, 120, 40}).isEmpty());
}

TEST(Text, WidthGrowsWithTheStringAndTheSize) {
    // Measuring needs a context but no room to draw, so one pixel will do.
    Surface s(1, 1);
    CDrawContext c(s);
    c.setFont(kNormalFont);
    EXPECT_EQ(c.getStringWidth(""), 0);
    EXPECT_EQ(c.getStringWidth(nullptr), 0);
    std::string text;
    CCoord last = 0;
    for (char ch : std::string("Sorvane 1.0 dB")) {
        text += ch;
        const CCoord w = c.getStringWidth(text.c_str());
        // Strictly greater, so the blanks and the point must add width too.
        EXPECT_GT(w, last) << text;
        last = w;
    }
    // From here on last holds the width of the whole string in the normal font, the yardstick for
    // the three comparisons below.
    c.setFont(kNormalFontVeryBig);
    EXPECT_GT(c.getStringWidth(text.c_str()), last);
    c.setFont(kNormalFont, 9);
    EXPECT_LT(c.getStringWidth(text.c_str()), last);
    EXPECT_EQ(c.getFontSize(), 9);
    c.setFont(kNormalFont, 12, kBoldFace);
    EXPECT_GT(c.getStringWidth(text.c_str()), last);
}

TEST(Text, AlignmentMovesTheSameInkByWholePixels) {
    const CRect box{4, 2, 104, 30};
    const char* text = "Level";
    TextImage left;
    const CRect l = left.draw(text, box, kLeftText);
    TextImage centre;
    const CRect c = centre.draw(text, box, kCenterText);
    TextImage right;
    const CRect r = right.draw(text, box, kRightText);
    const CCoord width = left.context.getStringWidth(text);

    // Left starts at the rect's edge, right ends the advance at the other edge.
    const CCoord toRight = r.left - l.left;
    // Both images have the same gap between the rect's edge and the first ink, so it cancels out.
    // With a measured width of 37 in this box of 100, the ink must move by 63.
    EXPECT_EQ(toRight, box.width() - width);
    // Centred: the spare room split within a pixel.
    const CCoord before = c.left - l.left;
    const CCoord after = box.width() - width - before;
    // An odd remainder cannot be halved: 63 spare pixels split into 31 and 32, which still passes.
    EXPECT_LE(std::abs(before - after), 1);
    // Equal surfaces also mean equal antialiasing. A shift by part of a pixel would change the
    // coverage at the glyph edges and fail here.
    EXPECT_EQ(centre.surface, guitest::shifted(left.surface, before, 0));
    EXPECT_EQ(right.surface, guitest::shifted(left.surface, toRight, 0));
}

TEST(Text, VerticallyCentred) {
    // Two more rows of room move the text down by exactly one.
    TextImage a;
    a.draw("Hg", {0, 0, 120, 20});
    TextImage b;
    b.draw("Hg", {0, 0, 120, 22});
    EXPECT_EQ(b.surface, guitest::shifted(a.surface, 0, 1));
    // Room above and below the ink of "Hg" roughly equal.
    const CRect ink = guitest::inkBounds(a.surface);
    EXPECT_LE(std::abs(ink.top - (20 - ink.bottom)), 3) << ink;
}

TEST(Text, IllFormedBytesDrawAsQuestionMarks) {
    TextImage bad;
    // The literal is split because a hex escape takes every hex digit that follows, and 'b' is
    // one.
    bad.draw("a\xFF"
             "b\xE2\x82",
             {0, 0, 120, 40});
    TextImage good;
    good.draw("a?b?", {0, 0, 120, 40});
    EXPECT_EQ(bad.surface, good.surface);
    // Measuring has to replace bad bytes just as drawing does, or aligned text would be misplaced.
    EXPECT_EQ(bad.context.getStringWidth("a\xFF"
                                         "b\xE2\x82"),
              good.context.getStringWidth("a?b?"));
}

TEST(Text, ClipAndOffsetBoundTheText) {
    TextImage t;
    t.context.setOffset({10, 5});
    // The clip is relative to the offset: 0 to 30 across means 10 to 40 on the surface, which
    // gives the limits checked below.
    t.context.setClipRect({0, 0, 30, 30});
    t.draw("MMMMMMMM", {0, 0, 100, 30});
    const CRect ink = guitest::inkBounds(t.surface);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 40);
    EXPECT_GE(ink.top, 5);
}

TEST(Text, OpaqueFillsTheRectFirst) {
    Surface s(40, 20, kTransparentCColor);
    CDrawContext c(s);
    c.setFillColor({0, 0, 200, 255});
    c.setFontColor(kWhiteCColor);
    const CRect box{5, 3, 35, 17};
    c.drawString("x", box, true);
    EXPECT_EQ(guitest::inkBounds(s), box);
    // The box has 30 x 14 = 420 pixels. More than 210 must keep the fill colour, but not all 420,
    // as they would if the fill came after the text and covered it.
    EXPECT_GT(guitest::countPixels(s, {0, 0, 200, 255}), box.width() * box.height() / 2);
    EXPECT_LT(guitest::countPixels(s, {0, 0, 200, 255}), box.width() * box.height());
}

TEST(Text, UnderlineAddsInkBelowTheBaseline) {
    TextImage plain;
    // No letter of "ace" descends, so the plain ink ends about the baseline and the underline has
    // to show below it.
    const CRect p = plain.draw("ace", {0, 0, 120, 40});
    TextImage underlined;
    underlined.context.setFont(kNormalFont, 14, kUnderlineFace);
    const CRect u = underlined.draw("ace", {0, 0, 120, 40});
    EXPECT_GT(u.bottom, p.bottom);
}

} // namespace
