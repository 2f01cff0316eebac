#pragma once
// A frame's window on X11: a child of the host's window on a display connection of our own,
// showing the frame's surface and feeding the user's input back to the frame.
//
// Events are read without blocking whenever the frame pumps them, at each idle, which the host
// drives through effEditIdle. We start no thread and no timer of our own (the host owns its
// thread and its loop), and we do not read events while presenting, which the frame does from
// inside its own drawing. So a host that never calls idle gets a picture but no input; every X
// host we know calls it at 25 to 30 Hz.
#include "platform/gui/WindowBackend.h"
#include "platform/gui/x11/EventTranslation.h"
#include "platform/gui/x11/ImageBuffer.h"

#include <X11/Xlib.h>

#include <memory>

namespace gui::x11 {

class X11Window : public IPlatformWindow {
public:
    // Null when there is no display or the parent window does not exist.
    static std::unique_ptr<X11Window> create(Window parent, CFrame& frame, CCoord width,
                                             CCoord height);
    ~X11Window() override;
    X11Window(const X11Window&) = delete;
    X11Window& operator=(const X11Window&) = delete;

    void invalidate(const CRect& r) override;
    void present(const Surface& surface, const CRect& dirty) override;
    void setSize(CCoord width, CCoord height) override;
    void pumpEvents() override;
    // The child's Window id.
    void* nativeHandle() override;

    // False once the window is gone, with or without us (its parent may be destroyed first).
    bool alive() const { return alive_; }
    bool usesSharedMemory() const { return image_ && image_->usesSharedMemory(); }

private:
    X11Window(Display* display, CFrame& frame);
    bool open(Window parent, CCoord width, CCoord height);
    void handle(XEvent& event);
    void handleButton(const XButtonEvent& event, bool press);
    void handleKey(XKeyEvent& event, bool press);
    // After a failed request: has the window been destroyed under us?
    void checkAlive();

    Display* display_;
    CFrame& frame_;
    Window window_ = 0;
    GC gc_ = nullptr;
    std::unique_ptr<ImageBuffer> image_;
    DoubleClickDetector clicks_;
    CRect exposed_;
    CRect invalid_;
    bool alive_ = false;
    bool pumping_ = false;
};

} // namespace gui::x11
