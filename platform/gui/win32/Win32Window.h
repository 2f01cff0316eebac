#pragma once
// A frame's window on Windows: a child of the host's window, of a class of our own, showing the
// frame's surface and feeding the user's input back to the frame.
//
// The host owns the thread and its message loop; our window procedure runs from it. So there is
// nothing to pump: input arrives as the host dispatches, and presenting paints at once.
#include "platform/gui/WindowBackend.h"
#include "platform/gui/win32/Win32Input.h"

#include <windows.h>

#include <memory>

namespace gui::win32 {

class WindowClassUse;

class Win32Window : public IPlatformWindow {
public:
    // Null when parent is no window or the child cannot be made.
    static std::unique_ptr<Win32Window> create(HWND parent, CFrame& frame, CCoord width,
                                               CCoord height);
    ~Win32Window() override;
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    void invalidate(const CRect& r) override;
    void present(const Surface& surface, const CRect& dirty) override;
    void setSize(CCoord width, CCoord height) override;
    void pumpEvents() override {}
    // The child's HWND.
    void* nativeHandle() override { return hwnd_; }

    // False once the window is gone, with or without us (its parent may be destroyed first).
    bool alive() const { return hwnd_ != nullptr; }

private:
    friend class WindowClassUse;

    explicit Win32Window(CFrame& frame);
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // True when the message was taken, with its answer in result_.
    bool handle(UINT message, WPARAM wParam, LPARAM lParam);
    bool ensureBitmap(CCoord width, CCoord height);
    void paint(HDC dc, const RECT& area);
    void mouseButton(UINT message, WPARAM wParam, LPARAM lParam);
    void mouseMoved(WPARAM wParam, LPARAM lParam);
    bool wheel(WPARAM wParam, LPARAM lParam);
    bool key(UINT message, WPARAM wParam, LPARAM lParam);
    bool character(WPARAM wParam);
    void command(UINT message, WPARAM wParam, LPARAM lParam);

    // First in, last out: the class outlives the window.
    std::unique_ptr<WindowClassUse> classUse_;
    CFrame& frame_;
    HWND hwnd_ = nullptr;
    // The surface in the window's pixel layout, as a bitmap GDI can copy from.
    HDC memory_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previousBitmap_ = nullptr;
    void* bits_ = nullptr;
    CCoord bitmapWidth_ = 0;
    CCoord bitmapHeight_ = 0;
    bool trackingLeave_ = false;
    bool swallowCharacter_ = false;
    CharacterJoiner characters_;
    LRESULT result_ = 0;
};

} // namespace gui::win32
