#include "ViewsTestSupport.h"

#include "platform/gui/controls/AnimKnob.h"
#include "platform/gui/controls/Knob.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace viewtest;

namespace {

constexpr long kTag = 7;
// The knob's rect in the frame; its centre is at (50, 50).
const CRect kKnobRect(30, 30, 70, 70);

struct KnobRig {
    explicit KnobRig(long mode) : editor(log, mode), listener(log) {
        knob = new CKnob(kKnobRect, &listener, kTag, nullptr, nullptr);
        frame.addView(knob);
    }
    // Press, moves, release, as a host window would send them.
    void drag(std::initializer_list<CPoint> points, long buttons = kLButton) {
        auto it = points.begin();
        frame.onMouseDown(CPoint(*it), buttons);
        for (++it; it != points.end(); ++it)
            frame.onMouseMoved(CPoint(*it), buttons);
        frame.onMouseUp(CPoint(*(points.end() - 1)), 0);
    }
    // begin, one or more changes, end, in the order the contract gives.
    void expectOneEdit() const {
        ASSERT_GE(log.size(), 5u);
        const std::string tag = std::to_string(kTag);
        EXPECT_EQ(log[0], "listener-begin " + tag);
        EXPECT_EQ(log[1], "begin " + tag);
        for (std::size_t i = 2; i + 2 < log.size(); ++i)
            EXPECT_EQ(log[i], "changed " + tag) << i;
        EXPECT_EQ(log[log.size() - 2], "end " + tag);
        EXPECT_EQ(log.back(), "listener-end " + tag);
    }

    Log log;
    RecordingEditor editor;
    RecordingListener listener;
    CFrame frame{CRect(0, 0, 100, 100), nullptr, &editor};
    CKnob* knob;
};

TEST(Knob, LinearDragIsOneEditAndFollowsTheDistance) {
    KnobRig rig(kLinearMode);
    rig.knob->setValue(0.2f);
    rig.drag({{50, 50}, {50, 40}, {60, 40}, {60, 0}}); // up 10, right 10, up 40 = 60 pixels
    rig.expectOneEdit();
    EXPECT_NEAR(rig.knob->getValue(), 0.2f + 60.0f / 200.0f, 1e-5f);
    EXPECT_EQ(rig.listener.values.size(), 3u);
    EXPECT_TRUE(std::is_sorted(rig.listener.values.begin(), rig.listener.values.end()));

    // Shift makes the same way cover the knob's zoom factor fewer steps; the end clamps.
    rig.knob->setValue(0.2f);
    rig.drag({{50, 50}, {50, -10}}, kLButton | kShift);
    EXPECT_NEAR(rig.knob->getValue(), 0.2f + 60.0f / 300.0f, 1e-5f);
    rig.drag({{50, 50}, {50, -500}});
    EXPECT_EQ(rig.knob->getValue(), 1.0f);
    rig.drag({{50, 50}, {-900, 50}});
    EXPECT_EQ(rig.knob->getValue(), 0.0f);
}

TEST(Knob, ValueFromPointFollowsTheAngleOverTheArc) {
    CKnob knob(CRect(0, 0, 40, 40), nullptr, 0, nullptr, nullptr);
    // Clockwise from lower left (135 degrees on screen) over 270 degrees to lower right.
    struct Case {
        CPoint p;
        float value;
    } cases[] = {
        {{2, 38}, 0.0f},         {{0, 20}, 1.0f / 6.0f}, {{20, 0}, 0.5f},
        {{40, 20}, 5.0f / 6.0f}, {{38, 38}, 1.0f},       {{17, 39}, 0.0f}, // in the gap, left half
        {{23, 39}, 1.0f},                                                  // in the gap, right half
    };
    for (const Case& c : cases)
        EXPECT_NEAR(knob.valueFromPoint(c.p), c.value, 0.01f) << c.p.x << "," << c.p.y;
    // The handle sits where valueFromPoint reads the value back.
    for (float v : {0.0f, 0.3f, 0.5f, 0.9f, 1.0f}) {
        knob.setValue(v);
        CPoint p;
        knob.valueToPoint(p);
        EXPECT_NEAR(knob.valueFromPoint(p), v, 0.03f) << v;
    }
}

TEST(Knob, CircularDragFollowsThePointerAndStopsAtTheGap) {
    KnobRig rig(kCircularMode);
    rig.knob->setValue(0.5f);
    rig.drag({{50, 32}, {68, 50}}); // top, then right
    rig.expectOneEdit();
    EXPECT_NEAR(rig.knob->getValue(), 5.0f / 6.0f, 0.01f);

    // Across the gap from the high end to the low end: the value stays at the top.
    rig.knob->setValue(0.9f);
    rig.drag({{68, 66}, {53, 69}, {47, 69}, {32, 66}});
    EXPECT_EQ(rig.knob->getValue(), 1.0f);
    // Back over the arc it follows again.
    rig.drag({{68, 66}, {68, 50}, {50, 31}});
    EXPECT_NEAR(rig.knob->getValue(), 0.5f, 0.01f);
}

TEST(Knob, RelativeCircularDragTurnsByTheAngleFromThePress) {
    KnobRig rig(kRelativCircularMode);
    rig.knob->setValue(0.25f);
    rig.drag({{50, 32}, {63, 37}, {68, 50}}); // a quarter turn clockwise from wherever
    rig.expectOneEdit();
    EXPECT_NEAR(rig.knob->getValue(), 0.25f + 1.0f / 3.0f, 0.01f);
}

TEST(Knob, AltSwapsLinearAndCircularForTheDrag) {
    KnobRig rig(kLinearMode);
    rig.knob->setValue(0.5f);
    rig.drag({{50, 32}, {68, 50}}, kLButton | kAlt); // circular: right is 5/6
    EXPECT_NEAR(rig.knob->getValue(), 5.0f / 6.0f, 0.01f);
    rig.editor.setKnobMode(kCircularMode);
    rig.knob->setValue(0.5f);
    rig.drag({{50, 50}, {50, 10}}, kLButton | kAlt); // linear: 40 up
    EXPECT_NEAR(rig.knob->getValue(), 0.7f, 1e-5f);
}

TEST(Knob, ControlClickAndDoubleClickResetToTheDefaultAsOneEdit) {
    struct Case {
        long buttons;
        bool resets;
    } cases[] = {
        {kLButton | kControl, true},
        {kLButton | kDoubleClick, true},
        {kLButton | kControl | kShift, false},
        {kRButton | kControl, false},
        {kLButton, false},
    };
    for (const Case& c : cases) {
        KnobRig rig(kLinearMode);
        rig.knob->setDefaultValue(0.25f);
        rig.knob->setValue(0.8f);
        const CMouseEventResult result = rig.frame.onMouseDown(CPoint(50, 50), c.buttons);
        if (c.resets) {
            EXPECT_EQ(result, kMouseDownEventHandledButDontNeedMovedOrUpEvents);
            EXPECT_EQ(rig.knob->getValue(), 0.25f);
            EXPECT_EQ(rig.log,
                      (Log{"listener-begin 7", "begin 7", "changed 7", "end 7", "listener-end 7"}));
        } else {
            EXPECT_EQ(rig.knob->getValue(), 0.8f) << c.buttons;
            EXPECT_EQ(std::count(rig.log.begin(), rig.log.end(), "changed 7"), 0) << c.buttons;
        }
    }
}

TEST(Knob, WheelStepsTheValueWithinOneEdit) {
    KnobRig rig(kLinearMode);
    rig.knob->setValue(0.5f);
    EXPECT_TRUE(rig.frame.onWheel(CPoint(50, 50), 2.0f, 0));
    EXPECT_NEAR(rig.knob->getValue(), 0.5f + 2 * rig.knob->getWheelInc(), 1e-6f);
    EXPECT_EQ(rig.log,
              (Log{"listener-begin 7", "begin 7", "changed 7", "end 7", "listener-end 7"}));
    rig.frame.onWheel(CPoint(50, 50), -1.0f, kShift);
    EXPECT_NEAR(rig.knob->getValue(), 0.5f + 1.9f * rig.knob->getWheelInc(), 1e-6f);
    rig.knob->setValue(1.0f);
    rig.log.clear();
    rig.frame.onWheel(CPoint(50, 50), 3.0f, 0); // at the end: an edit without a change
    EXPECT_EQ(rig.knob->getValue(), 1.0f);
    EXPECT_EQ(std::count(rig.log.begin(), rig.log.end(), "changed 7"), 0);
}

TEST(Knob, DrawsItsHandleLineAtTheValue) {
    CFrame frame(CRect(0, 0, 100, 100), nullptr, nullptr);
    CBitmap* back = solidBitmap(100, 100, CColor{0, 0, 80, 255});
    auto* knob = new CKnob(kKnobRect, nullptr, 0, back, nullptr, CPoint(30, 30));
    back->forget();
    knob->setColorShadowHandle(kWhiteCColor);
    frame.addView(knob);
    knob->setValue(0.5f); // straight up
    frame.draw();
    const Surface& s = frame.getSurface();
    EXPECT_EQ(s.pixel(50, 35), kWhiteCColor);
    EXPECT_EQ(s.pixel(50, 62), (CColor{0, 0, 80, 255}));
    EXPECT_EQ(s.pixel(10, 10), kBlackCColor); // outside: the frame's background
    knob->setValue(1.0f);                     // lower right
    frame.idle();
    EXPECT_EQ(s.pixel(50, 35), (CColor{0, 0, 80, 255}));
    EXPECT_EQ(s.pixel(58, 58), kWhiteCColor);
}

TEST(AnimKnob, ShowsTheFrameOfTheValue) {
    // Eleven frames of 10 pixels, frame i filled with grey level 20 * i.
    Surface strip(10, 110);
    for (int i = 0; i < 11; ++i) {
        const auto level = static_cast<uint8_t>(20 * i);
        strip.fill(CRect::fromSize(0, i * 10, 10, 10), CColor{level, level, level, 255});
    }
    CBitmap* bitmap = new CBitmap(strip);
    CFrame frame(CRect(0, 0, 20, 20), nullptr, nullptr);
    auto* knob = new CAnimKnob(CRect(5, 5, 15, 15), nullptr, 0, bitmap);
    bitmap->forget();
    frame.addView(knob);
    EXPECT_EQ(knob->getNumSubPixmaps(), 11);
    for (float v : {0.0f, 0.5f, 0.62f, 1.0f}) {
        knob->setValue(v);
        frame.idle();
        const long index = std::lround(v * 10);
        EXPECT_EQ(knob->getFrameIndex(), index);
        EXPECT_EQ(frame.getSurface().pixel(9, 9).red, 20 * index) << v;
    }
    EXPECT_TRUE(knob->isTypeOf("CKnob"));
    EXPECT_FALSE(knob->isTypeOf("CSlider"));
}

} // namespace
