#pragma once
// The client-side image through which a Surface reaches a window: a shared-memory XImage when
// the server offers MIT-SHM and can attach our segment (a local display), a plain one otherwise.
#include "platform/gui/Surface.h"
#include "platform/gui/x11/PixelFormat.h"

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <vector>

namespace gui::x11 {

class ImageBuffer {
public:
    ImageBuffer(Display* display, Visual* visual, int depth);
    ~ImageBuffer();
    ImageBuffer(const ImageBuffer&) = delete;
    ImageBuffer& operator=(const ImageBuffer&) = delete;

    // Converts the part of surface inside dirty (clipped to the surface) to the visual's pixels
    // and draws it at the same place in drawable. Waits for the server, so the buffer can be
    // reused at once. Answers false when no image could be made.
    bool put(Drawable drawable, GC gc, const Surface& surface, CRect dirty);
    // Whether a surface was put since the buffer was made or resized.
    bool holdsPicture() const { return image_ != nullptr; }
    // Draws what the buffer holds inside area (clipped to it) again, converting nothing: the
    // last surface put, for a window that lost its pixels.
    void show(Drawable drawable, GC gc, CRect area);

    bool usesSharedMemory() const { return shm_; }

private:
    bool ensureSize(CCoord width, CCoord height);
    bool createShared(CCoord width, CCoord height);
    bool createPlain(CCoord width, CCoord height);
    void release();
    void convert(const Surface& surface, const CRect& area);
    void send(Drawable drawable, GC gc, const CRect& area);

    Display* display_;
    Visual* visual_;
    int depth_;
    PixelFormat format_;
    bool shmAvailable_;
    bool shm_ = false;
    XImage* image_ = nullptr;
    XShmSegmentInfo segment_{};
    std::vector<char> plainBytes_;
};

} // namespace gui::x11
