#pragma once
// A frame's window on X11: a child of the host's window on a display connection of our own,
// showing the frame's surface and feeding the user's input back to the frame.
//
// Events are read without blocking whenever the frame pumps them, at each idle, which the host
// drives through effEditIdle; the frame, its controls and through them the host are called only
// from there, on the host's thread. We do not read events while presenting, which the frame does
// from inside its own drawing.
//
// A host that calls idle rarely (or is busy for a while) would leave the window showing whatever
// covered it. So a timer thread of ours, from open to close, looks in while the host has not
// pumped for a while and draws the last presented picture again where the server reports it lost
// (Expose), without calling into the frame. Everything else (input, destruction) stays queued
// for the next idle. A resize needs nothing of its own: the server exposes what became visible.
//
// Xlib is not told to lock (XInitThreads is the host's call, made before any other, if ever), so
// every use of our connection, on either thread, holds displayMutex_. It is never held while the
// frame is called, which may present and may reach the host.
#include "platform/gui/WindowBackend.h"
#include "platform/gui/x11/EventTranslation.h"
#include "platform/gui/x11/ImageBuffer.h"
#include "platform/gui/x11/TimerThread.h"

#include <X11/Xlib.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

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
    // How long the host may leave the events unread before the timer repaints what was lost,
    // and how often the timer looks.
    static constexpr int kHostQuietMs = 100;
    static constexpr int kTimerPeriodMs = 40;
    // The timer thread's name, as the system lists it.
    static constexpr const char* kTimerName = "sorvane-repaint";

private:
    X11Window(Display* display, CFrame& frame);
    bool open(Window parent, CCoord width, CCoord height);
    // Without a timer the window still works, repainted only at idle.
    void startTimer();
    // On the timer's thread.
    void repaintWhileHostIsQuiet();
    std::vector<XEvent> takePendingEvents();
    void handle(XEvent& event);
    void handleButton(const XButtonEvent& event, bool press);
    void handleKey(XKeyEvent& event, bool press);
    // After a failed request, with displayMutex_ held: has the window been destroyed under us?
    void checkAlive();

    Display* display_;
    std::mutex displayMutex_;
    CFrame& frame_;
    Window window_ = 0;
    GC gc_ = nullptr;
    std::unique_ptr<ImageBuffer> image_;
    DoubleClickDetector clicks_;
    CRect exposed_;
    CRect invalid_;
    // The host's thread only, as are clicks_, exposed_ and invalid_.
    bool alive_ = false;
    bool pumping_ = false;
    // steady_clock milliseconds of the host's last pump.
    std::atomic<std::int64_t> lastPumpMs_;
    // Stopped first thing in the destructor, before anything it uses goes.
    std::unique_ptr<TimerThread> timer_;
};

} // namespace gui::x11
