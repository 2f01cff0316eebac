#include "platform/gui/x11/XErrorTrap.h"

#include <atomic>

namespace gui::x11 {

namespace {
// Traps nest on one thread (the host's editor thread); the handler itself is process-wide.
thread_local XErrorTrap* t_innermost = nullptr;
// The handler that was in place before any trap of ours, for errors on other connections.
std::atomic<XErrorHandler> s_hostHandler{nullptr};
} // namespace

XErrorTrap::XErrorTrap(Display* display)
    : display_(display), previous_(XSetErrorHandler(&XErrorTrap::handle)), outer_(t_innermost) {
    if (previous_ != &XErrorTrap::handle)
        s_hostHandler.store(previous_);
    t_innermost = this;
}

XErrorTrap::~XErrorTrap() {
    if (display_)
        XSync(display_, False);
    t_innermost = outer_;
    XSetErrorHandler(previous_);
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
