// The backend for X11 builds: a frame opened in a host's window gets an X11 window of its own;
// without a parent, or when the display or the parent cannot be reached, it stays headless.
#include "platform/gui/WindowBackend.h"
#include "platform/gui/x11/X11Window.h"

#include <cstdint>

std::unique_ptr<IPlatformWindow> createPlatformWindow(void* parent, CFrame& frame, CCoord width,
                                                      CCoord height) {
    if (parent) {
        // Hosts pass the parent's Window id in the pointer.
        const auto id = static_cast<Window>(reinterpret_cast<std::uintptr_t>(parent));
        if (auto window = gui::x11::X11Window::create(id, frame, width, height))
            return window;
    }
    return createHeadlessWindow(frame, width, height);
}
