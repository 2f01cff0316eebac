#pragma once
// The platform window a frame lives in. The frame draws into its own surface and hands the
// changed parts to the window; the window feeds the user's input back through the frame's public
// entry points (onMouseDown, onKeyDown, onCommand, onExpose, ...).
#include "platform/gui/GuiTypes.h"

#include <memory>

class CFrame;
class Surface;

class IPlatformWindow {
public:
    virtual ~IPlatformWindow() = default;
    // Asks the window system to expose r (frame coordinates) soon.
    virtual void invalidate(const CRect& r) = 0;
    // Shows the surface's pixels inside dirty.
    virtual void present(const Surface& surface, const CRect& dirty) = 0;
    virtual void setSize(CCoord width, CCoord height) = 0;
    // Delivers the window system's pending events to the frame.
    virtual void pumpEvents() = 0;
    // The native window handle, null when there is none.
    virtual void* nativeHandle() = 0;
};

// A window of the configured backend inside parent; a null parent always gives a headless one.
std::unique_ptr<IPlatformWindow> createPlatformWindow(void* parent, CFrame& frame, CCoord width,
                                                      CCoord height);

// A window that shows nothing: the frame's surface is all there is.
std::unique_ptr<IPlatformWindow> createHeadlessWindow(CFrame& frame, CCoord width, CCoord height);
