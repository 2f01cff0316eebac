/*
 * A control's value is compared with the value last drawn to decide whether it needs a redraw.
 * Gestures such as a default click or a wheel turn open an edit, move and clamp the value, notify
 * the listener and close the edit, so listener and frame see each change inside a begin and end
 * pair.
 */
#include "platform/gui/Control.h"

#include "platform/gui/DrawContext.h"
#include "platform/gui/Frame.h"

#include <cstring>

CControl::CControl(const CRect& size, CControlListener* listener, long tag, CBitmap* background)
    : CView(size), listener_(listener), tag_(tag) {
    setBackground(background);
}

// The copy takes its own reference on the shared bitmap, and its edit count starts at zero even if
// the other is in mid-edit.
CControl::CControl(const CControl& other)
    : CView(other), listener_(other.listener_), tag_(other.tag_), value_(other.value_),
      oldValue_(other.oldValue_), defaultValue_(other.defaultValue_), min_(other.min_),
      max_(other.max_), wheelInc_(other.wheelInc_), backOffset_(other.backOffset_) {
    setBackground(other.background_);
}

CControl::~CControl() {
    if (background_)
        background_->forget();
}

void CControl::draw(CDrawContext* context) {
    if (background_) {
        if (transparent_)
            background_->drawTransparent(context, size_, backOffset_);
        else
            background_->draw(context, size_, backOffset_);
    }
    // Must come after drawing: it records the value as shown, and without it the control would
    // stay dirty.
    setDirty(false);
}

bool CControl::isDirty() const {
    return value_ != oldValue_ || CView::isDirty();
}

void CControl::setDirty(bool val) {
    CView::setDirty(val);
    if (!val)
        oldValue_ = value_;
}

void CControl::setBackground(CBitmap* background) {
    if (exchangeBitmap(background_, background))
        setDirty(true);
}

void CControl::bounceValue() {
    if (value_ > max_)
        value_ = max_;
    else if (value_ < min_)
        value_ = min_;
}

bool CControl::isDefaultValueClick(long button) {
    if (!(button & kLButton))
        return false;
    if (button & kDoubleClick)
        return true;
    // A single click must carry Control and nothing else: Control + Shift + left is refused, while
    // a left double click passed above with any modifiers.
    return (button & ~kDoubleClick) == (kLButton | kControl);
}

bool CControl::checkDefaultValue(long button) {
    if (!isDefaultValueClick(button))
        return false;
    beginEdit();
    setValue(getDefaultValue());
    // A default outside the range is clamped before the listener hears of it: 0.5 in a range of 1
    // to 2 becomes 1.
    bounceValue();
    if (isDirty())
        notifyValueChanged();
    endEdit();
    return true;
}

void CControl::beginEdit() {
    ++editing_;
    if (listener_)
        listener_->controlBeginEdit(this);
    if (CFrame* frame = getFrame())
        frame->beginEdit(tag_);
}

void CControl::endEdit() {
    // Stops at zero, so an unmatched end cannot cancel out a later begin.
    if (editing_ > 0)
        --editing_;
    if (CFrame* frame = getFrame())
        frame->endEdit(tag_);
    if (listener_)
        listener_->controlEndEdit(this);
}

void CControl::notifyValueChanged() {
    if (listener_)
        listener_->valueChanged(this);
}

void CControl::moveValueTo(float v) {
    const float before = value_;
    value_ = v;
    bounceValue();
    // Compared after clamping, so pushing further at a limit sends nothing.
    if (value_ != before)
        notifyValueChanged();
}

bool CControl::stepByWheel(float distance, long buttons) {
    if (!mouseEnabled_)
        return false;
    // Shift turns the wheel finely, as it does a drag.
    constexpr float kFineWheel = 0.1f;
    // With the defaults, 2 notches give 2 * 0.02 * 1 = 0.04, or 0.004 with Shift.
    float step = distance * wheelInc_ * (max_ - min_);
    if (buttons & kShift)
        step *= kFineWheel;
    beginEdit();
    moveValueTo(value_ + step);
    endEdit();
    return true;
}

bool CControl::listenerTookModifierClick(long buttons) {
    constexpr long modifiers = kShift | kControl | kAlt | kApple;
    return listener_ && (buttons & modifiers) &&
           listener_->controlModifierClicked(this, buttons) != 0;
}

bool CControl::isTypeOf(const char* type) const {
    return (type && std::strcmp(type, "CControl") == 0) || CView::isTypeOf(type);
}

CView* CControl::newCopy() const {
    return new CControl(*this);
}
