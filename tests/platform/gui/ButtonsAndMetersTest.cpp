/*
 * Mouse events go into a frame by coordinates, and the tests read back the control's value, the
 * order of the logged calls and the pixels. After a change frame.idle() repaints, so it comes
 * before the pixel is read. Controls are handed a bitmap and the test forgets its own reference
 * straight away, which works because the control keeps one.
 */
#include "ViewsTestSupport.h"

#include "platform/gui/controls/KickButton.h"
#include "platform/gui/controls/OnOffButton.h"
#include "platform/gui/controls/SplashScreen.h"
#include "platform/gui/controls/VuMeter.h"

#include <gtest/gtest.h>

using namespace viewtest;

namespace {

constexpr CColor kOff{0, 80, 0, 255};
constexpr CColor kOn{0, 255, 0, 255};

// Two stacked images of w x h: the upper one in `upper`, the lower one in `lower`.
CBitmap* twoStates(CCoord w, CCoord h, CColor upper, CColor lower) {
    // Fills both halves with upper, then paints over the second half. The caller owns the one
    // reference of the result.
    Surface s(w, h * 2, upper);
    s.fill(CRect(0, h, w, 2 * h), lower);
    return new CBitmap(s);
}

// Member order matters: editor and listener are built on log, and frame takes the editor's
// address. Destruction runs backwards, so the frame and its views go while the editor, listener
// and log still exist.
struct Rig {
    Rig() : editor(log), listener(log) {}
    Log log;
    RecordingEditor editor;
    RecordingListener listener;
    CFrame frame{CRect(0, 0, 100, 100), nullptr, &editor};
};

TEST(OnOffButton, EachClickFlipsTheValueAsOneEditAndShowsTheState) {
    Rig rig;
    CBitmap* bitmap = twoStates(20, 10, kOff, kOn);
    auto* button = new COnOffButton(CRect(10, 10, 30, 20), &rig.listener, 2, bitmap);
    bitmap->forget();
    rig.frame.addView(button);
    rig.frame.draw();
    EXPECT_EQ(rig.frame.getSurface().pixel(15, 15), kOff);
    rig.frame.onMouseDown(CPoint(15, 15), kLButton);
    EXPECT_EQ(button->getValue(), 1.0f);
    rig.frame.idle();
    EXPECT_EQ(rig.frame.getSurface().pixel(15, 15), kOn);
    rig.frame.onMouseDown(CPoint(15, 15), kLButton);
    EXPECT_EQ(button->getValue(), 0.0f);
    rig.frame.onMouseDown(CPoint(15, 15), kRButton); // not a click for it
    EXPECT_EQ(rig.listener.values, (std::vector<float>{1.0f, 0.0f}));
    // Five entries for each of the two left clicks; the right click adds none.
    EXPECT_EQ(rig.log.size(), 10u);
    EXPECT_EQ(rig.log[0], "listener-begin 2");
    EXPECT_EQ(rig.log[4], "listener-end 2");
}

TEST(KickButton, IsOnWhilePressedOverItAndOffAfterwards) {
    Rig rig;
    CBitmap* bitmap = twoStates(20, 10, kOff, kOn);
    auto* kick = new CKickButton(CRect(10, 10, 30, 20), &rig.listener, 6, 10, bitmap);
    bitmap->forget();
    rig.frame.addView(kick);
    rig.frame.onMouseDown(CPoint(15, 15), kLButton);
    EXPECT_EQ(kick->getValue(), 1.0f);
    rig.frame.idle();
    EXPECT_EQ(rig.frame.getSurface().pixel(15, 15), kOn);
    // Leaving and returning report 0 and 1 within the same edit, so four values arrive between a
    // single begin and end.
    rig.frame.onMouseMoved(CPoint(50, 50), kLButton); // off it: released look
    rig.frame.onMouseMoved(CPoint(16, 16), kLButton); // back on
    rig.frame.onMouseUp(CPoint(16, 16), 0);
    EXPECT_EQ(kick->getValue(), 0.0f);
    EXPECT_EQ(rig.listener.values, (std::vector<float>{1.0f, 0.0f, 1.0f, 0.0f}));
    EXPECT_EQ(rig.log.front(), "listener-begin 6");
    EXPECT_EQ(rig.log.back(), "listener-end 6");
    EXPECT_EQ(std::count(rig.log.begin(), rig.log.end(), "begin 6"), 1);
}

TEST(VuMeter, LightsWholeLedsAndFallsByTheStepPerIdle) {
    CFrame frame(CRect(0, 0, 20, 100), nullptr, nullptr);
    CBitmap* on = solidBitmap(20, 100, kOn);
    CBitmap* off = solidBitmap(20, 100, kOff);
    auto* meter = new CVuMeter(CRect(0, 0, 20, 100), on, off, 10, kVertical);
    on->forget();
    off->forget();
    frame.addView(meter);
    meter->setValue(0.36f); // 3.6 LEDs round to 4
    frame.idle();
    EXPECT_EQ(meter->getLitPixels(), 40);
    const Surface& s = frame.getSurface();
    // 40 lit pixels counted up from the bottom of 100 cover rows 60 to 99, so row 59 is the first
    // unlit one.
    EXPECT_EQ(s.pixel(5, 60), kOn);
    EXPECT_EQ(s.pixel(5, 59), kOff);

    meter->setValue(1.0f); // rises at once
    frame.idle();
    EXPECT_EQ(meter->getLitPixels(), 100);
    meter->setValue(0.0f); // falls by the step per idle, staying dirty until down
    meter->setDecreaseStepValue(0.25f);
    // The shown level goes 0.75, 0.5, 0.25, 0 over 10 LEDs: 7.5 rounds to 8 and 2.5 to 3, which
    // gives 80, 50, 30 and 0 pixels.
    for (CCoord expected : {80, 50, 30, 0}) {
        EXPECT_TRUE(meter->isDirty());
        frame.idle();
        EXPECT_EQ(meter->getLitPixels(), expected);
    }
    EXPECT_FALSE(meter->isDirty());
    EXPECT_EQ(s.pixel(5, 99), kOff);

    // Horizontal meters fill from the left.
    auto* flat = new CVuMeter(CRect(0, 0, 20, 10), nullptr, nullptr, 4, kHorizontal);
    frame.addView(flat);
    // Half of 4 LEDs is 2, each 5 pixels wide; the lit length is worked out without bitmaps too.
    flat->setValue(0.5f);
    frame.idle();
    EXPECT_EQ(flat->getLitPixels(), 10);
}

TEST(SplashScreen, ClickShowsTheBitmapModallyAndAClickOnItHidesIt) {
    Rig rig;
    Log hits;
    // Lies under the splash picture and would log a click that got through it.
    rig.frame.addView(new MouseView(CRect(60, 60, 90, 90), hits, "other"));
    CBitmap* art = solidBitmap(100, 100, kOn);
    auto* splash =
        new CSplashScreen(CRect(0, 0, 20, 20), &rig.listener, 9, art, CRect(0, 0, 100, 100));
    art->forget();
    rig.frame.addView(splash);
    rig.frame.draw();
    EXPECT_EQ(rig.frame.getSurface().pixel(50, 50), kBlackCColor);

    // The second round shows that the splash can open again after it was hidden.
    for (int round = 0; round < 2; ++round) {
        rig.log.clear();
        rig.frame.onMouseDown(CPoint(5, 5), kLButton);
        EXPECT_EQ(splash->getValue(), 1.0f);
        EXPECT_EQ(rig.frame.getModalView(), splash->getSplashView());
        rig.frame.idle();
        EXPECT_EQ(rig.frame.getSurface().pixel(50, 50), kOn);
        rig.frame.onMouseDown(CPoint(70, 70), kLButton); // on the bitmap, not the other view
        EXPECT_TRUE(hits.empty());
        EXPECT_EQ(splash->getValue(), 0.0f);
        EXPECT_EQ(rig.frame.getModalView(), nullptr);
        rig.frame.idle();
        EXPECT_EQ(rig.frame.getSurface().pixel(50, 50), kBlackCColor);
        EXPECT_EQ(rig.listener.values, (std::vector<float>{1.0f, 0.0f}));
        rig.listener.values.clear();
    }
    rig.frame.onMouseDown(CPoint(70, 70), kLButton);
    EXPECT_EQ(hits, (Log{"other down 70,70"}));

    // Closing the editor while the bitmap shows frees both cleanly.
    rig.frame.onMouseDown(CPoint(5, 5), kLButton);
    rig.frame.removeAll(true);
}

} // namespace
