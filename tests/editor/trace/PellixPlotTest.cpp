// The trace against a plain model of it: columns, scrolling, clamping, and where it may draw.
#include "TraceReference.h"

#include "editor/controls/PellixPlot.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/DrawContext.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <vector>

using tracetest::expectedTrace;
using tracetest::Pair;
using tracetest::patternedScreen;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr CColor kSentinel{1, 2, 3, 4};

// A trace at (0, 0) over a patterned screen of its own size; the fixture keeps the screen's
// reference, as the editor's bitmap table does.
struct Trace {
    Trace(CCoord w, CCoord h, bool withScreen = true)
        : screen(patternedScreen(w, h)), bitmap(withScreen ? new CBitmap(screen) : nullptr),
          plot(std::make_unique<CPellixPlot>(CRect(0, 0, w, h), nullptr, 7, bitmap)) {}
    ~Trace() {
        plot.reset();
        if (bitmap)
            bitmap->forget();
    }
    Surface render() {
        Surface out(screen.width(), screen.height(), kSentinel);
        CDrawContext context(out);
        plot->draw(&context);
        return out;
    }
    void add(const std::vector<Pair>& pairs) {
        for (const Pair& p : pairs) {
            plot->addValue(p.min, p.max);
            history.push_back(p);
        }
    }

    Surface screen;
    CBitmap* bitmap;
    std::unique_ptr<CPellixPlot> plot;
    std::vector<Pair> history;
};

// The rows that column x shows in the trace colour, top to bottom.
std::vector<CCoord> litRows(const Surface& s, CCoord x) {
    std::vector<CCoord> rows;
    for (CCoord y = 0; y < s.height(); ++y)
        if (s.pixel(x, y) == CPellixPlot::kTraceColor)
            rows.push_back(y);
    return rows;
}

} // namespace

TEST(PellixPlot, FreshTraceShowsOnlyItsScreen) {
    Trace t(40, 30);
    EXPECT_EQ(t.plot->getNumColumns(), 40);
    EXPECT_EQ(t.plot->getWriteIndex(), -1);
    EXPECT_EQ(t.render(), t.screen);
}

TEST(PellixPlot, WithoutScreenDrawsOnBlack) {
    Trace t(12, 10, false);
    t.add({{-1.0f, 1.0f}});
    EXPECT_EQ(t.render(), expectedTrace(Surface(12, 10, kBlackCColor), t.history));
}

// Where single pairs land, by the rounding of the rows: 0.5 is added and the sum truncated, so a
// negative product rounds up.
TEST(PellixPlot, ColumnRowsOfKnownPairs) {
    const struct {
        CCoord height;
        Pair pair;
        CCoord top, bottom; // lit rows, inclusive; top > bottom means none
    } cases[] =
        {
            {100, {-0.5f, 0.5f}, 25, 74}, // -24.5 truncates to -24
            {100, {-1.0f, 1.0f}, 0, 99},
            {100, {0.0f, 1.0f}, 0, 50},
            {100, {-1.0f, 0.0f}, 50, 99},
            {100, {0.25f, 0.25f}, 1, 0}, // same row at both ends: nothing
            {100, {0.0f, 0.0f}, 1, 0},
            {100, {0.004f, 0.006f}, 1, 0}, // 0.2 and 0.3 of a row: both round to the zero row
            {100, {0.5f, -0.5f}, 25, 74},  // swapped ends draw the same bar
            {81, {-1.0f, 1.0f}, 0, 79},    // odd height: zero on row 40
            {2, {-1.0f, 1.0f}, 0, 1},
            {1, {-1.0f, 1.0f}, 1, 0}, // a one-row screen has no room for a bar
        };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "height " << c.height << " pair " << c.pair.min << ", " << c.pair.max);
        Trace t(8, c.height);
        t.add({c.pair});
        const Surface s = t.render();
        std::vector<CCoord> want;
        for (CCoord y = c.top; y <= c.bottom; ++y)
            want.push_back(y);
        EXPECT_EQ(litRows(s, 7), want);
        EXPECT_EQ(s, expectedTrace(t.screen, t.history));
    }
}

TEST(PellixPlot, KnownSequenceGivesExpectedColumns) {
    Trace t(24, 50);
    std::vector<Pair> pairs;
    for (int i = 0; i < 17; ++i) {
        const float a = static_cast<float>(i) / 16.0f;
        pairs.push_back({-a, a * 0.5f});
    }
    t.add(pairs);
    EXPECT_EQ(t.plot->getWriteIndex(), 16);
    EXPECT_FLOAT_EQ(t.plot->getColumnMin(16), -1.0f);
    EXPECT_FLOAT_EQ(t.plot->getColumnMax(16), 0.5f);
    // The newest pair is the rightmost column, the first one 16 columns to its left.
    const Surface s = t.render();
    EXPECT_EQ(litRows(s, 23).front(), tracetest::rowOf(50, 0.5f));
    EXPECT_EQ(litRows(s, 23).back(), tracetest::rowOf(50, -1.0f));
    EXPECT_TRUE(litRows(s, 7).empty());  // the first pair, (0, 0)
    EXPECT_EQ(litRows(s, 8).size(), 3u); // the second, rows 24 to 26
    EXPECT_TRUE(litRows(s, 6).empty());  // never written
    EXPECT_EQ(s, expectedTrace(t.screen, t.history));
}

// Every append moves the picture one pixel to the left, also once the ring has wrapped, and
// redrawing without new values changes nothing.
TEST(PellixPlot, ScrollsOneColumnPerValueAcrossTheWrap) {
    constexpr CCoord kWidth = 16;
    Trace t(kWidth, 40);
    for (int i = 0; i < 3 * kWidth + 5; ++i) {
        const float level = static_cast<float>((i * 7) % 19) / 18.0f;
        t.add({{-level, level * (i % 2 == 0 ? 1.0f : 0.3f)}});
        const Surface s = t.render();
        ASSERT_EQ(s, expectedTrace(t.screen, t.history)) << "after " << i + 1 << " values";
        ASSERT_EQ(t.render(), s);
    }
}

TEST(PellixPlot, FirstValueScrollsOutAfterColumnsPlusOne) {
    constexpr CCoord kWidth = 10;
    Trace t(kWidth, 20);
    t.add({{-1.0f, 1.0f}});
    for (int i = 1; i < kWidth; ++i)
        t.add({{0.0f, 0.0f}});
    EXPECT_EQ(litRows(t.render(), 0).size(), 20u); // the first value is the oldest column
    t.add({{0.0f, 0.0f}});
    EXPECT_EQ(t.render(), t.screen);
}

// Readings off the screen or not finite draw as their clamped equivalents and are kept clamped.
TEST(PellixPlot, ClampsOutOfRangeAndNonFiniteValues) {
    const struct {
        Pair given, shown;
    } cases[] = {
        {{-3.0f, 3.0f}, {-1.0f, 1.0f}},
        {{-kInf, kInf}, {-1.0f, 1.0f}},
        {{kInf, -kInf}, {1.0f, -1.0f}},
        {{kNaN, 0.5f}, {0.0f, 0.5f}},
        {{-0.25f, kNaN}, {-0.25f, 0.0f}},
        {{kNaN, kNaN}, {0.0f, 0.0f}},
        {{-1e30f, 1.0000001f}, {-1.0f, 1.0f}},
        {{std::numeric_limits<float>::denorm_min(), 2.0f}, {0.0f, 1.0f}},
    };
    Trace given(static_cast<CCoord>(std::size(cases)), 64);
    Trace shown(static_cast<CCoord>(std::size(cases)), 64);
    for (const auto& c : cases) {
        given.plot->addValue(c.given.min, c.given.max);
        shown.add({c.shown});
        const int slot = given.plot->getWriteIndex();
        EXPECT_GE(given.plot->getColumnMin(slot), -1.0f);
        EXPECT_LE(given.plot->getColumnMax(slot), 1.0f);
        EXPECT_FALSE(std::isnan(given.plot->getColumnMin(slot)) ||
                     std::isnan(given.plot->getColumnMax(slot)));
    }
    EXPECT_EQ(given.render(), shown.render());
    EXPECT_EQ(shown.render(), expectedTrace(shown.screen, shown.history));
}

// Drawn with no clip at all, at an odd place, with a context offset and full-scale bars, the
// trace changes exactly its own rectangle.
TEST(PellixPlot, NeverDrawsOutsideItsRectangle) {
    const Surface screen = patternedScreen(37, 23);
    CBitmap* bitmap = new CBitmap(screen);
    CPellixPlot plot(CRect::fromSize(13, 9, 37, 23), nullptr, 0, bitmap);
    for (int i = 0; i < 50; ++i)
        plot.addValue(i % 2 ? -kInf : -5.0f, i % 3 ? 5.0f : kInf);
    for (const CPoint offset : {CPoint(0, 0), CPoint(-13, -9), CPoint(30, 20)}) {
        SCOPED_TRACE(testing::Message() << "offset " << offset.x << ", " << offset.y);
        Surface out(90, 60, kSentinel);
        CDrawContext context(out);
        context.setOffset(offset);
        plot.draw(&context);
        const CRect inside = CRect::fromSize(13, 9, 37, 23).offset(offset.x, offset.y);
        int changed = 0;
        for (CCoord y = 0; y < out.height(); ++y)
            for (CCoord x = 0; x < out.width(); ++x) {
                if (inside.pointInside({x, y}))
                    changed += out.pixel(x, y) == kSentinel ? 0 : 1;
                else
                    ASSERT_EQ(out.pixel(x, y), kSentinel) << x << ", " << y;
            }
        CRect visible = inside;
        visible.bound(out.bounds());
        EXPECT_EQ(changed, visible.width() * visible.height());
    }
    // The same holds under a clip narrower than the trace: only the clipped part changes.
    Surface out(90, 60, kSentinel);
    CDrawContext context(out);
    context.setClipRect(CRect(20, 12, 30, 20));
    plot.draw(&context);
    for (CCoord y = 0; y < out.height(); ++y)
        for (CCoord x = 0; x < out.width(); ++x)
            ASSERT_EQ(CRect(20, 12, 30, 20).pointInside({x, y}), out.pixel(x, y) != kSentinel)
                << x << ", " << y;
    bitmap->forget();
}

TEST(PellixPlot, EmptyRectanglesHoldNoColumnsAndDrawNothing) {
    for (const CRect r : {CRect(5, 5, 5, 30), CRect(5, 5, 2, 30), CRect(5, 5, 30, 5)}) {
        CPellixPlot plot(r, nullptr, 0, nullptr);
        EXPECT_EQ(plot.getNumColumns(), std::max(0, r.width()));
        for (int i = 0; i < 5; ++i)
            plot.addValue(-1.0f, 1.0f);
        Surface out(40, 40, kSentinel);
        CDrawContext context(out);
        plot.draw(&context);
        EXPECT_EQ(out, Surface(40, 40, kSentinel));
        EXPECT_FALSE(plot.isDirty());
    }
}

// A view resized after construction keeps its newest column at the right edge.
TEST(PellixPlot, ResizedViewKeepsTheNewestColumnAtTheRight) {
    Trace t(20, 30);
    for (int i = 0; i < 25; ++i)
        t.add({{-static_cast<float>(i % 5) / 4.0f, static_cast<float>(i % 3) / 2.0f}});
    for (const CCoord width : {8, 20, 32}) {
        SCOPED_TRACE(testing::Message() << "width " << width);
        t.plot->setViewSize(CRect(0, 0, width, 30));
        Surface out(width, 30, kSentinel);
        CDrawContext context(out);
        t.plot->draw(&context);
        // The screen is drawn from its top left and the columns from the right; what the view has
        // beyond the 20 columns (and the screen) stays black.
        Surface screen(width, 30, kBlackCColor);
        for (CCoord y = 0; y < 30; ++y)
            for (CCoord x = 0; x < std::min<CCoord>(width, 20); ++x)
                screen.setPixel(x, y, t.screen.pixel(x, y));
        std::vector<Pair> kept(t.history.end() - std::min<CCoord>(width, 20), t.history.end());
        EXPECT_EQ(out, expectedTrace(screen, kept));
    }
}

TEST(PellixPlot, AddingAValueMarksItDirtyAndDrawingClearsIt) {
    Trace t(10, 10);
    t.render();
    EXPECT_FALSE(t.plot->isDirty());
    t.plot->addValue(-0.5f, 0.5f);
    EXPECT_TRUE(t.plot->isDirty());
    t.render();
    EXPECT_FALSE(t.plot->isDirty());
}

TEST(PellixPlot, IsTypeOfItsOwnClassAndItsBasesOnly) {
    CPellixPlot plot(CRect(0, 0, 4, 4), nullptr, 0, nullptr);
    for (const char* yes : {"CPellixPlot", "CControl", "CView"})
        EXPECT_TRUE(plot.isTypeOf(yes)) << yes;
    for (const char* no : std::initializer_list<const char*>{"CKnob", "cpellixplot", "CPellix",
                                                             "CReferenceCounter", "", nullptr})
        EXPECT_FALSE(plot.isTypeOf(no)) << (no ? no : "null");
}

// A copy shows the same trace and goes on by itself; each holds its own columns and its own
// reference on the screen.
TEST(PellixPlot, CopyIsIndependent) {
    Trace t(12, 20);
    t.add({{-1.0f, 0.5f}, {-0.25f, 0.75f}, {0.0f, 1.0f}});
    const long before = t.bitmap->getNbReference();
    std::unique_ptr<CView> view(t.plot->newCopy());
    auto* copy = dynamic_cast<CPellixPlot*>(view.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(t.bitmap->getNbReference(), before + 1);
    EXPECT_EQ(copy->getTag(), 7);
    EXPECT_EQ(copy->getWriteIndex(), t.plot->getWriteIndex());
    EXPECT_EQ(copy->getTraceBackground(), t.bitmap);

    const Surface original = t.render();
    Surface fromCopy(12, 20, kSentinel);
    CDrawContext context(fromCopy);
    copy->draw(&context);
    EXPECT_EQ(fromCopy, original);

    copy->addValue(-1.0f, 1.0f);
    EXPECT_EQ(t.render(), original);
    EXPECT_FLOAT_EQ(t.plot->getColumnMin(3), 0.0f);
    EXPECT_FLOAT_EQ(copy->getColumnMin(3), -1.0f);
    view.reset();
    EXPECT_EQ(t.bitmap->getNbReference(), before);
}

TEST(PellixPlot, KeepsItsScreenAliveOnItsOwnReference) {
    CBitmap* bitmap = new CBitmap(patternedScreen(6, 6));
    CPellixPlot plot(CRect(0, 0, 6, 6), nullptr, 0, bitmap);
    bitmap->forget(); // the bitmap table lets go first
    Surface out(6, 6, kSentinel);
    CDrawContext context(out);
    plot.draw(&context);
    EXPECT_EQ(out, patternedScreen(6, 6));
}
