/*
 * Drives horizontal and vertical sliders through a real frame with mouse and wheel events, then
 * checks the value, the drawn pixels and the order of notifications. SliderRig builds the slider
 * and turns a distance along its travel into a frame position, so one test body can serve both
 * axes. The recording editor and listener write into one shared log, which is why the tests can
 * compare the order of calls between the two.
 */
#include "ViewsTestSupport.h"

#include "platform/gui/controls/Slider.h"

#include <gtest/gtest.h>

using namespace viewtest;

namespace {

constexpr CColor kHandle{255, 0, 0, 255};
constexpr CColor kTrack{0, 0, 90, 255};

// A slider whose 10-pixel handle travels 90 pixels: horizontal over (10, 10, 110, 30), vertical
// over (10, 10, 30, 110).
struct SliderRig {
    // The limits 10 and 100 lie 90 apart, which is also the 100-pixel track less the 10-pixel
    // handle. The tag 3 is the number that turns up in the log entries.
    SliderRig(bool horizontal, long style) : editor(log), listener(log) {
        CBitmap* handle = horizontal ? solidBitmap(10, 20, kHandle) : solidBitmap(20, 10, kHandle);
        CBitmap* track = horizontal ? solidBitmap(100, 20, kTrack) : solidBitmap(20, 100, kTrack);
        if (horizontal)
            slider = new CHorizontalSlider(CRect(10, 10, 110, 30), &listener, 3, 10, 100, handle,
                                           track, {}, style);
        else
            slider = new CVerticalSlider(CRect(10, 10, 30, 110), &listener, 3, 10, 100, handle,
                                         track, {}, style);
        // The rig lets go of its references once the slider has been constructed with the bitmaps;
        // doing so earlier would hand it bitmaps already given up.
        handle->forget();
        track->forget();
        frame.addView(slider);
    }
    // A point `at` pixels along the travel of the handle's centre, for either axis.
    CPoint along(float at) const {
        // 10 is where the view starts and 5 is half the handle, so along(0) is the handle's centre
        // at the start of its travel. along(45) gives (60, 20) for a horizontal slider and (20,
        // 60) for a vertical one.
        const CCoord pos = 10 + 5 + static_cast<CCoord>(at);
        return slider->isHorizontal() ? CPoint(pos, 20) : CPoint(20, pos);
    }

    // Members are built in the order declared: the editor and the listener need the log, and the
    // frame takes the editor's address. The frame is therefore also destroyed before the objects
    // it may call.
    Log log;
    RecordingEditor editor;
    RecordingListener listener;
    CFrame frame{CRect(0, 0, 120, 120), nullptr, &editor};
    CSlider* slider;
};

TEST(Slider, StyleSetsTheAxisAndTheEndOfTheMinimum) {
    struct Case {
        bool horizontal;
        long style;
        float atStart; // the value with the handle at the left or top
    } cases[] = {
        {true, kLeft, 0.0f},
        {true, kRight, 1.0f},
        {false, kTop, 0.0f},
        {false, kBottom, 1.0f},
    };
    for (const Case& c : cases) {
        SliderRig rig(c.horizontal, c.style);
        EXPECT_EQ(rig.slider->isHorizontal(), c.horizontal);
        for (float at : {0.0f, 45.0f, 90.0f}) {
            rig.frame.onMouseDown(rig.along(at), kLButton);
            rig.frame.onMouseUp(rig.along(at), 0);
            // With the minimum at the left or top the value is the share of the travel covered, so
            // 45 of 90 pixels gives 0.5. The other two styles count from the far end, so 90 gives
            // 0.
            const float expected = c.atStart == 0.0f ? at / 90.0f : 1.0f - at / 90.0f;
            EXPECT_NEAR(rig.slider->getValue(), expected, 1e-5f) << c.style << " at " << at;
        }
        // Drawn where the value puts it: the handle's pixels at a quarter of the travel.
        rig.slider->setValue(c.atStart == 0.0f ? 0.25f : 0.75f);
        rig.frame.draw();
        const CRect handle = rig.slider->getHandleRect();
        // The edge across the axis is 0, so the sum is the position along the axis for either
        // orientation.
        EXPECT_EQ(handle.left + handle.top, 23) << c.style; // 22.5 rounded, on the axis
        const Surface& s = rig.frame.getSurface();
        const CPoint inHandle = rig.along(22.5f);
        EXPECT_EQ(s.pixel(inHandle.x, inHandle.y), kHandle) << c.style;
        // The handle ends 33 pixels into the view and this point lies 65 in, so the track must
        // show through.
        const CPoint pastHandle = rig.along(60.0f);
        EXPECT_EQ(s.pixel(pastHandle.x, pastHandle.y), kTrack) << c.style;
    }
}

TEST(Slider, DragIsOneEditFollowingThePointerAndShiftIsFiner) {
    SliderRig rig(true, kLeft);
    rig.frame.onMouseDown(rig.along(0), kLButton);
    rig.frame.onMouseMoved(rig.along(30), kLButton);
    rig.frame.onMouseMoved(rig.along(45), kLButton);
    rig.frame.onMouseMoved(rig.along(200), kLButton); // past the end: clamped
    rig.frame.onMouseUp(rig.along(200), 0);
    EXPECT_EQ(rig.slider->getValue(), 1.0f);
    // The press lands on the handle's centre and changes nothing, so the three changes come from
    // the three moves. The release at the last position adds none.
    EXPECT_EQ(rig.log, (Log{"listener-begin 3", "begin 3", "changed 3", "changed 3", "changed 3",
                            "end 3", "listener-end 3"}));
    EXPECT_NEAR(rig.listener.values[0], 30.0f / 90.0f, 1e-5f);

    // Fine: 90 pixels of pointer move the handle 9.
    rig.slider->setValue(0.0f);
    rig.frame.onMouseDown(rig.along(0), kLButton);
    rig.frame.onMouseMoved(rig.along(90), kLButton | kShift);
    EXPECT_NEAR(rig.slider->getValue(), 0.1f, 1e-5f);
    // Letting go of Shift carries on from there, without a jump.
    rig.frame.onMouseMoved(rig.along(99), kLButton);
    // The 9 pixels since the last move count in full again, 9 / 90 = 0.1 on top of 0.1. Measured
    // from the original press, the pointer would be past the end and the value would jump to 1.
    EXPECT_NEAR(rig.slider->getValue(), 0.2f, 1e-5f);
    rig.frame.onMouseUp(rig.along(99), 0);
}

TEST(Slider, WithoutFreeClickOnlyTheHandleStartsADrag) {
    SliderRig rig(false, kBottom);
    rig.slider->setFreeClick(false);
    rig.slider->setValue(1.0f); // handle at the top
    // The handle reaches 5 pixels to either side of its centre at 0, so a press at 60 misses it.
    // The move and the release that follow must then be ignored as well.
    rig.frame.onMouseDown(rig.along(60), kLButton);
    rig.frame.onMouseMoved(rig.along(80), kLButton);
    rig.frame.onMouseUp(rig.along(80), 0);
    EXPECT_EQ(rig.slider->getValue(), 1.0f);
    EXPECT_TRUE(rig.log.empty());

    // Grabbed 2 pixels below the handle's centre, it keeps that distance.
    rig.frame.onMouseDown(rig.along(2), kLButton);
    EXPECT_EQ(rig.slider->getValue(), 1.0f);
    rig.frame.onMouseMoved(rig.along(47), kLButton);
    // The pointer went 45 pixels down from where it grabbed, half the travel. Had the centre
    // snapped to the pointer, the value would be 1 - 47 / 90, about 0.48.
    EXPECT_NEAR(rig.slider->getValue(), 0.5f, 1e-5f);
    rig.frame.onMouseUp(rig.along(47), 0);
}

TEST(Slider, WheelAndDefaultClick) {
    SliderRig rig(true, kLeft);
    rig.slider->setDefaultValue(0.4f);
    rig.slider->setValue(0.9f);
    // The press is well away from the handle, which stands at 81. Following the pointer would give
    // 10 / 90, so 0.4 can only come from the default value.
    rig.frame.onMouseDown(rig.along(10), kLButton | kControl);
    EXPECT_EQ(rig.slider->getValue(), 0.4f);
    EXPECT_TRUE(rig.frame.onWheel(rig.along(10), 1.0f, 0));
    EXPECT_NEAR(rig.slider->getValue(), 0.4f + rig.slider->getWheelInc(), 1e-6f);
    // No release is sent, yet the first group is closed: a default click is a complete edit in
    // itself, and so is one turn of the wheel.
    EXPECT_EQ(rig.log,
              (Log{"listener-begin 3", "begin 3", "changed 3", "end 3", "listener-end 3",
                   "listener-begin 3", "begin 3", "changed 3", "end 3", "listener-end 3"}));
}

} // namespace
