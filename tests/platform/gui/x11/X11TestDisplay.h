#pragma once
// The test's own connection to the X server, as a host has one: it makes the parent windows and
// looks at what the backend did to them from outside.

// gtest before Xlib, whose macros (None, Bool, Status) break its declarations.
#include <gtest/gtest.h>

#include "platform/gui/Surface.h"
#include "platform/gui/x11/PixelFormat.h"
#include "platform/gui/x11/XErrorTrap.h"
#include "tests/platform/gui/x11/DisplayRequirement.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

namespace x11test {

inline void* handleOf(Window window) {
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(window));
}
inline Window windowOf(void* handle) {
    return static_cast<Window>(reinterpret_cast<std::uintptr_t>(handle));
}

// Idles (as the host does) until done(), or a few rounds without one, or two seconds have
// passed: the events a test sends take a round trip through the server. False on the timeout.
inline bool pumpUntil(const std::function<void()>& idle, const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (int round = 0;; ++round) {
        idle();
        if (done ? done() : round >= 3)
            return true;
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

class TestDisplay {
public:
    // A server that has just lost its last client may refuse connections for a moment.
    TestDisplay() {
        for (int attempt = 0; attempt < 50 && !display_; ++attempt) {
            display_ = XOpenDisplay(nullptr);
            if (!display_)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ~TestDisplay() {
        if (display_)
            XCloseDisplay(display_);
    }
    TestDisplay(const TestDisplay&) = delete;
    TestDisplay& operator=(const TestDisplay&) = delete;

    Display* get() const { return display_; }

    // A mapped top-level window, as a host makes for an editor.
    Window makeParent(int width, int height) {
        const int screen = XDefaultScreen(display_);
        const Window window =
            XCreateSimpleWindow(display_, XRootWindow(display_, screen), 0, 0,
                                static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                                XBlackPixel(display_, screen), XWhitePixel(display_, screen));
        XSelectInput(display_, window, StructureNotifyMask);
        XMapWindow(display_, window);
        XEvent event;
        do
            XWindowEvent(display_, window, StructureNotifyMask, &event);
        while (event.type != MapNotify);
        return window;
    }

    std::vector<Window> children(Window parent) {
        Window root = 0, up = 0;
        Window* list = nullptr;
        unsigned count = 0;
        std::vector<Window> out;
        if (XQueryTree(display_, parent, &root, &up, &list, &count) && list)
            out.assign(list, list + count);
        if (list)
            XFree(list);
        return out;
    }

    Window parentOf(Window window) {
        Window root = 0, up = 0;
        Window* list = nullptr;
        unsigned count = 0;
        gui::x11::XErrorTrap trap(display_);
        if (!XQueryTree(display_, window, &root, &up, &list, &count))
            up = 0;
        if (list)
            XFree(list);
        return trap.failed() ? 0 : up;
    }

    std::optional<XWindowAttributes> attributes(Window window) {
        gui::x11::XErrorTrap trap(display_);
        XWindowAttributes a{};
        const Status ok = XGetWindowAttributes(display_, window, &a);
        if (trap.failed() || !ok)
            return std::nullopt;
        return a;
    }

    std::optional<Surface> capture(Window window, int width, int height) {
        gui::x11::XErrorTrap trap(display_);
        XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), ~0UL, ZPixmap);
        if (!image)
            return std::nullopt;
        const gui::x11::PixelFormat format(static_cast<uint32_t>(image->red_mask),
                                           static_cast<uint32_t>(image->green_mask),
                                           static_cast<uint32_t>(image->blue_mask));
        Surface shot(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                shot.setPixel(x, y, format.unpack(static_cast<uint32_t>(XGetPixel(image, x, y))));
        XDestroyImage(image);
        return shot;
    }

    // Sends an input event to window as the server would deliver it to the backend.
    void send(Window window, XEvent event, long mask) {
        event.xany.window = window;
        event.xany.display = display_;
        XSendEvent(display_, window, False, mask, &event);
        XSync(display_, False);
    }

private:
    Display* display_ = nullptr;
};

} // namespace x11test
