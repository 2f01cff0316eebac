#include "platform/gui/x11/XErrorTrap.h"

#include <atomic>
#include <mutex>

namespace gui::x11 {

namespace {
// Traps nest on each thread; Xlib calls the handler on the thread whose request failed.
thread_local XErrorTrap* t_innermost = nullptr;
// Xlib has one handler for the whole process: the first trap to start puts ours in place, the
// last to end puts back the one it found. Guarded by s_handlerMutex.
std::mutex s_handlerMutex;
int s_liveTraps = 0;
// The handler that was in place before ours, for errors on other connections.
std::atomic<XErrorHandler> s_hostHandler{nullptr};
} // namespace

XErrorTrap::XErrorTrap(Display* display) : display_(display), outer_(t_innermost) {
    {
        std::lock_guard<std::mutex> lock(s_handlerMutex);
        if (s_liveTraps++ == 0) {
            const XErrorHandler previous = XSetErrorHandler(&XErrorTrap::handle);
            if (previous != &XErrorTrap::handle)
                s_hostHandler.store(previous);
        }
    }
    t_innermost = this;
}

XErrorTrap::~XErrorTrap() {
    if (display_)
        XSync(display_, False);
    t_innermost = outer_;
    std::lock_guard<std::mutex> lock(s_handlerMutex);
    if (--s_liveTraps == 0) {
        // Someone who replaced ours meanwhile keeps theirs.
        const XErrorHandler current = XSetErrorHandler(s_hostHandler.load());
        if (current != &XErrorTrap::handle)
            XSetErrorHandler(current);
    }
}

bool XErrorTrap::failed() {
    if (display_)
        XSync(display_, False);
    const bool any = errors_ != 0;
    errors_ = 0;
    return any;
}

int XErrorTrap::handle(Display* display, XErrorEvent* event) {
    for (XErrorTrap* trap = t_innermost; trap; trap = trap->outer_) {
        if (trap->display_ == display) {
            ++trap->errors_;
            trap->lastError_ = event->error_code;
            return 0;
        }
    }
    // Someone else's connection (the host's, say): theirs to judge.
    const XErrorHandler host = s_hostHandler.load();
    return host ? host(display, event) : 0;
}

} // namespace gui::x11
