#pragma once
// The host's own top-level X11 window, in which an effect's editor opens as a child. Keeps Xlib
// out of the rest of the host.
#include "platform/gui/Surface.h"

#include <memory>
#include <optional>
#include <string>

class HostWindow {
public:
    // Connects to $DISPLAY and maps an empty window of the given size; throws HostError when the
    // display cannot be opened.
    HostWindow(const std::string& title, int width, int height);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    // The Window id, as effEditOpen expects it, and the connection, as some hosts pass it too.
    void* windowHandle() const;
    void* displayHandle() const;

    void resize(int width, int height);
    // Handles pending events without blocking; false once the window was closed or destroyed.
    bool processEvents();
    // What the window shows now, children included.
    std::optional<Surface> capture();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
