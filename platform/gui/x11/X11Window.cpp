#include "platform/gui/x11/X11Window.h"

#include "platform/gui/Frame.h"
#include "platform/gui/x11/XErrorTrap.h"

#include <X11/Xutil.h>

#include <chrono>
#include <cstdint>
#include <system_error>

namespace gui::x11 {

namespace {

constexpr long kEventMask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                            EnterWindowMask | LeaveWindowMask | KeyPressMask | KeyReleaseMask |
                            StructureNotifyMask | FocusChangeMask;

constexpr unsigned int kAnyButtonMask =
    Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask;

unsigned dimension(CCoord size) {
    return static_cast<unsigned>(size > 0 ? size : 1);
}

std::int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// XCheckIfEvent's test, which may not call Xlib: an exposure of the window that arg points to.
Bool isExposeOf(Display*, XEvent* event, XPointer arg) {
    return event->type == Expose && event->xexpose.window == *reinterpret_cast<Window*>(arg);
}

} // namespace

X11Window::X11Window(Display* display, CFrame& frame)
    : display_(display), frame_(frame), lastPumpMs_(nowMs()) {}

std::unique_ptr<X11Window> X11Window::create(Window parent, CFrame& frame, CCoord width,
                                             CCoord height) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    std::unique_ptr<X11Window> window(new X11Window(display, frame));
    if (!window->open(parent, width, height))
        return nullptr;
    window->startTimer();
    return window;
}

void X11Window::startTimer() {
    try {
        timer_ =
            std::make_unique<TimerThread>(kTimerName, std::chrono::milliseconds(kTimerPeriodMs),
                                          [this] { repaintWhileHostIsQuiet(); });
    } catch (const std::system_error&) {
        // No thread to be had: the host's idle alone repaints.
    }
}

void X11Window::repaintWhileHostIsQuiet() {
    if (nowMs() - lastPumpMs_.load() < kHostQuietMs)
        return;
    std::lock_guard<std::mutex> lock(displayMutex_);
    // Before the first picture there is nothing to show again: the exposures wait for the idle,
    // which draws it all.
    if (!image_->holdsPicture())
        return;
    XErrorTrap trap(display_);
    CRect lost;
    XEvent event;
    while (XCheckIfEvent(display_, &event, &isExposeOf, reinterpret_cast<XPointer>(&window_)))
        lost.unite(CRect::fromSize(event.xexpose.x, event.xexpose.y, event.xexpose.width,
                                   event.xexpose.height));
    if (!lost.isEmpty())
        image_->show(window_, gc_, lost);
}

// Before the timer starts, so the connection is ours alone, as in the destructor.
bool X11Window::open(Window parent, CCoord width, CCoord height) {
    XErrorTrap trap(display_);
    const int screen = XDefaultScreen(display_);
    Visual* visual = XDefaultVisual(display_, screen);
    const int depth = XDefaultDepth(display_, screen);
    // Our own visual, not the parent's: a host may use a 32-bit one with alpha, which we would
    // fill with zeros. That needs a colormap and a border pixel of our own.
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = None; // we paint every pixel; no flash of a background
    attributes.border_pixel = 0;
    attributes.colormap = XDefaultColormap(display_, screen);
    attributes.event_mask = kEventMask;
    window_ = XCreateWindow(display_, parent, 0, 0, dimension(width), dimension(height), 0, depth,
                            InputOutput, visual,
                            CWBackPixmap | CWBorderPixel | CWColormap | CWEventMask, &attributes);
    if (trap.failed()) {
        // The parent does not exist; the id we were given names nothing we can destroy.
        window_ = 0;
        return false;
    }
    gc_ = XCreateGC(display_, window_, 0, nullptr);
    image_ = std::make_unique<ImageBuffer>(display_, visual, depth);
    XMapWindow(display_, window_);
    alive_ = !trap.failed();
    return alive_;
}

X11Window::~X11Window() {
    timer_.reset(); // joined: from here on this thread alone uses the connection
    {
        XErrorTrap trap(display_);
        image_.reset(); // detaches the shared segment while the connection is up
        if (gc_)
            XFreeGC(display_, gc_);
        // Also when alive_ is false but the id is set: destroying a window that is gone already
        // only raises an error, which the trap takes.
        if (window_)
            XDestroyWindow(display_, window_);
    }
    XCloseDisplay(display_);
}

void X11Window::invalidate(const CRect& r) {
    invalid_.unite(r);
}

void X11Window::present(const Surface& surface, const CRect& dirty) {
    if (!alive_)
        return;
    std::lock_guard<std::mutex> lock(displayMutex_);
    XErrorTrap trap(display_);
    image_->put(window_, gc_, surface, dirty);
    if (trap.failed())
        checkAlive();
}

void X11Window::setSize(CCoord width, CCoord height) {
    if (!alive_)
        return;
    std::lock_guard<std::mutex> lock(displayMutex_);
    XErrorTrap trap(display_);
    XResizeWindow(display_, window_, dimension(width), dimension(height));
    if (trap.failed())
        checkAlive();
}

void* X11Window::nativeHandle() {
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(window_));
}

void X11Window::checkAlive() {
    XErrorTrap trap(display_);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, window_, &attributes) || trap.failed())
        alive_ = false;
}

std::vector<XEvent> X11Window::takePendingEvents() {
    std::lock_guard<std::mutex> lock(displayMutex_);
    XErrorTrap trap(display_);
    std::vector<XEvent> events;
    while (XPending(display_) > 0) {
        events.emplace_back();
        XNextEvent(display_, &events.back());
    }
    return events;
}

void X11Window::pumpEvents() {
    // The frame may present, and so come back here, from inside an event we deliver.
    if (pumping_)
        return;
    pumping_ = true;
    lastPumpMs_.store(nowMs());
    // Delivered with the connection free: the frame presents from inside them.
    std::vector<XEvent> events = takePendingEvents();
    for (std::size_t i = 0; i < events.size(); ++i) {
        // Of a run of moves only the latest position matters.
        if (events[i].type == MotionNotify && i + 1 < events.size() &&
            events[i + 1].type == MotionNotify &&
            events[i + 1].xmotion.window == events[i].xmotion.window)
            continue;
        handle(events[i]);
    }
    // The rest of an exposure may have gone to the timer, which showed its part itself.
    invalid_.unite(exposed_);
    exposed_ = {};
    if (alive_ && !invalid_.isEmpty()) {
        const CRect r = invalid_;
        invalid_ = {};
        frame_.onExpose(r);
    }
    pumping_ = false;
}

void X11Window::handle(XEvent& event) {
    if (event.xany.window != window_)
        return;
    switch (event.type) {
    case Expose:
        exposed_.unite(CRect::fromSize(event.xexpose.x, event.xexpose.y, event.xexpose.width,
                                       event.xexpose.height));
        // More of the same exposure follow while count is not 0.
        if (event.xexpose.count == 0 && alive_) {
            const CRect r = exposed_;
            exposed_ = {};
            frame_.onExpose(r);
        }
        break;
    case ButtonPress:
        handleButton(event.xbutton, true);
        break;
    case ButtonRelease:
        handleButton(event.xbutton, false);
        break;
    case MotionNotify:
        frame_.onMouseMoved(CPoint(event.xmotion.x, event.xmotion.y),
                            stateFlags(event.xmotion.state));
        break;
    case EnterNotify:
        frame_.onMouseMoved(CPoint(event.xcrossing.x, event.xcrossing.y),
                            stateFlags(event.xcrossing.state));
        break;
    case LeaveNotify:
        // While a button is held the press keeps the pointer; the drag goes on outside.
        if (event.xcrossing.detail != NotifyInferior && !(event.xcrossing.state & kAnyButtonMask))
            frame_.onMouseExited();
        break;
    case KeyPress:
        handleKey(event.xkey, true);
        break;
    case KeyRelease:
        handleKey(event.xkey, false);
        break;
    case DestroyNotify:
        if (event.xdestroywindow.window == window_)
            alive_ = false;
        break;
    default:
        break;
    }
}

void X11Window::handleButton(const XButtonEvent& event, bool press) {
    const CPoint where(event.x, event.y);
    const long modifiers = modifierFlags(event.state);
    if (const auto distance = wheelDistance(event.button)) {
        if (press)
            frame_.onWheel(where, *distance, modifiers | stateFlags(event.state));
        return;
    }
    const long button = buttonFlag(event.button);
    if (!button)
        return;
    if (!press) {
        frame_.onMouseUp(CPoint(where), button | modifiers);
        return;
    }
    const bool isDouble = clicks_.press(event.button, where, static_cast<uint32_t>(event.time));
    frame_.onMouseDown(CPoint(where), button | modifiers | (isDouble ? long{kDoubleClick} : 0L));
    // A view that wants the keys (a text field) took the focus: the keyboard must reach us
    // rather than the host. Otherwise the host keeps its shortcuts.
    if (alive_ && frame_.getFocusView()) {
        std::lock_guard<std::mutex> lock(displayMutex_);
        XErrorTrap trap(display_);
        XSetInputFocus(display_, window_, RevertToParent, event.time);
    }
}

void X11Window::handleKey(XKeyEvent& event, bool press) {
    KeySym keysym = NoSymbol;
    {
        // May ask the server for the keyboard's mapping.
        std::lock_guard<std::mutex> lock(displayMutex_);
        char text[8];
        XLookupString(&event, text, sizeof text, &keysym, nullptr);
    }
    auto key = keyCode(keysym, event.state);
    if (!key)
        return;
    if (press)
        frame_.onKeyDown(*key);
    else
        frame_.onKeyUp(*key);
}

} // namespace gui::x11
