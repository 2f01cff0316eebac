// The logarithmic knobs: the mapping against its closed form, drags in every knob mode, the
// reset, and what a headless frame shows.
#include "ControlsTestSupport.h"

#include "editor/controls/AnimLogKnob.h"
#include "editor/controls/LogKnob.h"
#include "platform/gui/controls/Knob.h"

#include <cmath>
#include <limits>
#include <vector>

using ctltest::FrameRig;

namespace {

constexpr long kTag = 4;
// Centre (50, 50) in the frame.
const CRect kKnobRect(30, 30, 70, 70);

CLogKnob* addLogKnob(FrameRig& rig, float base) {
    auto* knob = new CLogKnob(kKnobRect, &rig.listener, kTag, nullptr, nullptr, {}, base);
    rig.frame->addView(knob);
    return knob;
}

// The mapping in double precision.
double closedFormExternal(double base, double lo, double hi, double y) {
    return (std::pow(base, y) - std::pow(base, lo)) * (hi - lo) /
               (std::pow(base, hi) - std::pow(base, lo)) +
           lo;
}

// Sets the knob's travel directly, where a round trip through the mapping could land on the other
// side of a frame boundary.
struct TravelKnob : CAnimLogKnob {
    using CAnimLogKnob::CAnimLogKnob;
    void setTravel(float internal) { value_ = internal; }
};

} // namespace

TEST(LogKnob, MappingFollowsTheClosedFormIsExactAtTheEndsAndMonotonic) {
    struct Case {
        float base, effectiveBase, lo, hi;
    } cases[] = {
        {10.0f, 10.0f, 0.0f, 1.0f}, {2.0f, 2.0f, 0.0f, 1.0f},    {100.0f, 100.0f, 0.0f, 1.0f},
        {1.0f, 2.0f, 0.0f, 1.0f},   {0.5f, 2.0f, 0.0f, 1.0f},    {0.0f, 2.0f, 0.0f, 1.0f},
        {-3.0f, 2.0f, 0.0f, 1.0f},  {10.0f, 10.0f, -1.0f, 1.0f}, {2.0f, 2.0f, 0.0f, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "base " << c.base << " [" << c.lo << ", " << c.hi << "]");
        CLogKnob knob(kKnobRect, nullptr, 0, nullptr, nullptr, {}, c.base);
        knob.setMin(c.lo);
        knob.setMax(c.hi);
        EXPECT_EQ(knob.getBase(), c.effectiveBase);
        EXPECT_EQ(knob.toExternal(c.lo), c.lo);
        EXPECT_EQ(knob.toExternal(c.hi), c.hi);
        EXPECT_EQ(knob.toInternal(c.lo), c.lo);
        EXPECT_EQ(knob.toInternal(c.hi), c.hi);
        const double span = c.hi - c.lo;
        float prevExternal = -std::numeric_limits<float>::infinity();
        float prevInternal = prevExternal;
        constexpr int kSteps = 4000;
        for (int i = 0; i <= kSteps; ++i) {
            const float y = c.lo + static_cast<float>(span * i / kSteps);
            const float x = knob.toExternal(y);
            EXPECT_NEAR(x, closedFormExternal(c.effectiveBase, c.lo, c.hi, y), 2e-6 * span) << y;
            EXPECT_GE(x, prevExternal) << y;
            const float back = knob.toInternal(y); // y read as an external value
            EXPECT_GE(back, prevInternal) << y;
            EXPECT_NEAR(knob.toInternal(x), y, 2e-5 * span) << y;
            prevExternal = x;
            prevInternal = back;
        }
    }
    // The reference points of the mapping.
    CLogKnob ten(kKnobRect, nullptr, 0, nullptr, nullptr, {}, 10.0f);
    EXPECT_NEAR(ten.toExternal(0.5f), 0.2402531f, 1e-6f);
    EXPECT_NEAR(ten.toInternal(0.5f), 0.7403627f, 1e-6f);
    CLogKnob two(kKnobRect, nullptr, 0, nullptr, nullptr, {}, 2.0f);
    EXPECT_NEAR(two.toExternal(0.5f), 0.4142135f, 1e-6f);
}

TEST(LogKnob, ValueAccessorsClampAndRoundTripTheExternalValue) {
    CLogKnob knob(kKnobRect, nullptr, 0, nullptr, nullptr, {}, 10.0f);
    knob.setValue(-0.5f);
    EXPECT_EQ(knob.getValue(), 0.0f);
    EXPECT_EQ(knob.getInternalValue(), 0.0f);
    knob.setValue(7.0f);
    EXPECT_EQ(knob.getValue(), 1.0f);
    knob.setValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(knob.getValue(), 0.0f);
    for (float v : {0.001f, 0.1f, 0.2402531f, 0.5f, 0.99f}) {
        knob.setValue(v);
        EXPECT_NEAR(knob.getValue(), v, 1e-6f);
        knob.setDefaultValue(v);
        EXPECT_NEAR(knob.getDefaultValue(), v, 1e-6f);
        knob.setOldValue(v);
        EXPECT_NEAR(knob.getOldValue(), v, 1e-6f);
    }

    // A new base keeps the external value and default, not the knob's position.
    knob.setValue(0.3f);
    knob.setDefaultValue(0.6f);
    const float before = knob.getInternalValue();
    knob.setBase(2.0f);
    EXPECT_NEAR(knob.getValue(), 0.3f, 1e-6f);
    EXPECT_NEAR(knob.getDefaultValue(), 0.6f, 1e-6f);
    EXPECT_LT(knob.getInternalValue(), before);
    knob.setBase(0.5f);
    EXPECT_EQ(knob.getBase(), 2.0f);

    // An empty range answers its one value, never NaN.
    knob.setMin(0.5f);
    knob.setMax(0.5f);
    for (float v : {0.0f, 0.5f, 1.0f}) {
        knob.setValue(v);
        EXPECT_EQ(knob.getValue(), 0.5f) << v;
    }
}

TEST(LogKnob, DragInEveryKnobModeIsOneEditAndMovesTheTravel) {
    struct Case {
        const char* name;
        long mode;
        long buttons;
        float startInternal;
        std::vector<CPoint> path;
        float endInternal;
    } cases[] = {
        // 60 pixels up and right of 200 for the whole range.
        {"linear", kLinearMode, kLButton, 0.2f, {{50, 50}, {50, 40}, {60, 40}, {60, 0}}, 0.5f},
        // Shift: the whole range takes 300 pixels.
        {"linear fine",
         kLinearMode,
         kLButton | kShift,
         0.2f,
         {{50, 50}, {50, 20}, {50, -10}},
         0.4f},
        // From the top of the knob (half-way) to its right: 5/6 of the arc.
        {"circular", kCircularMode, kLButton, 0.1f, {{50, 32}, {60, 35}, {68, 50}}, 5.0f / 6.0f},
        // A quarter turn, whatever the press point: a third of the 270 degrees.
        {"relative",
         kRelativCircularMode,
         kLButton,
         0.25f,
         {{50, 32}, {63, 37}, {68, 50}},
         0.25f + 1.0f / 3.0f},
        // Alt swaps linear for circular.
        {"circular by Alt", kLinearMode, kLButton | kAlt, 0.1f, {{50, 32}, {68, 50}}, 5.0f / 6.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameRig rig(c.mode);
        CLogKnob* knob = addLogKnob(rig, 10.0f);
        knob->setValue(knob->toExternal(c.startInternal));
        auto it = c.path.begin();
        rig.frame->onMouseDown(CPoint(*it), c.buttons);
        for (++it; it != c.path.end(); ++it)
            rig.frame->onMouseMoved(CPoint(*it), c.buttons);
        rig.frame->onMouseUp(CPoint(c.path.back()), 0);

        EXPECT_NEAR(knob->getInternalValue(), c.endInternal, 0.01f);
        ASSERT_FALSE(rig.listener.values.empty());
        rig.expectOneEdit(kTag, rig.listener.values.size());
        // The listener sees the external value of the travel.
        EXPECT_FLOAT_EQ(rig.listener.values.back(), knob->toExternal(knob->getInternalValue()));
        EXPECT_TRUE(std::is_sorted(rig.listener.values.begin(), rig.listener.values.end()));
    }
}

TEST(LogKnob, DragClampsAtTheEndsAndCrossingTheGapStaysAtTheEnd) {
    FrameRig linear(kLinearMode);
    CLogKnob* knob = addLogKnob(linear, 10.0f);
    knob->setValue(0.5f);
    linear.drag({{50, 50}, {50, -400}});
    EXPECT_EQ(knob->getValue(), 1.0f);
    linear.drag({{50, 50}, {-900, 50}});
    EXPECT_EQ(knob->getValue(), 0.0f);

    FrameRig circular(kCircularMode);
    knob = addLogKnob(circular, 10.0f);
    // Pressed near the high end, then through the gap to the low end's side.
    circular.drag({{68, 66}, {53, 69}, {47, 69}, {32, 66}});
    EXPECT_EQ(knob->getValue(), 1.0f);
    // Pressed at the low end and through the gap the other way.
    circular.drag({{32, 66}, {47, 69}, {53, 69}, {68, 66}});
    EXPECT_EQ(knob->getValue(), 0.0f);
}

TEST(LogKnob, ControlClickOrDoubleClickResetsToTheDefaultAsOneEdit) {
    struct Case {
        long buttons;
        bool resets;
    } cases[] = {
        {kLButton | kControl, true},
        {kLButton | kDoubleClick, true},
        {kLButton | kControl | kShift, false}, // an ordinary press: a drag that did not move
        {kLButton, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buttons);
        FrameRig rig(kLinearMode);
        CLogKnob* knob = addLogKnob(rig, 10.0f);
        knob->setDefaultValue(0.3f);
        knob->setValue(0.9f);
        rig.click({50, 50}, c.buttons);
        if (c.resets) {
            rig.expectOneEdit(kTag, 1);
            EXPECT_NEAR(knob->getValue(), 0.3f, 1e-6f);
            EXPECT_NEAR(rig.listener.values.at(0), 0.3f, 1e-6f);
        } else {
            rig.expectOneEdit(kTag, 0);
            EXPECT_NEAR(knob->getValue(), 0.9f, 1e-6f);
        }
    }

    // Already at the default, the reset is still a whole edit the host can record.
    FrameRig rig(kLinearMode);
    CLogKnob* knob = addLogKnob(rig, 10.0f);
    knob->setDefaultValue(0.3f);
    knob->setValue(0.3f);
    rig.click({50, 50}, kLButton | kControl);
    rig.expectOneEdit(kTag, 1);
    // Other buttons are not the knob's.
    rig.log.clear();
    rig.click({50, 50}, kRButton);
    EXPECT_TRUE(rig.log.empty());
}

TEST(LogKnob, WheelStepsTheTravelAsOneEdit) {
    FrameRig rig(kLinearMode);
    CLogKnob* knob = addLogKnob(rig, 10.0f);
    knob->setValue(knob->toExternal(0.5f));
    rig.frame->onWheel({50, 50}, 2.0f, 0);
    rig.expectOneEdit(kTag, 1);
    EXPECT_NEAR(knob->getInternalValue(), 0.5f + 2.0f * knob->getWheelInc(), 1e-6f);
    rig.frame->onWheel({50, 50}, -1.0f, kShift);
    EXPECT_NEAR(knob->getInternalValue(), 0.5f + 1.9f * knob->getWheelInc(), 1e-6f);
}

TEST(LogKnob, DrawsItsHandleWhereAPlainKnobDrawsTheTravel) {
    // Same knob geometry: a log knob showing external x draws exactly what a plain knob draws
    // for toInternal(x), and its pointer moves with the value.
    CBitmap* back = viewtest::solidBitmap(40, 40, {30, 30, 60, 255});
    auto render = [&](CKnob* knob) {
        FrameRig rig;
        rig.frame->addView(knob);
        rig.frame->draw();
        return rig.frame->getSurface();
    };
    Surface previous;
    for (float internal : {0.0f, 0.3f, 0.7f, 1.0f}) {
        auto* log = new CLogKnob(kKnobRect, nullptr, 0, back, nullptr, {}, 10.0f);
        log->setValue(log->toExternal(internal));
        auto* plain = new CKnob(kKnobRect, nullptr, 0, back, nullptr);
        plain->setValue(internal);
        const Surface shown = render(log);
        EXPECT_EQ(shown, render(plain)) << internal;
        // The white pointer pixels move.
        EXPECT_GT(guitest::countPixels(shown, kWhiteCColor), 10) << internal;
        if (previous.width() > 0) {
            EXPECT_FALSE(shown == previous) << internal;
        }
        previous = shown;
    }
    back->forget();

    FrameRig rig;
    auto* knob = new CLogKnob(kKnobRect, nullptr, 0, nullptr, nullptr, {}, 10.0f);
    knob->setValue(0.2402531f);
    rig.frame->addView(knob);
    rig.writePng("logknob_half_travel");
}

TEST(AnimLogKnob, ShowsTheFrameOfTheTravelNotOfTheValue) {
    // 91 frames of 49 pixels, each frame painted in its own red level.
    constexpr int kFrames = 91, kHeight = 49;
    Surface strip(49, kFrames * kHeight);
    for (int i = 0; i < kFrames; ++i)
        strip.fill(CRect::fromSize(0, i * kHeight, 49, kHeight),
                   {static_cast<uint8_t>(i), 100, 0, 255});
    auto* bitmap = new CBitmap(strip);
    struct Case {
        float internal;
        CCoord offset;
    } cases[] = {{0.0f, 0}, {0.5f, 2205}, {1.0f, 4410}, {0.011f, 0}, {0.012f, 49}};
    for (const Case& c : cases) {
        FrameRig rig;
        auto* knob = new TravelKnob(CRect::fromSize(10, 10, 49, kHeight), nullptr, 0, kFrames,
                                    kHeight, bitmap, CPoint{}, 10.0f);
        knob->setTravel(c.internal);
        EXPECT_EQ(knob->getFrameOffset(), c.offset) << c.internal;
        rig.frame->addView(knob);
        rig.frame->draw();
        EXPECT_EQ(rig.frame->getSurface().pixel(30, 30).red, c.offset / kHeight) << c.internal;
    }
    bitmap->forget();
}

TEST(AnimLogKnob, TurnsTheModuleStripEvenlyWithTheTravel) {
    // The module's knob strip (61 frames of 56 x 56); internal 0.5 is external 0.24 at base 10.
    auto* strip = new CBitmap(1002);
    ASSERT_TRUE(strip->isLoaded());
    FrameRig rig(kLinearMode, CRect(0, 0, 200, 80));
    const float travel[] = {0.0f, 0.5f, 1.0f};
    for (int i = 0; i < 3; ++i) {
        auto* knob = new TravelKnob(CRect::fromSize(8 + 64 * i, 12, 56, 56), nullptr, i, 61, 56,
                                    strip, CPoint{}, 10.0f);
        knob->setTravel(travel[i]);
        EXPECT_EQ(knob->getFrameOffset(), 56 * static_cast<int>(travel[i] * 60)) << i;
        rig.frame->addView(knob);
    }
    strip->forget();
    rig.writePng("animlogknob_strip");
    // Three different frames show.
    const Surface& s = rig.frame->getSurface();
    const auto part = [&s](int i) {
        Surface out(56, 56);
        for (int y = 0; y < 56; ++y)
            for (int x = 0; x < 56; ++x)
                out.setPixel(x, y, s.pixel(8 + 64 * i + x, 12 + y));
        return out;
    };
    EXPECT_FALSE(part(0) == part(1));
    EXPECT_FALSE(part(1) == part(2));
}
