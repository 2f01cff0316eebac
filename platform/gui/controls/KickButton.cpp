/*
 * Follows a press from button down to release, with tracking_ set for as long as the edit is open.
 * The mouse handlers all change the value through setPressed, which redraws and notifies only on a
 * real change.
 */
#include "platform/gui/controls/KickButton.h"

#include "platform/gui/DrawContext.h"

#include <cstring>

CKickButton::CKickButton(const CRect& size, CControlListener* listener, long tag,
                         CCoord heightOfOneImage, CBitmap* background, const CPoint& offset)
    : CControl(size, listener, tag, background), heightOfOneImage_(heightOfOneImage) {
    backOffset_ = offset;
}

void CKickButton::draw(CDrawContext* context) {
    if (background_) {
        const CPoint source(backOffset_.x,
                            backOffset_.y + (value_ == max_ ? heightOfOneImage_ : 0));
        if (transparent_)
            background_->drawTransparent(context, size_, source);
        else
            background_->draw(context, size_, source);
    }
    setDirty(false);
}

// Moves that stay inside or stay outside the button end at the early return, so the listener is
// not called again for them.
void CKickButton::setPressed(bool pressed) {
    const float next = pressed ? max_ : min_;
    if (next == value_)
        return;
    value_ = next;
    setDirty(true);
    notifyValueChanged();
}

CMouseEventResult CKickButton::onMouseDown(CPoint& /*where*/, const long& buttons) {
    if (!(buttons & kLButton))
        return kMouseEventNotHandled;
    if (listenerTookModifierClick(buttons))
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    tracking_ = true;
    // Opened before the value changes, so the press itself falls within the edit; onMouseUp
    // likewise sets the value back before closing it.
    beginEdit();
    setPressed(true);
    return kMouseEventHandled;
}

CMouseEventResult CKickButton::onMouseMoved(CPoint& where, const long& buttons) {
    // A move without the left button counts as released, even over the button.
    if (tracking_)
        setPressed((buttons & kLButton) && size_.pointInside(where));
    return kMouseEventHandled;
}

CMouseEventResult CKickButton::onMouseUp(CPoint& /*where*/, const long& /*buttons*/) {
    if (!tracking_)
        return kMouseEventHandled;
    tracking_ = false;
    setPressed(false);
    endEdit();
    return kMouseEventHandled;
}

bool CKickButton::isTypeOf(const char* type) const {
    return (type && std::strcmp(type, "CKickButton") == 0) || CControl::isTypeOf(type);
}

CView* CKickButton::newCopy() const {
    auto* copy = new CKickButton(*this);
    // The copied flag would let a copy made during a press end an edit it never began.
    copy->tracking_ = false;
    return copy;
}
