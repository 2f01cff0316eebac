#pragma once
// Reference-counted images, loaded from the module's PNG resources or made in memory.
#include "platform/gui/GuiTypes.h"
#include "platform/gui/Surface.h"

#include <cstdint>
#include <span>

class CDrawContext;

// Starts with one reference; forget() drops one and deletes the object at zero.
class CReferenceCounter {
public:
    CReferenceCounter() = default;
    // A copy is a new object with its own single reference.
    CReferenceCounter(const CReferenceCounter&) {}
    CReferenceCounter& operator=(const CReferenceCounter&) { return *this; }
    virtual ~CReferenceCounter() = default;

    virtual void remember() { ++nbReference_; }
    virtual void forget() {
        if (--nbReference_ == 0)
            delete this;
    }
    long getNbReference() const { return nbReference_; }

private:
    long nbReference_ = 1;
};

class CBitmap : public CReferenceCounter {
public:
    // The module's resource of type "PNG" with that identifier; 0x0 and not loaded on failure.
    explicit CBitmap(int resourceId);
    // Transparent pixels of that size.
    CBitmap(CCoord width, CCoord height);
    explicit CBitmap(Surface image);
    // Null when the data is no valid PNG.
    static CBitmap* fromPng(std::span<const unsigned char> data);

    CCoord getWidth() const { return pixels_.width(); }
    CCoord getHeight() const { return pixels_.height(); }
    bool isLoaded() const { return loaded_; }
    int getResourceId() const { return resourceId_; }

    // With no-alpha set, draw() copies the pixels instead of blending them.
    void setNoAlpha(bool noAlpha) { noAlpha_ = noAlpha; }
    bool getNoAlpha() const { return noAlpha_; }

    const Surface& pixels() const { return pixels_; }
    Surface& pixels() { return pixels_; }

    // The pixel at dest's top-left comes from offset in the bitmap; all clipped to the context.
    virtual void draw(CDrawContext* context, const CRect& dest, const CPoint& offset = {});
    virtual void drawTransparent(CDrawContext* context, const CRect& dest,
                                 const CPoint& offset = {});
    virtual void drawAlphaBlend(CDrawContext* context, const CRect& dest, const CPoint& offset,
                                uint8_t alpha);

private:
    Surface pixels_;
    int resourceId_ = -1;
    bool loaded_ = false;
    bool noAlpha_ = false;
};

// Points `slot` at `next`, taking a reference on it and dropping the one on what was there.
// Answers false when nothing changed.
inline bool exchangeBitmap(CBitmap*& slot, CBitmap* next) {
    if (slot == next)
        return false;
    if (next)
        next->remember();
    if (slot)
        slot->forget();
    slot = next;
    return true;
}
