// The about box in a headless frame: shown modally over the whole editor by a click, hidden by
// the next, with its captions over the bitmap.
#include "ControlsTestSupport.h"

#include "editor/controls/AboutBox.h"
#include "platform/gui/KeyCodes.h"

#include <string>

using ctltest::FrameRig;
using viewtest::MouseView;

namespace {

// Drives a CAboutBox through a headless frame and judges it by three traces: the frame's modal
// view, the surface's pixels and the shared event log. A click shows the splash and makes it the
// modal view; the next click or Escape hides it and clears the modal view. Pixels are read after
// idle() or draw(), which bring the surface up to date. The log is compared whole, so it has to be
// cleared before each gesture that is checked.
constexpr long kTag = -1;
constexpr CColor kArt{200, 180, 40, 255};
const CRect kBoxRect(10, 10, 40, 20);
const CRect kWhole(0, 0, 100, 100);

struct AboutRig : FrameRig {
    AboutRig() {
        other = new MouseView(CRect(60, 60, 90, 90), log, "other");
        frame->addView(other);
        CBitmap* art = viewtest::solidBitmap(100, 100, kArt);
        box = new CAboutBox(kBoxRect, &listener, kTag, art, kWhole);
        // Drops only the creator's reference; the box goes on drawing the bitmap afterwards.
        art->forget();
        frame->addView(box);
    }
    CAboutBox* box;
    MouseView* other;
};

} // namespace

TEST(AboutBox, AClickShowsTheBitmapModallyOverTheEditorAndTheNextHidesIt) {
    AboutRig rig;
    rig.frame->draw();
    // This point lies outside both views, so it can turn kArt only when the splash covers the
    // whole frame.
    EXPECT_EQ(rig.frame->getSurface().pixel(95, 5), kBlackCColor);
    // The second round shows that hiding leaves the box ready to be shown again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        rig.log.clear();
        rig.click({20, 15});
        EXPECT_TRUE(rig.box->isShown());
        EXPECT_EQ(rig.frame->getModalView(), rig.box->getSplashView());
        rig.expectOneEdit(kTag, 1);
        rig.frame->idle();
        // Over the whole editor, the other view included.
        EXPECT_EQ(rig.frame->getSurface().pixel(0, 0), kArt);
        EXPECT_EQ(rig.frame->getSurface().pixel(75, 75), kArt);
        EXPECT_EQ(rig.frame->getSurface().pixel(99, 99), kArt);

        // While shown, the other view gets nothing; a click anywhere hides the bitmap.
        rig.log.clear();
        rig.click({75, 75});
        EXPECT_FALSE(rig.box->isShown());
        EXPECT_EQ(rig.frame->getModalView(), nullptr);
        // An exact match of the log also proves that the other view received neither the press nor
        // the release.
        rig.expectOneEdit(kTag, 1);
        rig.frame->idle();
        EXPECT_EQ(rig.frame->getSurface().pixel(0, 0), kBlackCColor);

        // Hidden again, the other views take clicks.
        rig.log.clear();
        rig.click({75, 75});
        // Must stop the test here, since front() on an empty log is undefined.
        ASSERT_FALSE(rig.log.empty());
        EXPECT_EQ(rig.log.front(), "other down 75,75");
    }
}

TEST(AboutBox, TakesLeftPressesInItsAreaEdgesIncludedAndEveryPressWhileShown) {
    AboutRig rig;
    struct Case {
        CPoint where;
        long buttons;
        bool taken;
    } cases[] = {
        {{20, 15}, kLButton, true},  {{40, 20}, kLButton, true}, // right and bottom edges
        {{10, 10}, kLButton, true},  {{41, 15}, kLButton, false},
        {{20, 15}, kRButton, false}, {{20, 21}, kLButton | kShift, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rig.box->hitTest(c.where, c.buttons), c.taken) << c.where << " " << c.buttons;
    // A right click is not the box's, so nothing shows.
    rig.click({20, 15}, kRButton);
    EXPECT_FALSE(rig.box->isShown());
    EXPECT_TRUE(rig.log.empty());

    rig.click({20, 15});
    ASSERT_TRUE(rig.box->isShown());
    EXPECT_TRUE(rig.box->hitTest({99, 99}, kRButton));
    // While shown, position and buttons don't matter: this point is outside the frame and no
    // button is down.
    EXPECT_TRUE(rig.box->hitTest({-5, 300}, 0));
}

TEST(AboutBox, EscapeHidesItAndUnsplashWithoutAFrameOnlyResets) {
    AboutRig rig;
    rig.click({20, 15});
    ASSERT_TRUE(rig.box->isShown());
    VstKeyCode escape{0, gui::vkey::kEscape, 0};
    EXPECT_EQ(rig.frame->onKeyDown(escape), 1);
    EXPECT_FALSE(rig.box->isShown());
    EXPECT_EQ(rig.frame->getModalView(), nullptr);

    CBitmap* art = viewtest::solidBitmap(10, 10, kArt);
    // Lives on the stack, so it must not be added to a frame, which deletes its views.
    CAboutBox loose(kBoxRect, nullptr, 0, art, kWhole);
    art->forget();
    loose.setValue(1.0f);
    // Cleared so that the dirty flag checked below can come only from unSplash().
    loose.setDirty(false);
    loose.unSplash();
    EXPECT_EQ(loose.getValue(), 0.0f);
    EXPECT_TRUE(loose.isDirty());
}

TEST(AboutBox, DrawsVisibleCaptionsOverTheBitmap) {
    AboutRig rig;
    const CColor ink{10, 20, 250, 255};
    rig.box->setCaption(0, "Version 1.0", CRect(0, 40, 100, 60), ink, kCenterText);
    rig.box->setCaption(1, "hidden", CRect(0, 70, 100, 90), ink, kCenterText, false);
    // Cut to whole characters within the caption's bytes.
    const std::string longText = std::string(126, 'a') + "\xC3\xA9";
    // The text is 128 bytes long. Its last character takes two and does not fit whole, so both are
    // dropped and 126 remain.
    rig.box->setCaption(1, longText.c_str(), CRect(0, 70, 100, 90), ink, kCenterText, false);
    EXPECT_EQ(std::string(rig.box->getCaption(1).text), std::string(126, 'a'));

    rig.frame->draw();
    EXPECT_EQ(guitest::countPixels(rig.frame->getSurface(), ink), 0); // hidden box: nothing
    rig.click({20, 15});
    rig.frame->idle();
    // Rows 40 to 59 belong to caption 0. Ink from the hidden caption, at rows 70 to 89, would
    // count as elsewhere.
    int captionInk = 0, elsewhere = 0;
    const Surface& s = rig.frame->getSurface();
    for (CCoord y = 0; y < 100; ++y)
        for (CCoord x = 0; x < 100; ++x)
            if (!(s.pixel(x, y) == kArt))
                (y >= 40 && y < 60 ? captionInk : elsewhere)++;
    EXPECT_GT(captionInk, 20);
    EXPECT_EQ(elsewhere, 0);
    rig.writePng("aboutbox_shown");
}

TEST(AboutBox, RemovedWhileShownLeavesNoDanglingSplash) {
    AboutRig rig;
    rig.click({20, 15});
    ASSERT_TRUE(rig.box->isShown());
    // rig.box dangles from here on, so nothing below may use it.
    rig.frame->removeView(rig.box); // deletes the box; its bitmap still shows
    rig.frame->idle();
    VstKeyCode escape{0, gui::vkey::kEscape, 0};
    EXPECT_EQ(rig.frame->onKeyDown(escape), 1);
    EXPECT_EQ(rig.frame->getModalView(), nullptr);
    rig.click({75, 75});
    // Looks at the last entry because the log still holds the first click's edit.
    EXPECT_EQ(rig.log.back(), "other up 75,75");
}
