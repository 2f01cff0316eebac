// The X11 backend on a real server (Xvfb in CI): a frame opened in a parent window of the test's
// own, looked at and poked from the test's connection as a host and a user would.

// gtest before Xlib, whose macros (None, Bool, Status) break its declarations.
#include <gtest/gtest.h>

#include "platform/gui/DrawContext.h"
#include "platform/gui/Frame.h"
#include "platform/gui/KeyCodes.h"
#include "platform/gui/x11/X11Window.h"
#include "tests/platform/gui/x11/ThreadNames.h"
#include "tests/platform/gui/x11/X11TestDisplay.h"

#include <X11/extensions/XShm.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

using namespace x11test;

namespace {

constexpr CColor kBackground{10, 20, 30, 255};
constexpr CColor kViewColor{200, 50, 100, 255};
constexpr CRect kViewRect{20, 30, 80, 70};

struct Press {
    CPoint where;
    long buttons;
};

// A filled rect that keeps what it received.
class RecordingView : public CView {
public:
    RecordingView() : CView(kViewRect) {}
    void draw(CDrawContext* context) override {
        context->setFillColor(kViewColor);
        context->fillRect(getViewSize());
        setDirty(false);
    }
    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override {
        downs.push_back({where, buttons});
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseUp(CPoint& where, const long& buttons) override {
        ups.push_back({where, buttons});
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseMoved(CPoint& where, const long& buttons) override {
        moves.push_back({where, buttons});
        return kMouseEventHandled;
    }
    bool onWheel(const CPoint&, float distance, const long&) override {
        wheel.push_back(distance);
        return true;
    }
    long onKeyDown(VstKeyCode& key) override {
        keys.push_back(key);
        return 1;
    }
    std::vector<Press> downs, ups, moves;
    std::vector<float> wheel;
    std::vector<VstKeyCode> keys;
};

long openDescriptors() {
    long count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// The windows' repaint timers that run.
long runningTimers() {
    return threadsNamed(gui::x11::X11Window::kTimerName);
}

// Waits up to two seconds for done(), without idling anything.
bool waitFor(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Pixels of the window that differ from the frame's surface.
long mismatches(const Surface& shot, const Surface& expected) {
    if (shot.width() != expected.width() || shot.height() != expected.height())
        return -1;
    long count = 0;
    for (CCoord y = 0; y < shot.height(); ++y)
        for (CCoord x = 0; x < shot.width(); ++x)
            count += shot.pixel(x, y) == expected.pixel(x, y) ? 0 : 1;
    return count;
}

class X11WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        X11TEST_NEED_DISPLAY();
        x = std::make_unique<TestDisplay>();
        ASSERT_NE(x->get(), nullptr) << "cannot open the display";
        parent = x->makeParent(320, 240);
    }
    void TearDown() override {
        frame.reset();
        if (x && parent) {
            gui::x11::XErrorTrap trap(x->get());
            XDestroyWindow(x->get(), parent);
        }
    }

    // A frame of the given size with one recording view, opened in the parent and drawn.
    void open(CCoord width = 200, CCoord height = 150) {
        frame = std::make_unique<CFrame>(CRect(0, 0, width, height), handleOf(parent), nullptr);
        frame->setBackgroundColor(kBackground);
        view = new RecordingView;
        frame->addView(view);
        pump();
    }
    Window child() const { return windowOf(frame->getPlatformWindow()->nativeHandle()); }
    gui::x11::X11Window* backend() const {
        return dynamic_cast<gui::x11::X11Window*>(frame->getPlatformWindow());
    }

    bool pump(const std::function<bool()>& done = {}) {
        return pumpUntil([this] { frame->idle(); }, done);
    }

    // Paints over r of the child from outside, then has the server report r lost to the backend,
    // as uncovering the window does. Our window has no background, so the paint stays.
    void damage(const CRect& r) {
        GC gc = XCreateGC(x->get(), child(), 0, nullptr);
        XSetForeground(x->get(), gc, XWhitePixel(x->get(), XDefaultScreen(x->get())));
        XFillRectangle(x->get(), child(), gc, r.left, r.top, static_cast<unsigned>(r.width()),
                       static_cast<unsigned>(r.height()));
        XFreeGC(x->get(), gc);
        XClearArea(x->get(), child(), r.left, r.top, static_cast<unsigned>(r.width()),
                   static_cast<unsigned>(r.height()), True);
        XSync(x->get(), False);
    }
    long wrongPixels() {
        const auto shot =
            x->capture(child(), frame->getSurface().width(), frame->getSurface().height());
        return shot ? mismatches(*shot, frame->getSurface()) : -1;
    }

    XEvent button(int type, unsigned int number, CPoint at, unsigned int state, Time time) {
        XEvent e{};
        e.xbutton.type = type;
        e.xbutton.root = XDefaultRootWindow(x->get());
        e.xbutton.time = time;
        e.xbutton.x = at.x;
        e.xbutton.y = at.y;
        e.xbutton.state = state;
        e.xbutton.button = number;
        e.xbutton.same_screen = True;
        return e;
    }
    void click(unsigned int number, CPoint at, unsigned int state, Time time) {
        x->send(child(), button(ButtonPress, number, at, state, time), ButtonPressMask);
        x->send(child(), button(ButtonRelease, number, at, state | Button1Mask, time + 10),
                ButtonReleaseMask);
    }
    void key(KeySym symbol, unsigned int state) {
        XEvent e{};
        e.xkey.type = KeyPress;
        e.xkey.root = XDefaultRootWindow(x->get());
        e.xkey.state = state;
        e.xkey.keycode = XKeysymToKeycode(x->get(), symbol);
        e.xkey.same_screen = True;
        x->send(child(), e, KeyPressMask);
    }

    std::unique_ptr<TestDisplay> x;
    Window parent = 0;
    std::unique_ptr<CFrame> frame;
    RecordingView* view = nullptr; // owned by the frame
};

TEST_F(X11WindowTest, OpensAsAChildOfTheParentAndShowsTheFrame) {
    open();
    ASSERT_NE(backend(), nullptr) << "the frame did not get an X11 window";
    const Window window = child();
    EXPECT_EQ(x->parentOf(window), parent);
    const auto attributes = x->attributes(window);
    ASSERT_TRUE(attributes);
    EXPECT_EQ(attributes->width, 200);
    EXPECT_EQ(attributes->height, 150);
    EXPECT_EQ(attributes->map_state, IsViewable);

    const auto shot = x->capture(window, 200, 150);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->pixel(50, 50), kViewColor);
    EXPECT_EQ(shot->pixel(5, 5), kBackground);
    EXPECT_EQ(mismatches(*shot, frame->getSurface()), 0);

    // A local server that offers shared memory gets our pixels through it.
    const char* name = std::getenv("DISPLAY");
    if (XShmQueryExtension(x->get()) && name[0] == ':') {
        EXPECT_TRUE(backend()->usesSharedMemory());
    }
}

TEST_F(X11WindowTest, MouseReachesTheViewWithButtonsModifiersAndDoubleClicks) {
    open();
    click(Button1, {30, 40}, ShiftMask, 1000);
    click(Button1, {32, 41}, 0, 1200); // within 400 ms and a few pixels: a double click
    click(Button3, {33, 42}, ControlMask | Mod1Mask, 5000);
    ASSERT_TRUE(pump([&] { return view->ups.size() == 3; }));
    ASSERT_EQ(view->downs.size(), 3u);
    EXPECT_EQ(view->downs[0].where, CPoint(30, 40));
    EXPECT_EQ(view->downs[0].buttons, kLButton | kShift);
    EXPECT_EQ(view->downs[1].buttons, kLButton | kDoubleClick);
    EXPECT_EQ(view->downs[2].buttons, kRButton | kControl | kAlt);
    EXPECT_EQ(view->ups[0].buttons & (kLButton | kMButton | kRButton), kLButton);

    // A drag: the moves carry the held button and keep going to the view that took the press.
    x->send(child(), button(ButtonPress, Button1, {40, 40}, 0, 9000), ButtonPressMask);
    XEvent motion{};
    motion.xmotion.type = MotionNotify;
    motion.xmotion.x = 150;
    motion.xmotion.y = 120;
    motion.xmotion.state = Button1Mask;
    x->send(child(), motion, PointerMotionMask);
    ASSERT_TRUE(pump([&] { return !view->moves.empty(); }));
    EXPECT_EQ(view->moves.back().where, CPoint(150, 120));
    EXPECT_EQ(view->moves.back().buttons & kLButton, kLButton);
    x->send(child(), button(ButtonRelease, Button1, {150, 120}, Button1Mask, 9100),
            ButtonReleaseMask);

    x->send(child(), button(ButtonPress, Button4, {50, 50}, 0, 12000), ButtonPressMask);
    x->send(child(), button(ButtonPress, Button5, {50, 50}, 0, 12100), ButtonPressMask);
    ASSERT_TRUE(pump([&] { return view->wheel.size() == 2; }));
    EXPECT_EQ(view->wheel, (std::vector<float>{1.0f, -1.0f}));
    EXPECT_EQ(view->downs.size(), 4u) << "wheel buttons are no clicks";
}

TEST_F(X11WindowTest, KeysReachTheFocusView) {
    open();
    frame->setFocusView(view);
    key(XK_a, 0);
    key(XK_Left, ShiftMask);
    key(XK_Return, 0);
    ASSERT_TRUE(pump([&] { return view->keys.size() == 3; }));
    EXPECT_EQ(view->keys[0].character, 'a');
    EXPECT_EQ(view->keys[0].virt, 0);
    EXPECT_EQ(view->keys[1].virt, gui::vkey::kLeft);
    EXPECT_EQ(view->keys[1].modifier, MODIFIER_SHIFT);
    EXPECT_EQ(view->keys[2].virt, gui::vkey::kReturn);
}

TEST_F(X11WindowTest, ResizesWithTheFrameAndRepaintsWhatWasExposed) {
    open();
    frame->setSize(260, 180);
    pump();
    const auto attributes = x->attributes(child());
    ASSERT_TRUE(attributes);
    EXPECT_EQ(attributes->width, 260);
    EXPECT_EQ(attributes->height, 180);
    auto shot = x->capture(child(), 260, 180);
    ASSERT_TRUE(shot);
    EXPECT_EQ(mismatches(*shot, frame->getSurface()), 0);

    // Paint over part of the window behind the backend's back, then tell it the part was lost.
    GC gc = XCreateGC(x->get(), child(), 0, nullptr);
    XSetForeground(x->get(), gc, XWhitePixel(x->get(), XDefaultScreen(x->get())));
    XFillRectangle(x->get(), child(), gc, 10, 10, 100, 100);
    XFreeGC(x->get(), gc);
    XEvent expose{};
    expose.xexpose.type = Expose;
    expose.xexpose.x = 10;
    expose.xexpose.y = 10;
    expose.xexpose.width = 100;
    expose.xexpose.height = 100;
    x->send(child(), expose, ExposureMask);
    ASSERT_TRUE(pump([&] {
        shot = x->capture(child(), 260, 180);
        return shot && mismatches(*shot, frame->getSurface()) == 0;
    })) << mismatches(*shot, frame->getSurface())
        << " pixels still wrong";
}

TEST_F(X11WindowTest, WhileTheHostDoesNotIdleLostPixelsComeBackAndInputWaits) {
    using Clock = std::chrono::steady_clock;
    const auto quiet = std::chrono::milliseconds(gui::x11::X11Window::kHostQuietMs - 1);
    open();
    const auto lastIdle = Clock::now();
    frame->idle(); // the host's last idle for a while
    damage({10, 10, 110, 110});
    const long damaged = wrongPixels();
    // Until the host has been quiet long enough, the damage must still be there to see.
    if (Clock::now() - lastIdle < quiet) {
        EXPECT_GT(damaged, 0) << "the damage did not reach the screen";
    }
    click(Button1, {30, 40}, 0, 1000);
    EXPECT_TRUE(waitFor([&] { return wrongPixels() == 0; })) << wrongPixels() << " pixels wrong";
    EXPECT_GE(Clock::now() - lastIdle, quiet) << "repainted while the host was expected to idle";
    // The click is the host thread's business: it waits, and the next idle delivers it.
    EXPECT_TRUE(view->downs.empty());
    ASSERT_TRUE(pump([&] { return view->ups.size() == 1; }));
    EXPECT_EQ(view->downs.size(), 1u);
    EXPECT_EQ(view->downs[0].where, CPoint(30, 40));

    // Lost again while the host keeps idling: its own pump repaints.
    damage({0, 0, 60, 60});
    EXPECT_TRUE(pump([&] { return wrongPixels() == 0; }));
}

TEST_F(X11WindowTest, TheHostMayDrawAndResizeWhileTheTimerRepaints) {
    open();
    // Quiet for long enough: the timer serves every exposure from here on, while the host draws
    // outside its idle (effEditDraw) and resizes, which makes the image the timer shows anew.
    std::this_thread::sleep_for(std::chrono::milliseconds(gui::x11::X11Window::kHostQuietMs + 20));
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
    for (int i = 0; std::chrono::steady_clock::now() < end; ++i) {
        damage({0, 0, 120, 120});
        frame->setSize(200 + 40 * (i % 2), 150);
        frame->draw();
    }
    frame->setSize(200, 150);
    frame->draw();
    damage({0, 0, 120, 120});
    EXPECT_TRUE(waitFor([&] { return wrongPixels() == 0; })) << wrongPixels() << " pixels wrong";
}

TEST_F(X11WindowTest, ClosingWhileTheTimerRepaintsLeavesNothingRunning) {
    for (int round = 0; round < 12; ++round) {
        open();
        ASSERT_EQ(runningTimers(), 1) << "round " << round;
        const Window window = child();
        // Close at different points of the timer's work: before it looks in, while it has
        // exposures to serve, right after it served some.
        std::this_thread::sleep_for(std::chrono::milliseconds(30 * (round % 6)));
        for (int i = 0; i < round % 3; ++i)
            damage({i * 10, i * 10, 100, 100});
        frame.reset();
        EXPECT_EQ(runningTimers(), 0) << "round " << round;
        XSync(x->get(), False);
        EXPECT_FALSE(x->attributes(window)) << "round " << round;
    }
    EXPECT_TRUE(x->children(parent).empty());
}

TEST_F(X11WindowTest, ClosingRemovesTheChildAndRepeatedRoundsLeakNothing) {
    // One round first, so whatever Xlib sets up once per process is not counted.
    open();
    frame.reset();
    const long descriptors = openDescriptors();
    for (int round = 0; round < 20; ++round) {
        open(100 + round, 80);
        const Window window = child();
        ASSERT_EQ(x->parentOf(window), parent);
        frame.reset();
        XSync(x->get(), False);
        EXPECT_FALSE(x->attributes(window)) << "round " << round;
    }
    EXPECT_TRUE(x->children(parent).empty());
    EXPECT_EQ(openDescriptors(), descriptors) << "a display connection stayed open";
}

TEST_F(X11WindowTest, SurvivesTheParentVanishing) {
    open();
    ASSERT_NE(backend(), nullptr);
    XDestroyWindow(x->get(), parent);
    XSync(x->get(), False);
    parent = 0;
    // Everything a host may still do after pulling the window away.
    view->setDirty(true);
    ASSERT_TRUE(pump([&] { return !backend()->alive(); }));
    frame->setSize(120, 90);
    frame->draw();
    pump();
    frame.reset(); // destroys nothing, closes the connection
}

TEST_F(X11WindowTest, AParentThatDoesNotExistLeavesTheFrameHeadless) {
    // Xlib does not hand out an id again, so a destroyed window's id names nothing.
    const Window bogus = x->makeParent(10, 10);
    XDestroyWindow(x->get(), bogus);
    XSync(x->get(), False);
    frame = std::make_unique<CFrame>(CRect(0, 0, 50, 50), handleOf(bogus), nullptr);
    EXPECT_EQ(frame->getPlatformWindow()->nativeHandle(), nullptr);
    frame->idle();
}

// Needs no server: the backend must not depend on one being there.
TEST(X11WindowWithoutDisplay, FallsBackToAHeadlessWindow) {
    const char* saved = std::getenv("DISPLAY");
    const std::string display = saved ? saved : "";
    unsetenv("DISPLAY");
    {
        CFrame frame(CRect(0, 0, 40, 30), handleOf(0x1234), nullptr);
        EXPECT_NE(frame.getPlatformWindow(), nullptr);
        EXPECT_EQ(frame.getPlatformWindow()->nativeHandle(), nullptr);
        frame.idle();
    }
    if (saved)
        setenv("DISPLAY", display.c_str(), 1);
}

} // namespace
