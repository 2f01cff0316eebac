/*
 * Converts a Surface into an XImage in the visual's pixel layout and sends it to a drawable. put
 * clips, makes sure the image has the surface's size, converts the dirty part and sends it, while
 * show sends existing pixels again. A null image_ means there is no buffer, and shm_ tells whether
 * its bytes lie in the shared segment or in plainBytes_. Nothing here locks; X11Window holds its
 * display mutex around both calls.
 */
#include "platform/gui/x11/ImageBuffer.h"

#include "platform/gui/x11/XErrorTrap.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <bit>
#include <cstdint>
#include <cstring>

namespace gui::x11 {

namespace {

// Compares two yes/no answers, so it holds when image and machine are both little-endian or both
// big-endian. Only then can a packed pixel be copied as a whole word.
bool nativeByteOrder(const XImage& image) {
    return (image.byte_order == LSBFirst) == (std::endian::native == std::endian::little);
}

} // namespace

ImageBuffer::ImageBuffer(Display* display, Visual* visual, int depth)
    : display_(display), visual_(visual), depth_(depth),
      format_(static_cast<uint32_t>(visual->red_mask), static_cast<uint32_t>(visual->green_mask),
              static_cast<uint32_t>(visual->blue_mask)),
      shmAvailable_(XShmQueryExtension(display) == True) {}

ImageBuffer::~ImageBuffer() {
    release();
}

// Leaves the object as if no image had been made, ready for another size. The server is told to
// detach while segment_ still describes the segment; our own mapping goes after that.
void ImageBuffer::release() {
    if (!image_)
        return;
    if (shm_) {
        {
            XErrorTrap trap(display_);
            XShmDetach(display_, &segment_);
        }
        shmdt(segment_.shmaddr);
        segment_ = {};
    }
    image_->data = nullptr; // the bytes are ours (segment or vector), not Xlib's to free
    XDestroyImage(image_);
    image_ = nullptr;
    shm_ = false;
    plainBytes_.clear();
    plainBytes_.shrink_to_fit();
}

bool ImageBuffer::createShared(CCoord width, CCoord height) {
    // Made without data at first, because the segment's size depends on the bytes_per_line that
    // Xlib chooses.
    image_ =
        XShmCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, nullptr,
                        &segment_, static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (!image_)
        return false;
    const auto bytes =
        static_cast<std::size_t>(image_->bytes_per_line) * static_cast<std::size_t>(image_->height);
    segment_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (segment_.shmid >= 0) {
        segment_.shmaddr = static_cast<char*>(shmat(segment_.shmid, nullptr, 0));
        // shmat reports failure as -1, not null; turning it into null lets the tests below check
        // the address alone.
        if (segment_.shmaddr == reinterpret_cast<char*>(-1))
            segment_.shmaddr = nullptr;
    }
    bool attached = false;
    if (segment_.shmaddr) {
        segment_.readOnly = False;
        XErrorTrap trap(display_);
        // XShmAttach returning True only means the request was sent; a refusal by the server
        // arrives as an X error, which the trap reports.
        attached = XShmAttach(display_, &segment_) == True && !trap.failed();
    }
    // Marked for removal now: the segment goes away once both sides have detached, even if we
    // never get to clean up.
    if (segment_.shmid >= 0)
        shmctl(segment_.shmid, IPC_RMID, nullptr);
    if (!attached) {
        // A remote server cannot attach our memory; from now on we send the pixels.
        if (segment_.shmaddr)
            shmdt(segment_.shmaddr);
        segment_ = {};
        image_->data = nullptr;
        XDestroyImage(image_);
        image_ = nullptr;
        // Later sizes go straight to createPlain instead of failing here again.
        shmAvailable_ = false;
        return false;
    }
    image_->data = segment_.shmaddr;
    shm_ = true;
    return true;
}

bool ImageBuffer::createPlain(CCoord width, CCoord height) {
    // Rows are padded to 32 bits and Xlib works out their length: 101 pixels of 16 bits take 202
    // bytes, padded to 204. Hence the buffer is sized from bytes_per_line, not from the width.
    image_ = XCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0, nullptr,
                          static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
    if (!image_)
        return false;
    plainBytes_.assign(static_cast<std::size_t>(image_->bytes_per_line) *
                           static_cast<std::size_t>(image_->height),
                       0);
    image_->data = plainBytes_.data();
    return true;
}

bool ImageBuffer::ensureSize(CCoord width, CCoord height) {
    if (image_ && image_->width == width && image_->height == height)
        return true;
    // The old picture is dropped even when the new size is empty or no image can be made. A new
    // image starts zeroed, and put fills only its dirty part.
    release();
    if (width <= 0 || height <= 0)
        return false;
    if (shmAvailable_ && createShared(width, height))
        return true;
    return createPlain(width, height);
}

// Needs an image, and an area inside both it and the surface; put sees to this by clipping and
// sizing first.
void ImageBuffer::convert(const Surface& surface, const CRect& area) {
    const bool direct = image_->bits_per_pixel == 32 && nativeByteOrder(*image_);
    for (CCoord y = area.top; y < area.bottom; ++y) {
        // Source pixels are 4 bytes each: with a stride of 400, x = 10 and y = 2 start at byte
        // 840. The image's rows have their own length.
        const unsigned char* src =
            surface.data() + static_cast<std::size_t>(y) * surface.stride() + area.left * 4;
        char* row = image_->data + static_cast<std::ptrdiff_t>(y) * image_->bytes_per_line;
        for (CCoord x = area.left; x < area.right; ++x, src += 4) {
            const uint32_t pixel = format_.pack({src[0], src[1], src[2], src[3]});
            if (direct)
                std::memcpy(row + static_cast<std::ptrdiff_t>(x) * 4, &pixel, 4);
            else
                XPutPixel(image_, x, y, pixel);
        }
    }
}

bool ImageBuffer::put(Drawable drawable, GC gc, const Surface& surface, CRect dirty) {
    // Checked before any packing, since a channel mask wider than 8 bits would make pack shift by
    // a negative count.
    if (!format_.usable())
        return false;
    dirty.bound(surface.bounds());
    if (dirty.isEmpty())
        return true;
    if (!ensureSize(surface.width(), surface.height()))
        return false;
    convert(surface, dirty);
    send(drawable, gc, dirty);
    return true;
}

void ImageBuffer::show(Drawable drawable, GC gc, CRect area) {
    if (!image_)
        return;
    // The window may have grown past the last picture, so an exposed area can reach beyond the
    // image.
    area.bound(CRect(0, 0, image_->width, image_->height));
    if (!area.isEmpty())
        send(drawable, gc, area);
}

// The area must not be empty or inverted, as a negative width would turn into a huge unsigned one.
void ImageBuffer::send(Drawable drawable, GC gc, const CRect& area) {
    const auto x = area.left;
    const auto y = area.top;
    const auto w = static_cast<unsigned>(area.width());
    const auto h = static_cast<unsigned>(area.height());
    // False asks for no completion event, as the XSync below does the waiting.
    if (shm_)
        XShmPutImage(display_, drawable, gc, image_, x, y, x, y, w, h, False);
    else
        XPutImage(display_, drawable, gc, image_, x, y, x, y, w, h);
    // The server reads a shared image after the call returns; it must be done before we write
    // into the buffer again.
    XSync(display_, False);
}

} // namespace gui::x11
