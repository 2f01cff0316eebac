#pragma once
// While one of these lives, X protocol errors on its display are recorded instead of reaching
// the default handler, which would end the host's process. The parent window that a host gives
// us may vanish at any moment, and every later request on our child then fails.
//
// A trap belongs to the thread that sets it, and only that thread's requests are its own. Traps
// may live on several threads at once (the host's and our repaint timer's).
#include <X11/Xlib.h>

namespace gui::x11 {

class XErrorTrap {
public:
    explicit XErrorTrap(Display* display);
    // Waits for the server to answer everything sent so far, so no error escapes the trap.
    ~XErrorTrap();
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

    // Syncs, then tells whether any request since the trap was set (or since the last call)
    // failed, and forgets it.
    bool failed();
    int lastErrorCode() const { return lastError_; }

private:
    static int handle(Display* display, XErrorEvent* event);

    Display* display_;
    XErrorTrap* outer_;
    int errors_ = 0;
    int lastError_ = 0;
};

} // namespace gui::x11
