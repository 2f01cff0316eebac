// The backend for Windows builds: a frame opened in a host's window gets a child window of its
// own; without a parent, or when the parent is no window, it stays headless.
#include "platform/gui/WindowBackend.h"
#include "platform/gui/win32/Win32Window.h"

std::unique_ptr<IPlatformWindow> createPlatformWindow(void* parent, CFrame& frame, CCoord width,
                                                      CCoord height) {
    if (parent) {
        if (auto window =
                gui::win32::Win32Window::create(static_cast<HWND>(parent), frame, width, height))
            return window;
    }
    return createHeadlessWindow(frame, width, height);
}
