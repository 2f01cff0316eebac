// The drawn stand-in for the platform's button control, through the NativeButton interface and
// the frame's mouse entry points: clicks become commands as a native button sends them, and the
// control shows only the state it is told.
#include "ButtonTestSupport.h"

#include "platform/gui/nativebutton/DrawnButton.h"

#include <gtest/gtest.h>

using namespace buttontest;
using gui::NativeButtonKind;

namespace {

// Its centre is (70, 32). The tests choose their outside points, (150, 100) and (0, 0), to miss
// this rectangle, so moving it means checking those points again.
constexpr CRect kButtonRect{20, 20, 120, 44};

// The id comes back as the command's id, so a click with the default logs as "9:0". Tests with a
// second button pass another id.
std::shared_ptr<gui::NativeButton> makeButton(Rig& rig, NativeButtonKind kind,
                                              CRect rect = kButtonRect, uint16_t id = 9) {
    return gui::createNativeButton(*rig.frame, rect, "Caption", kind, id);
}

} // namespace

TEST(DrawnButton, APressReleasedOverTheButtonIsOneClickedCommandToTheFrame) {
    Rig rig;
    // With its default ownId of -1 this view answers 1 to these commands, so it logs them without
    // claiming them. It lies clear of the button and never gets the presses itself.
    auto* listener = new CommandView(CRect(0, 0, 10, 10), rig.log, "child");
    rig.frame->addView(listener);
    auto button = makeButton(rig, NativeButtonKind::push);
    const CPoint in = centre(kButtonRect);
    const CPoint out(150, 100);

    click(*rig.frame, in);
    EXPECT_EQ(rig.log, (Log{"child 9:0"}));

    // Released elsewhere: taken back. Out and in again while held: still a click.
    rig.log.clear();
    // Nothing is sent on the press. The release decides, and at (150, 100) it lies outside the
    // button.
    rig.frame->onMouseDown(CPoint(in), kLButton);
    rig.frame->onMouseMoved(CPoint(out), kLButton);
    rig.frame->onMouseUp(CPoint(out), kLButton);
    EXPECT_TRUE(rig.log.empty());
    rig.frame->onMouseDown(CPoint(in), kLButton);
    rig.frame->onMouseMoved(CPoint(out), kLButton);
    rig.frame->onMouseMoved(CPoint(in), kLButton);
    rig.frame->onMouseUp(CPoint(in), kLButton);
    EXPECT_EQ(rig.log, (Log{"child 9:0"}));

    // Other buttons are no click.
    rig.log.clear();
    rig.frame->onMouseDown(CPoint(in), kRButton);
    rig.frame->onMouseUp(CPoint(in), kRButton);
    EXPECT_TRUE(rig.log.empty());
}

TEST(DrawnButton, ShowsPushedWhileHeldButNeverChecksItself) {
    // Each kind gets a fresh rig, so no state carries over from the kind before.
    for (NativeButtonKind kind : {NativeButtonKind::push, NativeButtonKind::kick,
                                  NativeButtonKind::check, NativeButtonKind::radio}) {
        Rig rig;
        auto button = makeButton(rig, kind);
        const CPoint in = centre(kButtonRect);
        rig.frame->onMouseDown(CPoint(in), kLButton);
        EXPECT_TRUE(button->isPushed());
        // The button still follows the mouse outside its rectangle while held, which is how it can
        // drop the pushed look at (0, 0).
        rig.frame->onMouseMoved(CPoint(0, 0), kLButton);
        EXPECT_FALSE(button->isPushed());
        rig.frame->onMouseMoved(CPoint(in), kLButton);
        rig.frame->onMouseUp(CPoint(in), kLButton);
        EXPECT_FALSE(button->isPushed());
        EXPECT_FALSE(button->isChecked()) << "the owner sets the check mark, not the click";
    }
}

TEST(DrawnButton, OnlyCheckBoxesAndRadioButtonsTakeACheckMark) {
    const struct {
        NativeButtonKind kind;
        bool takesCheck;
    } cases[] = {{NativeButtonKind::push, false},
                 {NativeButtonKind::kick, false},
                 {NativeButtonKind::check, true},
                 {NativeButtonKind::radio, true}};
    for (const auto& c : cases) {
        Rig rig;
        auto button = makeButton(rig, c.kind);
        button->setChecked(true);
        // For push and kick buttons setChecked(true) is ignored, and isChecked() stays false.
        EXPECT_EQ(button->isChecked(), c.takesCheck);
        // The pushed state has no such limit and can be set from outside on all four kinds.
        button->setPushed(true);
        EXPECT_TRUE(button->isPushed());
    }
}

TEST(DrawnButton, DisabledOrHiddenItSendsNothingAndLeavesThePressToTheViewBeneath) {
    Rig rig;
    auto* beneath = new CommandView(kButtonRect, rig.log, "beneath");
    rig.frame->addView(beneath);
    // Added after the command view and covering the same area, this view takes presses the button
    // passes over. It separates the two routes: mouse presses log "press beneath", commands log
    // "beneath 9:0".
    struct PressLogger : CView {
        explicit PressLogger(Log& log) : CView(kButtonRect), log_(log) {}
        CMouseEventResult onMouseDown(CPoint&, const long&) override {
            log_.push_back("press beneath");
            // Declining the later events means one click leaves one log entry, from the press.
            return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
        }
        Log& log_;
    };
    rig.frame->addView(new PressLogger(rig.log));
    auto button = makeButton(rig, NativeButtonKind::check);

    button->setEnabled(false);
    click(*rig.frame, centre(kButtonRect));
    // Enabled again before it is hidden, so the second click tests hiding alone.
    button->setEnabled(true);
    button->setVisible(false);
    click(*rig.frame, centre(kButtonRect));
    EXPECT_EQ(rig.log, (Log{"press beneath", "press beneath"}));

    button->setVisible(true);
    rig.log.clear();
    // Now the button takes the press, so "press beneath" is missing and only its command is
    // logged.
    click(*rig.frame, centre(kButtonRect));
    EXPECT_EQ(rig.log, (Log{"beneath 9:0"}));
}

TEST(DrawnButton, ShowingItPutsItAboveTheFramesViews) {
    Rig rig;
    auto button = makeButton(rig, NativeButtonKind::push);
    // Added later, this view covers the button and is the one found at their shared centre.
    rig.frame->addView(new CView(kButtonRect));
    auto* view = static_cast<gui::DrawnButton*>(button->nativeHandle());
    EXPECT_NE(rig.frame->getViewAt(centre(kButtonRect)), view);
    // The button was already showing, yet setVisible(true) still raises it. Callers can use it to
    // bring the button back above views added since.
    button->setVisible(true);
    EXPECT_EQ(rig.frame->getViewAt(centre(kButtonRect)), view);
    // Raising moves the existing view. A count of 3 would mean it had been added a second time.
    EXPECT_EQ(rig.frame->getNbViews(), 2);
}

TEST(DrawnButton, MoveCaptionAndFontChangeWhatIsDrawn) {
    Rig rig;
    auto button = makeButton(rig, NativeButtonKind::push);
    auto* view = static_cast<gui::DrawnButton*>(button->nativeHandle());
    // The new rectangle starts at y 60 and the old one ends at 44. They share no pixels, so ink
    // can be counted in each separately.
    button->move(CRect(50, 60, 150, 90));
    EXPECT_EQ(button->getRect(), CRect(50, 60, 150, 90));
    button->setCaption("Other");
    EXPECT_EQ(button->getCaption(), "Other");
    // A cell height holds the leading and the descent too; a negative height is the em height.
    button->setFont(u"Tahoma", 12, 0);
    // Height 12 gives a font size of 10, while -15 below gives exactly 15.
    EXPECT_EQ(view->fontSize(), 10);
    EXPECT_EQ(view->fontFace(), u"Tahoma");
    button->setFont(u"Tahoma", -15, 0);
    EXPECT_EQ(view->fontSize(), 15);

    rig.frame->draw();
    const Surface& s = rig.frame->getSurface();
    // Ink needs a colour channel above 180. The background, at most 90, does not count.
    EXPECT_GT(countInk(s, CRect(50, 60, 150, 90)), 20) << "the caption at the new place";
    EXPECT_EQ(countInk(s, kButtonRect), 0) << "nothing left at the old place";
}

TEST(DrawnButton, TheHandleOutlivesTheFrameAndDestroyTakesTheButtonAway) {
    std::shared_ptr<gui::NativeButton> kept;
    {
        Rig rig;
        kept = makeButton(rig, NativeButtonKind::check);
        // The second button sits in a corner of its own with its own id, so destroying it cannot
        // be confused with the first.
        auto gone = makeButton(rig, NativeButtonKind::push, CRect(0, 0, 10, 10), 3);
        EXPECT_EQ(rig.frame->getNbViews(), 2);
        // destroy() removes the view from the frame, but the handle stays usable: the two calls
        // after it must do nothing harmful.
        gone->destroy();
        EXPECT_EQ(rig.frame->getNbViews(), 1);
        gone->setChecked(true);
        gone->repaint();
    }
    // The frame went with its views; the handle still answers and paints nowhere.
    kept->setChecked(true);
    kept->setVisible(true);
    kept->repaint();
    // The check mark was set after the frame was deleted, so the handle's state cannot depend on
    // the frame or its view.
    EXPECT_TRUE(kept->isChecked());
}
