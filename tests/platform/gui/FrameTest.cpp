/*
 * Exercises CFrame as the root of a view tree: who owns the views, which of them gets a mouse,
 * wheel or command event, what is redrawn and presented, and how CView stores attributes. The
 * frames are built with a null parent, so no real window is needed and HeadlessWindow records each
 * presented rect. Tests call the frame's handlers directly, then compare the log the views write,
 * the surface's pixels or the presented rects. Where a Log is used it is declared before the
 * frame, so it outlives the views that write to it.
 */
#include "ViewsTestSupport.h"

#include "platform/gui/PngCodec.h"
#include "platform/gui/headless/HeadlessWindow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

using namespace viewtest;

namespace {

constexpr CColor kRed{255, 0, 0, 255};
constexpr CColor kGreen{0, 255, 0, 255};
constexpr CColor kBlue{0, 0, 255, 255};
// A colour that no view here paints. Tests write it straight into the surface: where it is still
// there after idle, the pixel was not redrawn.
constexpr CColor kMarker{1, 2, 3, 255};
constexpr CColor kBack{40, 40, 40, 255};

// Needs a frame whose platform window is a HeadlessWindow, because the cast result is dereferenced
// at once and any other window would give null.
HeadlessWindow& headless(CFrame& frame) {
    return *dynamic_cast<HeadlessWindow*>(frame.getPlatformWindow());
}

TEST(Frame, NullParentGivesHeadlessWindowOfFrameSize) {
    CFrame frame(CRect(0, 0, 120, 80), nullptr, nullptr);
    ASSERT_NE(dynamic_cast<HeadlessWindow*>(frame.getPlatformWindow()), nullptr);
    EXPECT_EQ(frame.getSurface().width(), 120);
    EXPECT_EQ(frame.getSurface().height(), 80);
    EXPECT_EQ(frame.getFrame(), &frame);
    EXPECT_EQ(frame.getKnobMode(), kCircularMode); // no editor
    // One call has to resize three things together: the drawing surface, the platform window and
    // the frame's own view rect.
    EXPECT_TRUE(frame.setSize(60, 30));
    EXPECT_EQ(frame.getSurface().width(), 60);
    EXPECT_EQ(headless(frame).width(), 60);
    EXPECT_EQ(frame.getViewSize(), CRect(0, 0, 60, 30));
}

TEST(Frame, OwnsItsViewsWithAndWithoutDeleting) {
    // The counter is static and shared by all tests, so it is reset before the first view is made.
    SolidView::alive = 0;
    {
        // The inner scope ends the frame's life before the last check, which is how its
        // destructor's share of the ownership is tested.
        CFrame frame(CRect(0, 0, 100, 100), nullptr, nullptr);
        auto* a = new SolidView(CRect(0, 0, 10, 10), kRed);
        auto* b = new SolidView(CRect(10, 0, 20, 10), kGreen);
        auto* c = new SolidView(CRect(20, 0, 30, 10), kBlue);
        ASSERT_TRUE(frame.addView(a));
        ASSERT_TRUE(frame.addView(b));
        ASSERT_TRUE(frame.addView(c));
        // Refused adds must leave the tree as it was; the count of 3 below would show a second
        // entry for b.
        EXPECT_FALSE(frame.addView(b)); // already a child
        EXPECT_FALSE(frame.addView(nullptr));
        EXPECT_EQ(frame.getNbViews(), 3);
        EXPECT_EQ(a->getFrame(), &frame);
        EXPECT_EQ(a->getParentView(), &frame);

        // Without deleting: the views leave the tree and the caller owns them again.
        EXPECT_TRUE(frame.removeView(b, false));
        EXPECT_FALSE(frame.isChild(b));
        EXPECT_EQ(b->getFrame(), nullptr);
        EXPECT_EQ(SolidView::alive, 3);
        // With b owned by the frame again, removeAll(false) has all three views to hand back, and
        // the test then owes one forget for each.
        ASSERT_TRUE(frame.addView(b)); // hand it back
        frame.removeAll(false);
        EXPECT_EQ(frame.getNbViews(), 0);
        EXPECT_EQ(SolidView::alive, 3);
        for (CView* v : {static_cast<CView*>(a), static_cast<CView*>(b), static_cast<CView*>(c)})
            v->forget();
        EXPECT_EQ(SolidView::alive, 0);

        // With deleting.
        frame.addView(new SolidView(CRect(0, 0, 5, 5), kRed));
        frame.addView(new SolidView(CRect(0, 0, 5, 5), kRed));
        EXPECT_EQ(SolidView::alive, 2);
        frame.removeAll(true);
        EXPECT_EQ(SolidView::alive, 0);

        // A view someone else also holds survives the frame's forget.
        auto* shared = new SolidView(CRect(0, 0, 5, 5), kRed);
        // Now there are two references. Removing with true drops only the frame's, so the view
        // stays alive until the forget below.
        shared->remember();
        frame.addView(shared);
        frame.removeView(shared, true);
        EXPECT_EQ(SolidView::alive, 1);
        shared->forget();

        // Left in the frame, views go with it, nested ones too.
        auto* container = new CViewContainer(CRect(0, 0, 50, 50), &frame);
        container->addView(new SolidView(CRect(0, 0, 5, 5), kRed));
        frame.addView(container);
        frame.addView(new SolidView(CRect(0, 0, 5, 5), kRed));
        EXPECT_TRUE(frame.isChild(container));
        // Without the second argument isChild looks at direct children only; with true it also
        // searches inside containers.
        EXPECT_FALSE(frame.isChild(container->getView(0)));
        EXPECT_TRUE(frame.isChild(container->getView(0), true));
        // Counts the SolidView in the container and the one directly in the frame; the container
        // itself is no SolidView.
        EXPECT_EQ(SolidView::alive, 2);
    }
    EXPECT_EQ(SolidView::alive, 0);
}

TEST(Frame, PressGoesToTopmostTakerAndIsCapturedUntilRelease) {
    Log log;
    CFrame frame(CRect(0, 0, 100, 100), nullptr, nullptr);
    frame.addView(new MouseView(CRect(0, 0, 60, 60), log, "low"));
    auto* high = new MouseView(CRect(20, 20, 80, 80), log, "high");
    // Added later, so it lies above the low one. They overlap from (20, 20) to (60, 60), which
    // makes (30, 30) a point both could take.
    frame.addView(high);

    frame.onMouseDown(CPoint(30, 30), kLButton);
    frame.onMouseMoved(CPoint(95, 95), kLButton); // outside both: still the captured view
    frame.onMouseUp(CPoint(95, 95), 0);
    frame.onMouseMoved(CPoint(30, 30), 0);       // no capture any more
    frame.onMouseDown(CPoint(10, 10), kLButton); // only the low one is there
    frame.onMouseUp(CPoint(10, 10), 0);
    // Five entries for six events: the move without a capture reaches no view, not even the one
    // beneath the pointer.
    EXPECT_EQ(log, (Log{"high down 30,30", "high moved 95,95", "high up 95,95", "low down 10,10",
                        "low up 10,10"}));

    // A view with the mouse off is passed over, as is one whose mouseable area misses.
    log.clear();
    high->setMouseEnabled(false);
    frame.onMouseDown(CPoint(30, 30), kLButton);
    high->setMouseEnabled(true);
    // The view still covers (30, 30), but only presses from 70 up to 80 on both axes count now, so
    // the next press goes to the low one and (75, 75) to the high one.
    high->setMouseableArea(CRect(70, 70, 80, 80));
    frame.onMouseDown(CPoint(30, 30), kLButton);
    // No release came after the presses before this one. A new press is still placed by its
    // position and does not go to the view that took the last one.
    frame.onMouseDown(CPoint(75, 75), kLButton);
    EXPECT_EQ(log, (Log{"low down 30,30", "low down 30,30", "high down 75,75"}));
}

TEST(Frame, UnhandledPressFallsThroughAndOneShotPressIsNotCaptured) {
    Log log;
    CFrame frame(CRect(0, 0, 100, 100), nullptr, nullptr);
    frame.addView(new MouseView(CRect(0, 0, 100, 100), log, "low"));
    // Logs the press but returns that it did not handle it, so the search goes on to the view
    // below.
    frame.addView(new MouseView(CRect(0, 0, 100, 100), log, "declines", kMouseEventNotHandled));
    frame.addView(new MouseView(CRect(0, 0, 100, 100), log, "oneshot",
                                kMouseDownEventHandledButDontNeedMovedOrUpEvents));
    // The frame hands back the result of the view that took the press, so a caller can tell that
    // no moves or release are wanted.
    EXPECT_EQ(frame.onMouseDown(CPoint(5, 5), kLButton),
              kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    frame.onMouseMoved(CPoint(6, 6), kLButton);
    frame.onMouseUp(CPoint(6, 6), 0);
    EXPECT_EQ(log, (Log{"oneshot down 5,5"}));

    // Views are indexed in the order they were added, so 2 is the one-shot view on top. That
    // leaves "low" at 0 and "declines" at 1.
    frame.removeView(frame.getView(2));
    log.clear();
    EXPECT_EQ(frame.onMouseDown(CPoint(5, 5), kLButton), kMouseEventHandled);
    EXPECT_EQ(log, (Log{"declines down 5,5", "low down 5,5"}));
    // Removing the captured view ends the capture.
    frame.removeView(frame.getView(0));
    // The low view had captured the press. After its removal the move must reach neither it nor
    // the view that declined, so the log stays at two entries.
    frame.onMouseMoved(CPoint(7, 7), kLButton);
    EXPECT_EQ(log.size(), 2u);
}

TEST(Frame, ContainersShiftMouseAndDrawingIntoTheirOwnCoordinates) {
    Log log;
    CFrame frame(CRect(0, 0, 100, 100), nullptr, nullptr);
    frame.setBackgroundColor(kBack);
    auto* outer = new CViewContainer(CRect(20, 10, 80, 70), &frame);
    outer->setBackgroundColor(kBlue);
    auto* inner = new CViewContainer(CRect(10, 10, 50, 50), &frame);
    inner->setBackgroundColor(kGreen);
    // Each rect is relative to the parent: 20 + 10 + 5 = 35 across and 10 + 10 + 5 = 25 down give
    // the view's corner in the frame.
    auto* view = new MouseView(CRect(5, 5, 15, 15), log, "deep");
    inner->addView(view);
    outer->addView(inner);
    frame.addView(outer);

    // This is (36, 27) in the frame. Taking off both container origins, (30, 20) together, leaves
    // (6, 7): a view gets points in its parent's coordinates, not relative to its own corner,
    // which would give (1, 2).
    frame.onMouseDown(CPoint(20 + 10 + 6, 10 + 10 + 7), kLButton);
    // The captured view still gets moves from outside, shifted the same way, so its coordinates
    // can be negative.
    frame.onMouseMoved(CPoint(0, 0), kLButton);
    frame.onMouseUp(CPoint(0, 0), 0);
    EXPECT_EQ(log, (Log{"deep down 6,7", "deep moved -30,-20", "deep up -30,-20"}));
    EXPECT_EQ(frame.getViewAt(CPoint(36, 27), true), view);
    // Without the deep flag the search stops at the frame's direct child.
    EXPECT_EQ(frame.getViewAt(CPoint(36, 27)), outer);
    EXPECT_EQ(view->toFrame(view->getViewSize()), CRect(35, 25, 45, 35));

    frame.draw();
    const Surface& s = frame.getSurface();
    EXPECT_EQ(s.pixel(5, 5), kBack);
    EXPECT_EQ(s.pixel(21, 11), kBlue);
    EXPECT_EQ(s.pixel(31, 21), kGreen);
    // The view fills its 10 by 10 rect with this grey, so 100 pixels means it was drawn whole and
    // only once.
    EXPECT_EQ(guitest::countPixels(s, kGreyCColor), 100);
    EXPECT_EQ(s.pixel(35, 25), kGreyCColor);
    // The last pixel inside: right and bottom are exclusive, so the rect ending at (45, 35) stops
    // at (44, 34).
    EXPECT_EQ(s.pixel(44, 34), kGreyCColor);
}

TEST(Frame, ChildrenAreClippedToTheirContainer) {
    CFrame frame(CRect(0, 0, 60, 60), nullptr, nullptr);
    frame.setBackgroundColor(kBack);
    auto* box = new CViewContainer(CRect(10, 10, 30, 30), &frame);
    box->setTransparency(true);
    box->addView(new SolidView(CRect(-10, -10, 40, 40), kRed)); // overhangs on every side
    frame.addView(box);
    frame.draw();
    // Unclipped, the child would cover (0, 0) to (50, 50) in the frame and give 2500 red pixels;
    // the container leaves 400.
    EXPECT_EQ(guitest::countPixels(frame.getSurface(), kRed), 20 * 20);
    EXPECT_EQ(frame.getSurface().pixel(9, 9), kBack);
}

TEST(Frame, CommandsGoToMouseEnabledDirectChildrenInOrderUntilOneTakesIt) {
    Log log;
    CFrame frame(CRect(0, 0, 100, 100), nullptr, nullptr);
    auto* a = new MouseView(CRect(0, 0, 10, 10), log, "a");
    auto* off = new MouseView(CRect(0, 0, 10, 10), log, "off");
    auto* b = new MouseView(CRect(0, 0, 10, 10), log, "b");
    auto* c = new MouseView(CRect(0, 0, 10, 10), log, "c");
    auto* box = new CViewContainer(CRect(0, 0, 50, 50), &frame);
    auto* nested = new MouseView(CRect(0, 0, 10, 10), log, "nested");
    box->addView(nested);
    // Sits between a and b in the order, so it would show up in the log if the frame did not skip
    // it.
    off->setMouseEnabled(false);
    a->commandId = 1;
    b->commandId = 2;
    c->commandId = 2;
    nested->commandId = 3;
    for (CView* v : {static_cast<CView*>(a), static_cast<CView*>(off), static_cast<CView*>(b),
                     static_cast<CView*>(c), static_cast<CView*>(box)})
        frame.addView(v);

    CCommand command;
    command.wParam = CCommand::makeParam(2, 0);
    // 0 means that some view took the command, 1 that none did.
    EXPECT_EQ(frame.onCommand(command), 0);
    // Being asked is logged even when the view declines, so the log shows the order as well as the
    // taker.
    EXPECT_EQ(log, (Log{"a command 2", "b command 2"})); // c never asked
    log.clear();
    command.wParam = CCommand::makeParam(3, 0);
    EXPECT_EQ(frame.onCommand(command), 1); // the nested view is no direct child
    EXPECT_EQ(log, (Log{"a command 3", "b command 3", "c command 3"}));
}

TEST(Frame, WheelGoesToTheViewUnderThePointer) {
    Log log;
    CFrame frame(CRect(0, 0, 100, 100), nullptr, nullptr);
    frame.addView(new MouseView(CRect(0, 0, 50, 50), log, "left"));
    frame.addView(new MouseView(CRect(50, 0, 100, 50), log, "right"));
    EXPECT_TRUE(frame.onWheel(CPoint(60, 10), 1.0f, 0));
    EXPECT_TRUE(frame.onWheel(CPoint(10, 10), -1.0f, 0));
    // Nothing lies at (10, 90), so the wheel is reported as unhandled and no entry is logged.
    EXPECT_FALSE(frame.onWheel(CPoint(10, 90), 1.0f, 0));
    EXPECT_EQ(log, (Log{"right wheel 60,10", "left wheel 10,10"}));
}

TEST(Frame, IdleRedrawsOnlyDirtyViewsAndPresentsOnlyThem) {
    CFrame frame(CRect(0, 0, 100, 60), nullptr, nullptr);
    frame.setBackgroundColor(kBack);
    auto* a = new SolidView(CRect(10, 10, 30, 30), kRed);
    auto* b = new SolidView(CRect(50, 10, 70, 30), kGreen);
    auto* control = new CControl(CRect(80, 40, 90, 50));
    frame.addView(a);
    frame.addView(b);
    frame.addView(control);
    frame.idle(); // first idle: everything
    // The first idle presents the whole frame as one rect, not one rect for each view.
    ASSERT_EQ(headless(frame).presented(), (std::vector<CRect>{CRect(0, 0, 100, 60)}));
    EXPECT_EQ(a->draws, 1);
    EXPECT_EQ(b->draws, 1);

    headless(frame).clearRecord();
    frame.idle(); // nothing changed
    EXPECT_TRUE(headless(frame).presented().empty());

    // Marker pixels the redraw must leave alone: one in b, one in the background.
    Surface& s = frame.getSurface();
    s.setPixel(55, 15, kMarker);
    s.setPixel(40, 20, kMarker);
    s.setPixel(15, 15, kMarker); // inside a: repainted
    // Only a is marked, so the markers in b and in the background must survive while the one in a
    // is painted over.
    a->setDirty(true);
    frame.idle();
    EXPECT_EQ(a->draws, 2);
    EXPECT_EQ(b->draws, 1);
    EXPECT_EQ(s.pixel(55, 15), kMarker);
    EXPECT_EQ(s.pixel(40, 20), kMarker);
    EXPECT_EQ(s.pixel(15, 15), kRed);
    EXPECT_EQ(headless(frame).presented(), (std::vector<CRect>{CRect(10, 10, 30, 30)}));

    // A control whose value changed counts as dirty without being marked.
    headless(frame).clearRecord();
    control->setValue(0.75f);
    frame.idle();
    EXPECT_EQ(headless(frame).presented(), (std::vector<CRect>{CRect(80, 40, 90, 50)}));
    EXPECT_EQ(s.pixel(55, 15), kMarker);

    // Removing a view repaints where it was; the frame's own mark repaints everything.
    headless(frame).clearRecord();
    frame.removeView(b);
    frame.idle();
    EXPECT_EQ(headless(frame).presented(), (std::vector<CRect>{CRect(50, 10, 70, 30)}));
    // The gap left by b is filled with the background, which wipes the marker there; the one at
    // (40, 20) lies between the two views and stays.
    EXPECT_EQ(s.pixel(55, 15), kBack);
    EXPECT_EQ(s.pixel(40, 20), kMarker);
    frame.setDirty(true);
    frame.idle();
    EXPECT_EQ(s.pixel(40, 20), kBack);
}

TEST(Frame, DirtyViewInsideAContainerRedrawsWithTheContainerBackgroundBeneath) {
    CFrame frame(CRect(0, 0, 100, 100), nullptr, nullptr);
    CBitmap* back = solidBitmap(60, 60, kBlue);
    auto* box = new CViewContainer(CRect(20, 20, 80, 80), &frame, back);
    // Drops only the test's reference. The container needs its own, as it draws the bitmap later.
    back->forget();
    auto* control = new CControl(CRect(10, 10, 20, 20)); // draws nothing of its own
    box->addView(control);
    frame.addView(box);
    frame.idle();
    Surface& s = frame.getSurface();
    // Covers the finished drawing with the marker, so that every pixel the next idle touches
    // stands out.
    s.fill(CRect(0, 0, 100, 100), kMarker);
    control->setDirty(true);
    frame.idle();
    // Comparing with an all-marker surface gives the exact redrawn area: the control at (10, 10)
    // in a box at (20, 20) is (30, 30) to (40, 40) in the frame.
    EXPECT_EQ(guitest::changedBounds(Surface(100, 100, kMarker), s), CRect(30, 30, 40, 40));
    EXPECT_EQ(s.pixel(30, 30), kBlue);
}

TEST(Frame, ModalViewTakesAllInputAndGoesAway) {
    Log log;
    CFrame frame(CRect(0, 0, 100, 100), nullptr, nullptr);
    frame.addView(new MouseView(CRect(0, 0, 100, 100), log, "under"));
    auto* modal = new MouseView(CRect(10, 10, 50, 50), log, "modal");
    auto* other = new MouseView(CRect(0, 0, 5, 5), log, "other");
    ASSERT_TRUE(frame.setModalView(modal));
    // Only one view can be modal at a time. The refused one is not taken over, so the test has to
    // forget it at the end.
    EXPECT_FALSE(frame.setModalView(other));
    EXPECT_EQ(frame.getModalView(), modal);
    EXPECT_TRUE(frame.isChild(modal));
    frame.onMouseDown(CPoint(20, 20), kLButton);
    frame.onMouseUp(CPoint(20, 20), 0);
    frame.onMouseDown(CPoint(80, 80), kLButton); // outside the modal view: nobody
    // The view below covers the whole frame and would have taken (80, 80); while a modal view is
    // set it is not asked.
    EXPECT_EQ(log, (Log{"modal down 20,20", "modal up 20,20"}));

    // Clearing takes it out of the frame; the frame's own reference goes with it.
    ASSERT_TRUE(frame.setModalView(nullptr));
    EXPECT_FALSE(frame.isChild(modal));
    // The reference from new is still the test's, unlike after addView, which takes it over. Hence
    // the forget below.
    EXPECT_EQ(modal->getNbReference(), 1);
    log.clear();
    frame.onMouseDown(CPoint(80, 80), kLButton);
    EXPECT_EQ(log, (Log{"under down 80,80"}));
    modal->forget();
    other->forget();
}

TEST(Frame, ExposeShowsTheSurfaceAgainWithoutRedrawing) {
    CFrame frame(CRect(0, 0, 40, 40), nullptr, nullptr);
    auto* a = new SolidView(CRect(0, 0, 10, 10), kRed);
    frame.addView(a);
    frame.onExpose(CRect(0, 0, 40, 40)); // never drawn yet: draws
    EXPECT_EQ(a->draws, 1);
    headless(frame).clearRecord();
    frame.onExpose(CRect(5, 5, 100, 100));
    EXPECT_EQ(a->draws, 1);
    // The exposed rect reaches past the frame and is cut to its size before it is presented.
    EXPECT_EQ(headless(frame).presented(), (std::vector<CRect>{CRect(5, 5, 40, 40)}));
}

TEST(Frame, HeadlessRenderWritesAPngThatReadsBackTheSame) {
    CFrame frame(CRect(0, 0, 64, 48), nullptr, nullptr);
    // No two pixels of the gradient are alike, so a shifted, flipped or swapped image could not
    // pass as equal. The largest values, 63 * 4 = 252 and 47 * 5 = 235, still fit in a byte.
    Surface gradient(64, 48);
    for (CCoord y = 0; y < 48; ++y)
        for (CCoord x = 0; x < 64; ++x)
            gradient.setPixel(
                x, y, CColor{static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 5), 128, 255});
    CBitmap* back = new CBitmap(gradient);
    frame.setBackground(back);
    back->forget();
    frame.addView(new SolidView(CRect(8, 8, 24, 24), kRed));
    frame.draw();
    // One pixel outside the red view and one inside, to show that both the background and the
    // child were drawn.
    EXPECT_EQ(frame.getSurface().pixel(40, 30), gradient.pixel(40, 30));
    EXPECT_EQ(frame.getSurface().pixel(10, 10), kRed);

    const auto path = std::filesystem::temp_directory_path() / "gui_views_render.png";
    ASSERT_TRUE(writePngFile(frame.getSurface(), path.string()));
    // The comparison uses bytes encoded in memory; the written file is only checked for not being
    // empty.
    const std::vector<unsigned char> bytes = encodePng(frame.getSurface());
    const std::optional<Surface> decoded = decodePng(bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, frame.getSurface());
    EXPECT_GT(std::filesystem::file_size(path), 0u);
    std::filesystem::remove(path);
}

TEST(View, AttributesAreCopiedInAndOut) {
    CView view(CRect(0, 0, 10, 10));
    long size = 0;
    EXPECT_FALSE(view.getAttributeSize(kCViewTooltipAttribute, size));
    const char text[] = "Threshold";
    // sizeof counts the terminating zero, so 10 bytes are stored for 9 letters and the copy read
    // back is a complete C string.
    ASSERT_TRUE(view.setAttribute(kCViewTooltipAttribute, sizeof text, text));
    ASSERT_TRUE(view.getAttributeSize(kCViewTooltipAttribute, size));
    EXPECT_EQ(size, static_cast<long>(sizeof text));
    char out[32] = {};
    long outSize = 0;
    // 4 bytes cannot hold the 10 stored, and the call fails instead of giving back a cut-off text.
    EXPECT_FALSE(view.getAttribute(kCViewTooltipAttribute, 4, out, outSize)); // too small
    ASSERT_TRUE(view.getAttribute(kCViewTooltipAttribute, sizeof out, out, outSize));
    EXPECT_STREQ(out, "Threshold");
    EXPECT_EQ(outSize, static_cast<long>(sizeof text));
    EXPECT_EQ(kCViewTooltipAttribute, 0x63767474u);
    EXPECT_TRUE(view.removeAttribute(kCViewTooltipAttribute));
    // The first call already took the attribute out, so the second finds nothing and returns
    // false.
    EXPECT_FALSE(view.removeAttribute(kCViewTooltipAttribute));
    EXPECT_TRUE(view.isTypeOf("CView"));
    EXPECT_FALSE(view.isTypeOf("CControl"));
}

} // namespace
