#include "platform/gui/controls/OnOffButton.h"

#include "platform/gui/DrawContext.h"

#include <cstring>

COnOffButton::COnOffButton(const CRect& size, CControlListener* listener, long tag,
                           CBitmap* background, long style)
    : CControl(size, listener, tag, background), style_(style) {}

void COnOffButton::draw(CDrawContext* context) {
    if (background_) {
        const CPoint source(backOffset_.x,
                            backOffset_.y + (value_ > (min_ + max_) / 2 ? size_.height() : 0));
        if (transparent_)
            background_->drawTransparent(context, size_, source);
        else
            background_->draw(context, size_, source);
    }
    setDirty(false);
}

CMouseEventResult COnOffButton::onMouseDown(CPoint& /*where*/, const long& buttons) {
    if (!(buttons & kLButton))
        return kMouseEventNotHandled;
    if (listenerTookModifierClick(buttons))
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    value_ = value_ > (min_ + max_) / 2 ? min_ : max_;
    setDirty(true);
    beginEdit();
    notifyValueChanged();
    endEdit();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

bool COnOffButton::isTypeOf(const char* type) const {
    return (type && std::strcmp(type, "COnOffButton") == 0) || CControl::isTypeOf(type);
}

CView* COnOffButton::newCopy() const {
    return new COnOffButton(*this);
}
