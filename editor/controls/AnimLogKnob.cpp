/*
 * Draws a knob as one frame of a vertical strip: draw adds the offset that getFrameOffset derives
 * from the internal value to the background's own offset, while the value mapping and the mouse
 * handling stay with the logarithmic base class.
 */
#include "editor/controls/AnimLogKnob.h"

#include "platform/gui/DrawContext.h"

#include <algorithm>
#include <cstring>

CAnimLogKnob::CAnimLogKnob(const CRect& size, CControlListener* listener, long tag, int subPixmaps,
                           int heightOfOneImage, CBitmap* strip, const CPoint& offset, float base)
    : CLogKnob(size, listener, tag, strip, nullptr, offset, base), subPixmaps_(subPixmaps),
      heightOfOneImage_(heightOfOneImage) {
    inset_ = 0;
}

CCoord CAnimLogKnob::getFrameOffset() const {
    if (subPixmaps_ <= 1 || heightOfOneImage_ <= 0 || max_ == min_)
        return 0;
    const float position = (value_ - min_) / (max_ - min_);
    // Written as a negation so that a NaN position also gives the first frame instead of reaching
    // the integer cast.
    if (!(position > 0.0f))
        return 0;
    // With 5 frames of 40 pixels total is 160; position 0.6 gives 96, cut down to 80, the top of
    // the third frame.
    const int total = heightOfOneImage_ * (subPixmaps_ - 1);
    // Truncated, then down to the top of the frame it falls in; 1 gives the last frame.
    const int y =
        std::min(total, static_cast<int>(std::min(position, 1.0f) * static_cast<float>(total)));
    return y - y % heightOfOneImage_;
}

void CAnimLogKnob::draw(CDrawContext* context) {
    if (background_) {
        const CPoint source(backOffset_.x, backOffset_.y + getFrameOffset());
        if (transparent_)
            background_->drawTransparent(context, size_, source);
        else
            background_->draw(context, size_, source);
    }
    setDirty(false);
}

bool CAnimLogKnob::isTypeOf(const char* type) const {
    return (type && std::strcmp(type, "CAnimLogKnob") == 0) || CLogKnob::isTypeOf(type);
}

CView* CAnimLogKnob::newCopy() const {
    return new CAnimLogKnob(*this);
}
