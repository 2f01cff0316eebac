/*
 * Opens a top-level X11 window on its own connection, tracks its size and open state from the
 * event queue, and copies its pixels into a Surface. The constructor returns only after the window
 * is mapped, so its handles can be passed to an editor at once. Closing is noticed in
 * processEvents, which clears the open flag that resize, capture and the destructor check before
 * they touch the window. The size that capture asks for comes from resize and from ConfigureNotify
 * events.
 */
#include "HostWindow.h"

#include "HostedEffect.h"
#include "platform/gui/x11/PixelFormat.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <cstdio>

namespace {

// A host reports X errors and goes on; the default handler would end the process.
int reportError(Display* display, XErrorEvent* event) {
    char text[256] = {};
    XGetErrorText(display, event->error_code, text, sizeof text);
    std::fprintf(stderr, "sorvane-host: X error: %s (request %d)\n", text, event->request_code);
    return 0;
}

} // namespace

// The size is the last one requested or reported. Once open is false the window id is dead, while
// the connection lives on until the destructor.
struct HostWindow::Impl {
    Display* display = nullptr;
    Window window = 0;
    Atom deleteWindow = 0;
    int width = 0;
    int height = 0;
    bool open = true;
};

HostWindow::HostWindow(const std::string& title, int width, int height)
    : impl_(std::make_unique<Impl>()) {
    Impl& w = *impl_;
    w.display = XOpenDisplay(nullptr);
    if (!w.display)
        throw HostError("cannot open the X display " + std::string(XDisplayName(nullptr)));
    // Xlib keeps one error handler for the whole process, so this one also receives errors from
    // other connections, such as one an editor opens.
    XSetErrorHandler(&reportError);
    // X refuses a window with a zero side, so 0 by 300 becomes 1 by 300.
    w.width = width > 0 ? width : 1;
    w.height = height > 0 ? height : 1;
    const int screen = XDefaultScreen(w.display);
    w.window =
        XCreateSimpleWindow(w.display, XRootWindow(w.display, screen), 0, 0,
                            static_cast<unsigned>(w.width), static_cast<unsigned>(w.height), 0,
                            XBlackPixel(w.display, screen), XBlackPixel(w.display, screen));
    XStoreName(w.display, w.window, title.c_str());
    w.deleteWindow = XInternAtom(w.display, "WM_DELETE_WINDOW", False);
    // Without this protocol a window manager closes the window by cutting the connection; with it,
    // a ClientMessage arrives that processEvents can handle.
    XSetWMProtocols(w.display, w.window, &w.deleteWindow, 1);
    // Selected before the window is mapped, or the wait below could miss MapNotify and block.
    XSelectInput(w.display, w.window, StructureNotifyMask);
    XMapWindow(w.display, w.window);
    // The editor's child is only drawn, and the window only captured, once mapped.
    for (XEvent event;
         XWindowEvent(w.display, w.window, StructureNotifyMask, &event), event.type != MapNotify;) {
    }
}

HostWindow::~HostWindow() {
    Impl& w = *impl_;
    if (w.open)
        XDestroyWindow(w.display, w.window);
    XCloseDisplay(w.display);
}

void* HostWindow::windowHandle() const {
    // A Window is an integer id, not an address, so it is widened to pointer size first.
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(impl_->window));
}

void* HostWindow::displayHandle() const {
    return impl_->display;
}

void HostWindow::resize(int width, int height) {
    Impl& w = *impl_;
    if (width <= 0 || height <= 0 || !w.open)
        return;
    w.width = width;
    w.height = height;
    XResizeWindow(w.display, w.window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    // Waits until the server has processed the request, which could otherwise stay in Xlib's
    // output buffer.
    XSync(w.display, False);
}

bool HostWindow::processEvents() {
    Impl& w = *impl_;
    // XNextEvent blocks on an empty queue, so it is called only when XPending reports an event.
    while (w.open && XPending(w.display) > 0) {
        XEvent event;
        XNextEvent(w.display, &event);
        if (event.type == ClientMessage &&
            static_cast<Atom>(event.xclient.data.l[0]) == w.deleteWindow) {
            XDestroyWindow(w.display, w.window);
            w.open = false;
        } else if (event.type == DestroyNotify && event.xdestroywindow.window == w.window) {
            // The window is already gone here, so only the flag changes; destroying it again would
            // raise an X error.
            w.open = false;
        } else if (event.type == ConfigureNotify && event.xconfigure.window == w.window) {
            w.width = event.xconfigure.width;
            w.height = event.xconfigure.height;
        }
    }
    return w.open;
}

std::optional<Surface> HostWindow::capture() {
    Impl& w = *impl_;
    if (!w.open)
        return std::nullopt;
    XSync(w.display, False);
    XImage* image = XGetImage(w.display, w.window, 0, 0, static_cast<unsigned>(w.width),
                              static_cast<unsigned>(w.height), ~0UL, ZPixmap);
    if (!image)
        return std::nullopt;
    const gui::x11::PixelFormat format(static_cast<uint32_t>(image->red_mask),
                                       static_cast<uint32_t>(image->green_mask),
                                       static_cast<uint32_t>(image->blue_mask));
    std::optional<Surface> shot;
    // With masks the format cannot use, shot stays empty and the caller gets no picture, but the
    // image is still freed below.
    if (format.usable()) {
        shot.emplace(image->width, image->height);
        for (int y = 0; y < image->height; ++y)
            for (int x = 0; x < image->width; ++x)
                shot->setPixel(x, y, format.unpack(static_cast<uint32_t>(XGetPixel(image, x, y))));
    }
    XDestroyImage(image);
    return shot;
}
