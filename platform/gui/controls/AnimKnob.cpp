/*
 * Turns the knob's value into a frame number and paints that slice of the background. The mouse
 * handling is inherited from CKnob, but draw replaces the base version, so no handle is painted
 * over the strip.
 */
#include "platform/gui/controls/AnimKnob.h"

#include <algorithm>
#include <cmath>
#include <cstring>

CAnimKnob::CAnimKnob(const CRect& size, CControlListener* listener, long tag, long subPixmaps,
                     CCoord heightOfOneImage, CBitmap* background, const CPoint& offset)
    : CKnob(size, listener, tag, background, nullptr, offset), subPixmaps_(subPixmaps),
      heightOfOneImage_(heightOfOneImage) {
    inset_ = 0;
}

// A strip 640 high on a knob 40 high gives 16 frames. A null bitmap or a height of zero gives 0,
// which getFrameIndex treats as a single frame.
CAnimKnob::CAnimKnob(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
                     const CPoint& offset)
    : CAnimKnob(size, listener, tag,
                background && size.height() > 0 ? background->getHeight() / size.height() : 0,
                size.height(), background, offset) {}

long CAnimKnob::getFrameIndex() const {
    if (subPixmaps_ <= 1 || max_ == min_)
        return 0;
    // With 5 frames, a range of 0 to 1 and a value of 0.3, 0.3 * 4 rounds to frame 1, or frame 3
    // when inverted.
    const float position = std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
    long index = std::lround(position * static_cast<float>(subPixmaps_ - 1));
    if (inverseBitmap_)
        index = subPixmaps_ - 1 - index;
    return index;
}

void CAnimKnob::draw(CDrawContext* context) {
    if (background_) {
        const CPoint source(backOffset_.x, backOffset_.y + static_cast<CCoord>(getFrameIndex()) *
                                                               heightOfOneImage_);
        if (transparent_)
            background_->drawTransparent(context, size_, source);
        else
            background_->draw(context, size_, source);
    }
    setDirty(false);
}

bool CAnimKnob::isTypeOf(const char* type) const {
    return (type && std::strcmp(type, "CAnimKnob") == 0) || CKnob::isTypeOf(type);
}

CView* CAnimKnob::newCopy() const {
    return new CAnimKnob(*this);
}
