// The peak-hold meter on a stopped toolkit clock: whole LED steps in each orientation, the timed
// release, the peak hold and decay, the map, and decays that end at 0 instead of subnormals.
#include "ControlsTestSupport.h"

#include "editor/controls/VuMeterPH.h"
#include "platform/gui/Clock.h"
#include "platform/gui/DrawContext.h"

#include <cmath>

using ctltest::FrameRig;

namespace {

constexpr CColor kOn{220, 40, 40, 255};
constexpr CColor kOff{20, 30, 120, 255};

class VuMeterPH : public testing::Test {
protected:
    void SetUp() override { gui::setTestClock(0); }
    void TearDown() override {
        gui::setTestClock(std::nullopt);
        on->forget();
        off->forget();
    }
    // A meter of w x h pixels drawn straight into a surface of its size.
    CVuMeterPH* makeMeter(CCoord w, CCoord h, int style, int nbLed) {
        meter = std::make_unique<CVuMeterPH>(CRect(0, 0, w, h), on, off, nbLed, style);
        surface = Surface(w, h, kBlackCColor);
        return meter.get();
    }
    // One draw at clock ms.
    void drawAt(uint32_t ms) {
        gui::setTestClock(ms);
        CDrawContext context(surface);
        meter->draw(&context);
    }
    int litPixels() const { return guitest::countPixels(surface, kOn); }

    CBitmap* on = viewtest::solidBitmap(100, 100, kOn);
    CBitmap* off = viewtest::solidBitmap(100, 100, kOff);
    std::unique_ptr<CVuMeterPH> meter;
    Surface surface;
};

} // namespace

TEST_F(VuMeterPH, LightsWholeLedStepsInEachOrientation) {
    struct Case {
        const char* name;
        int style;
        float level;
        CRect lit; // within the meter
    } cases[] = {
        {"left 0.3", kHorizontal, 0.3f, {0, 0, 30, 10}},
        {"left 0.36", kHorizontal, 0.36f, {0, 0, 40, 10}},
        {"left 0.34", kHorizontal, 0.34f, {0, 0, 30, 10}},
        {"right 0.3", kRight, 0.3f, {70, 0, 100, 10}},
        {"bottom 0.3", kVertical, 0.3f, {0, 70, 10, 100}},
        {"bottom 1.0", kVertical, 1.0f, {0, 0, 10, 100}},
        {"above max", kHorizontal, 1.7f, {0, 0, 100, 10}},
        {"below min", kHorizontal, -0.5f, {0, 0, 0, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool vertical = !(c.style & (kHorizontal | kRight));
        makeMeter(vertical ? 10 : 100, vertical ? 100 : 10, c.style, 10);
        meter->setValue(c.level);
        EXPECT_EQ(meter->getValue(), c.level); // stored as given, clamped only when drawn
        drawAt(0);
        EXPECT_EQ(meter->getOnRect(), c.lit);
        EXPECT_EQ(litPixels(), c.lit.width() * c.lit.height());
        EXPECT_EQ(guitest::countPixels(surface, kOff), 1000 - c.lit.width() * c.lit.height());
        if (!c.lit.isEmpty()) {
            EXPECT_EQ(surface.pixel(c.lit.left, c.lit.top), kOn);
            EXPECT_EQ(surface.pixel(c.lit.right - 1, c.lit.bottom - 1), kOn);
        }
    }
}

TEST_F(VuMeterPH, RisesAtOnceAndReleasesByTheClock) {
    makeMeter(100, 10, kHorizontal, 100);
    meter->setPeakHold(false);
    meter->setValue(1.0f);
    drawAt(0);
    EXPECT_EQ(meter->getShownValue(), 1.0f);
    meter->setValue(0.0f);
    EXPECT_TRUE(meter->isDirty());
    drawAt(1000);
    EXPECT_NEAR(meter->getShownValue(), 0.5f, 1e-6f);
    EXPECT_EQ(litPixels(), 500);
    drawAt(2000);
    EXPECT_NEAR(meter->getShownValue(), 0.25f, 1e-6f);
    // Above the falling bar: shown at once, with no time passing.
    meter->setValue(0.6f);
    drawAt(2000);
    EXPECT_EQ(meter->getShownValue(), 0.6f);
    // Settled: the frame's idle has nothing to redraw until the level moves.
    EXPECT_FALSE(meter->isDirty());
    meter->setValue(0.5f);
    EXPECT_TRUE(meter->isDirty());
    drawAt(3000); // 0.6 released for a second is 0.3, below the level
    EXPECT_EQ(meter->getShownValue(), 0.5f);
    EXPECT_FALSE(meter->isDirty());
}

TEST_F(VuMeterPH, HoldsThePeakForTheHoldTimeThenDecays) {
    struct Case {
        float holdArg;
        float hold;
    } cases[] = {{0.0f, 1.0f}, {2.0f, 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hold);
        makeMeter(100, 10, kHorizontal, 100);
        meter->setTimes(0.0f, -1.0f, c.holdArg); // release and decay at their defaults
        meter->setValue(0.8f);
        drawAt(0);
        meter->setValue(0.0f);
        // An idle every 20 ms.
        for (uint32_t t = 20; t <= 4000; t += 20) {
            drawAt(t);
            const float seconds = static_cast<float>(t) * 0.001f;
            if (seconds <= c.hold) {
                ASSERT_EQ(meter->getPeakValue(), 0.8f) << t;
            } else if (seconds >= c.hold + 0.04f) {
                ASSERT_NEAR(meter->getPeakValue(), 0.8f * std::pow(0.707f, seconds - c.hold), 0.01f)
                    << t;
            }
            ASSERT_NEAR(meter->getShownValue(), 0.8f * std::pow(0.5f, seconds), 1e-4f) << t;
            ASSERT_TRUE(meter->isDirty()) << t; // the marker is above the level: still moving
            if (t == 600) {
                // The bar at 0.53 (53 pixels), the marker the two pixels below 80.
                EXPECT_EQ(meter->getPeakRect(), CRect(78, 0, 80, 10));
                EXPECT_EQ(surface.pixel(79, 5), kOn);
                EXPECT_EQ(surface.pixel(78, 5), kOn);
                EXPECT_EQ(surface.pixel(77, 5), kOff);
                EXPECT_EQ(meter->getOnRect(), CRect(0, 0, 53, 10));
                EXPECT_EQ(surface.pixel(52, 5), kOn);
                EXPECT_EQ(surface.pixel(53, 5), kOff);
            }
        }
    }

    // A new peak restarts the hold; switching the marker off clears it.
    meter->setValue(0.9f);
    drawAt(5000);
    EXPECT_EQ(meter->getPeakValue(), 0.9f);
    meter->setPeakHold(false);
    meter->setValue(0.2f);
    drawAt(5100);
    EXPECT_EQ(meter->getPeakValue(), 0.0f);
    EXPECT_FALSE(meter->peakDrawn());
}

TEST_F(VuMeterPH, DecaysEndAtZeroNotInSubnormals) {
    makeMeter(100, 10, kHorizontal, 100);
    meter->setValue(1.0f);
    drawAt(0);
    meter->setValue(0.0f);
    // Once a second for five minutes: 0.5^t would be subnormal after about two minutes.
    for (uint32_t t = 1000; t <= 300000; t += 1000) {
        drawAt(t);
        ASSERT_NE(std::fpclassify(meter->getShownValue()), FP_SUBNORMAL) << t;
        ASSERT_NE(std::fpclassify(meter->getPeakValue()), FP_SUBNORMAL) << t;
    }
    EXPECT_EQ(meter->getShownValue(), 0.0f);
    EXPECT_EQ(meter->getPeakValue(), 0.0f);
    EXPECT_FALSE(meter->isDirty());

    // One long gap: 0.5^140 alone would be a subnormal.
    meter->setValue(1.0f);
    drawAt(400000);
    meter->setValue(0.0f);
    drawAt(540000);
    EXPECT_EQ(meter->getShownValue(), 0.0f);
}

TEST_F(VuMeterPH, MapsIncomingValuesThroughThePairs) {
    makeMeter(100, 10, kHorizontal, 3);
    const CVuMeterPH::MapPair pairs[] = {{1.0f, 0.9f}, {0.5f, 0.5f}, {0.0f, 0.1f}};
    meter->setMapTable(pairs, 3);
    ASSERT_TRUE(meter->getUseMap());
    struct Case {
        float in, out;
    } cases[] = {{1.0f, 1.0f}, {0.9f, 1.0f}, {0.7f, 0.75f}, {0.3f, 0.25f}, {0.05f, 0.0f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(meter->map(c.in), c.out, 1e-6f) << c.in;
        meter->setValue(c.in);
        EXPECT_NEAR(meter->getValue(), c.out, 1e-6f) << c.in;
    }
    // One pair more than the LED count is refused and leaves the map as it was.
    const CVuMeterPH::MapPair four[] = {{1, 1}, {0, 0.5f}, {0, 0.2f}, {0, 0}};
    meter->setMapTable(four, 4);
    EXPECT_NEAR(meter->map(0.7f), 0.75f, 1e-6f);
    // So is a table without a pair.
    meter->setMapTable(pairs, 0);
    EXPECT_NEAR(meter->map(0.7f), 0.75f, 1e-6f);
}

TEST_F(VuMeterPH, MeasuresTimeFromClockZeroAndAcrossTheWrap) {
    makeMeter(100, 10, kHorizontal, 10);
    gui::setTestClock(5000);
    EXPECT_FLOAT_EQ(meter->getElapsedSeconds(), 5.0f);
    EXPECT_FLOAT_EQ(meter->getElapsedSeconds(), 0.0f);
    gui::setTestClock(0xFFFFFF00u);
    meter->getElapsedSeconds();
    gui::setTestClock(0x100u);
    EXPECT_FLOAT_EQ(meter->getElapsedSeconds(), 0.512f);
    meter->reset();
    gui::setTestClock(250);
    EXPECT_FLOAT_EQ(meter->getElapsedSeconds(), 0.25f);
}

TEST_F(VuMeterPH, RendersInAFrameWithTheModuleBitmaps) {
    auto* meterOn = new CBitmap(1004);
    auto* meterOff = new CBitmap(1003);
    ASSERT_TRUE(meterOn->isLoaded() && meterOff->isLoaded());
    FrameRig rig(kLinearMode, CRect(0, 0, 148, 30));
    auto* shown =
        new CVuMeterPH(CRect::fromSize(10, 10, 128, 10), meterOn, meterOff, 128, kHorizontal);
    meterOn->forget();
    meterOff->forget();
    rig.frame->addView(shown);
    shown->setValue(0.8f);
    gui::setTestClock(0);
    rig.frame->idle();
    shown->setValue(0.0f);
    gui::setTestClock(500);
    rig.frame->idle();
    // Lit where the on bitmap is drawn: the bar released to 0.57 (72 of 128), the marker at 0.8.
    EXPECT_EQ(shown->getOnRect(), CRect(10, 10, 10 + 72, 20));
    EXPECT_EQ(shown->getPeakRect(), CRect(10 + 100, 10, 10 + 102, 20));
    EXPECT_EQ(rig.frame->getSurface().pixel(10 + 101, 15), meterOn->pixels().pixel(101, 5));
    EXPECT_EQ(rig.frame->getSurface().pixel(10 + 95, 15), meterOff->pixels().pixel(95, 5));
    rig.writePng("vumeterph");
}
