/*
 * Drives tooltips in a headless frame with a clock that is set by hand, so no test really waits.
 * TooltipRig builds a frame with one view that has a tooltip text and one that has none, and keeps
 * a picture of it before any tooltip shows. A test sends a mouse event at the clock's present
 * time, then calls at(), which sets the clock and lets the frame idle, and compares the support's
 * state and the frame's pixels.
 */
#include "ViewsTestSupport.h"

#include "platform/gui/Clock.h"
#include "platform/gui/TooltipSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace viewtest;

namespace {

constexpr CColor kTooltipBack{255, 255, 225, 255};

struct TooltipRig {
    TooltipRig() {
        gui::setTestClock(10000);
        auto* withTip = new SolidView(CRect(10, 10, 50, 30), kGreyCColor);
        const char tip[] = "Gate threshold";
        // The size takes in the terminator: 14 characters and the zero make 15 bytes, which works
        // because tip is an array and not a pointer.
        withTip->setAttribute(kCViewTooltipAttribute, sizeof tip, tip);
        frame.addView(withTip);
        frame.addView(new SolidView(CRect(60, 10, 90, 30), kGreyCColor)); // no tooltip
        tooltips = new CTooltipSupport(&frame, 500);
        // Drawn before the copy is taken, so that before shows the views and later differences
        // come from the tooltip alone.
        frame.draw();
        before = frame.getSurface();
    }
    // The test clock outlives the rig, so it is taken away again for the tests that follow.
    ~TooltipRig() { gui::setTestClock(std::nullopt); }
    void at(uint32_t ticks) {
        gui::setTestClock(ticks);
        frame.idle();
    }

    CFrame frame{CRect(0, 0, 200, 120), nullptr, nullptr};
    // Not deleted by the rig, and not to be used once another support has taken over the frame.
    CTooltipSupport* tooltips;
    Surface before;
};

TEST(Tooltip, ShowsAfterTheMouseRestsForTheDelayAndHidesOnMove) {
    TooltipRig rig;
    EXPECT_EQ(rig.frame.getMouseObserver(), rig.tooltips);
    rig.frame.onMouseMoved(CPoint(20, 20), 0);
    // The move came at 10000 and the delay is 500, so this is one tick too early.
    rig.at(10499);
    EXPECT_FALSE(rig.tooltips->isVisible());
    EXPECT_EQ(rig.frame.getSurface(), rig.before);
    rig.at(10500);
    ASSERT_TRUE(rig.tooltips->isVisible());
    EXPECT_EQ(rig.tooltips->getText(), "Gate threshold");
    const CRect box = rig.tooltips->getTooltipRect();
    EXPECT_GE(box.top, 20); // below the pointer
    EXPECT_GT(box.width(), 40);
    // Drawn over the views, and only there.
    EXPECT_EQ(rig.frame.getSurface().pixel(box.left + 1, box.top + 1), kTooltipBack);
    EXPECT_EQ(guitest::changedBounds(rig.before, rig.frame.getSurface()), box);

    // A move hides it and puts back what was beneath; resting again shows it again.
    rig.frame.onMouseMoved(CPoint(22, 20), 0);
    // The second move came at 10500, so its wait ends at 11000: still hidden now, shown at 11100.
    rig.at(10600);
    EXPECT_FALSE(rig.tooltips->isVisible());
    EXPECT_EQ(rig.frame.getSurface(), rig.before);
    rig.at(11100);
    EXPECT_TRUE(rig.tooltips->isVisible());
}

TEST(Tooltip, PressHidesItUntilTheNextMoveAndViewsWithoutTextShowNone) {
    TooltipRig rig;
    rig.frame.onMouseMoved(CPoint(20, 20), 0);
    rig.at(10600);
    ASSERT_TRUE(rig.tooltips->isVisible());
    rig.frame.onMouseDown(CPoint(20, 20), kLButton);
    // Far beyond the delay, yet no move has come since the press to start a new wait.
    rig.at(20000);
    EXPECT_FALSE(rig.tooltips->isVisible());
    EXPECT_EQ(rig.frame.getSurface(), rig.before);

    rig.frame.onMouseMoved(CPoint(70, 20), 0); // the view without a tooltip
    rig.at(30000);
    EXPECT_FALSE(rig.tooltips->isVisible());
    rig.frame.onMouseMoved(CPoint(150, 100), 0); // nothing there
    rig.at(40000);
    EXPECT_FALSE(rig.tooltips->isVisible());

    // Near the bottom right the box stays inside the frame.
    rig.frame.onMouseMoved(CPoint(45, 25), 0);
    // The view with the text now reaches the frame's corner, so the pointer at 195,115 is over it
    // with only five pixels left to either edge.
    rig.frame.getView(0)->setViewSize(CRect(10, 10, 200, 120));
    rig.frame.onMouseMoved(CPoint(195, 115), 0);
    rig.at(50000);
    ASSERT_TRUE(rig.tooltips->isVisible());
    const CRect box = rig.tooltips->getTooltipRect();
    EXPECT_LE(box.right, 200);
    EXPECT_LE(box.bottom, 120);
}

TEST(Tooltip, ForgetsARemovedViewAndANewSupportReplacesTheOld) {
    TooltipRig rig;
    rig.frame.onMouseMoved(CPoint(20, 20), 0);
    rig.at(10600);
    ASSERT_TRUE(rig.tooltips->isVisible());
    rig.frame.removeView(rig.frame.getView(0));
    // Hidden by the removal itself, before any idle.
    EXPECT_FALSE(rig.tooltips->isVisible());
    rig.at(20000);
    EXPECT_FALSE(rig.tooltips->isVisible());
    auto* second = new CTooltipSupport(&rig.frame, 500); // the first is released (ASan checks)
    EXPECT_EQ(rig.frame.getMouseObserver(), second);
}

} // namespace
