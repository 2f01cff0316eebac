/*
 * Converts between the knob's value, an angle and a point, and uses that to drag and draw it.
 * computeCoefficients keeps the linear relation value = aCoef_ * angle + bCoef_, which
 * valueFromPoint applies and valueToPoint inverts. Angles grow clockwise on screen, since y points
 * down. A drag opens an edit in onMouseDown, updates the value from each move according to
 * dragMode, and closes the edit in onMouseUp.
 */
#include "platform/gui/controls/Knob.h"

#include "platform/gui/DrawContext.h"
#include "platform/gui/Frame.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kPi = std::numbers::pi_v<float>;
// Pixels of linear drag for the whole range.
constexpr float kLinearPixels = 200.0f;

CCoord roundCoord(double v) {
    return static_cast<CCoord>(std::lround(v));
}

} // namespace

// The default sweep starts at the lower left (135 degrees) and runs clockwise through 270 degrees
// to the lower right, leaving the gap at the bottom.
CKnob::CKnob(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
             CBitmap* handle, const CPoint& offset)
    : CControl(size, listener, tag, background), startAngle_(3.0f * kPi / 4.0f),
      rangeAngle_(3.0f * kPi / 2.0f) {
    backOffset_ = offset;
    setHandleBitmap(handle);
    computeCoefficients();
}

CKnob::CKnob(const CKnob& other)
    : CControl(other), startAngle_(other.startAngle_), rangeAngle_(other.rangeAngle_),
      zoomFactor_(other.zoomFactor_), inset_(other.inset_), handleStyle_(other.handleStyle_),
      colorHandle_(other.colorHandle_), colorShadowHandle_(other.colorShadowHandle_),
      handleLineWidth_(other.handleLineWidth_) {
    setHandleBitmap(other.handle_);
    computeCoefficients();
}

CKnob::~CKnob() {
    if (handle_)
        handle_->forget();
}

void CKnob::setHandleBitmap(CBitmap* handle) {
    if (exchangeBitmap(handle_, handle))
        setDirty(true);
}

void CKnob::setStartAngle(float val) {
    startAngle_ = val;
    computeCoefficients();
}

void CKnob::setRangeAngle(float val) {
    rangeAngle_ = val;
    computeCoefficients();
}

// The coefficients are built from min_ and max_, so they must be recomputed with either, or value
// and angle would no longer match.
void CKnob::setMin(float val) {
    CControl::setMin(val);
    computeCoefficients();
}

void CKnob::setMax(float val) {
    CControl::setMax(val);
    computeCoefficients();
}

// For a range of 0 to 1 and the default angles, aCoef_ is about 0.212 and bCoef_ is -0.5, so the
// start angle 2.356 gives 0 and the end angle 7.069 gives 1. halfAngle_ is half the gap, about
// 0.785. A zero sweep gets a slope of 0 instead of a division by zero.
void CKnob::computeCoefficients() {
    aCoef_ = rangeAngle_ != 0.0f ? (max_ - min_) / rangeAngle_ : 0.0f;
    bCoef_ = min_ - aCoef_ * startAngle_;
    halfAngle_ = (kTwoPi - std::fabs(rangeAngle_)) * 0.5f;
    setDirty(true);
}

float CKnob::angleOfPoint(const CPoint& point) const {
    const double cx = size_.width() / 2.0;
    const double cy = size_.height() / 2.0;
    float angle = static_cast<float>(std::atan2(point.y - cy, point.x - cx));
    const float lower = std::min(startAngle_, startAngle_ + rangeAngle_) - halfAngle_;
    while (angle < lower)
        angle += kTwoPi;
    while (angle >= lower + kTwoPi)
        angle -= kTwoPi;
    return angle;
}

float CKnob::valueFromPoint(const CPoint& point) const {
    // The sweep may be negative and min_ may exceed max_, while std::clamp needs its bounds in
    // order. A point in the gap takes the end on its own side.
    const float first = std::min(startAngle_, startAngle_ + rangeAngle_);
    const float last = std::max(startAngle_, startAngle_ + rangeAngle_);
    const float angle = std::clamp(angleOfPoint(point), first, last);
    return std::clamp(aCoef_ * angle + bCoef_, std::min(min_, max_), std::max(min_, max_));
}

void CKnob::valueToPoint(CPoint& point) const {
    // aCoef_ is 0 when the sweep is zero or min_ equals max_; the start angle then stands in for
    // the division.
    const float angle = aCoef_ != 0.0f ? (value_ - bCoef_) / aCoef_ : startAngle_;
    const double radius = std::min(size_.width(), size_.height()) / 2.0 - inset_;
    point = {roundCoord(size_.width() / 2.0 + std::cos(angle) * radius),
             roundCoord(size_.height() / 2.0 + std::sin(angle) * radius)};
}

// Alt swaps linear for circular and turns either circular mode into linear. It is read on each
// move, so the mode can change during a drag.
long CKnob::dragMode(long buttons) const {
    const CFrame* frame = getFrame();
    const long mode = frame ? frame->getKnobMode() : long{kCircularMode};
    if (!(buttons & kAlt))
        return mode;
    return mode == kLinearMode ? kCircularMode : kLinearMode;
}

CMouseEventResult CKnob::onMouseDown(CPoint& where, const long& buttons) {
    if (!(buttons & kLButton))
        return kMouseEventNotHandled;
    // Both checks come before beginEdit, so a click used up here leaves no edit open.
    if (listenerTookModifierClick(buttons) || checkDefaultValue(buttons))
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    beginEdit();
    dragging_ = true;
    dragLast_ = where;
    dragAngle_ = angleOfPoint(CPoint(where).offset(-size_.left, -size_.top));
    return kMouseEventHandled;
}

CMouseEventResult CKnob::onMouseMoved(CPoint& where, const long& buttons) {
    if (!dragging_ || !(buttons & kLButton) || where == dragLast_)
        return kMouseEventHandled;
    const float before = value_;
    const float range = max_ - min_;
    const float fine = (buttons & kShift) ? zoomFactor_ : 1.0f;
    const CPoint local = CPoint(where).offset(-size_.left, -size_.top);
    const float angle = angleOfPoint(local);
    switch (dragMode(buttons)) {
    case kLinearMode: {
        // Right and up both raise the value. With a range of 1, 20 pixels up add 0.1; Shift
        // divides that by zoomFactor_.
        const float diff = static_cast<float>((where.x - dragLast_.x) + (dragLast_.y - where.y));
        value_ += diff * range / (kLinearPixels * fine);
        break;
    }
    case kRelativCircularMode: {
        // Takes the short way round when the pointer crosses the seam in the gap: from 1.6 to 7.8
        // is 6.2, which becomes about -0.08.
        float turn = angle - dragAngle_;
        if (turn > kPi)
            turn -= kTwoPi;
        else if (turn < -kPi)
            turn += kTwoPi;
        value_ += turn * aCoef_ / fine;
        break;
    }
    default: {
        // Crossing the gap below the knob would jump from one end to the other: stay at the end.
        const float v = valueFromPoint(local);
        // At 0.95 in a range of 0 to 1, a pointer that crosses to the start reads 0; the
        // difference exceeds 0.5, so the value goes to 1, the end it was nearer.
        if (std::fabs(v - value_) > std::fabs(range) * 0.5f)
            value_ = (value_ - min_) > range * 0.5f ? max_ : min_;
        else
            value_ = v;
        break;
    }
    }
    // Comes before the comparison below, so the listener is called only if the final value
    // differs.
    bounceValue();
    dragLast_ = where;
    dragAngle_ = angle;
    if (value_ != before)
        notifyValueChanged();
    return kMouseEventHandled;
}

CMouseEventResult CKnob::onMouseUp(CPoint& /*where*/, const long& /*buttons*/) {
    if (dragging_) {
        dragging_ = false;
        endEdit();
    }
    return kMouseEventHandled;
}

bool CKnob::onWheel(const CPoint& /*where*/, float distance, const long& buttons) {
    return stepByWheel(distance, buttons);
}

void CKnob::draw(CDrawContext* context) {
    if (background_) {
        if (transparent_)
            background_->drawTransparent(context, size_, backOffset_);
        else
            background_->draw(context, size_, backOffset_);
    }
    drawHandle(context);
    setDirty(false);
}

void CKnob::drawHandle(CDrawContext* context) {
    CPoint tip;
    valueToPoint(tip);
    // valueToPoint works from the knob's corner, while drawing uses the coordinates of size_.
    tip.offset(size_.left, size_.top);
    if (handle_) {
        const CCoord w = handle_->getWidth();
        const CCoord h = handle_->getHeight();
        handle_->drawTransparent(context, CRect::fromSize(tip.x - w / 2, tip.y - h / 2, w, h));
        return;
    }
    const CPoint centre(size_.left + size_.width() / 2, size_.top + size_.height() / 2);
    context->setLineWidth(handleLineWidth_);
    if (handleStyle_ == kHandleDot) {
        // A tenth of the smaller side, but at least 2: a 40 pixel knob gets 4. The extra 1 in dot
        // makes the width odd, so the tip is its middle pixel.
        const CCoord r = std::max<CCoord>(2, std::min(size_.width(), size_.height()) / 10);
        const CRect dot(tip.x - r, tip.y - r, tip.x + r + 1, tip.y + r + 1);
        context->setFillColor(colorShadowHandle_);
        context->drawEllipse(CRect(dot).offset(1, 1), kDrawFilled);
        context->setFillColor(colorHandle_);
        context->drawEllipse(dot, kDrawFilled);
        return;
    }
    // The shadow goes first, one pixel down and right, so the handle's own line covers it where
    // they overlap.
    context->setFrameColor(colorShadowHandle_);
    context->drawLine(CPoint(centre).offset(1, 1), CPoint(tip).offset(1, 1));
    context->setFrameColor(colorHandle_);
    context->drawLine(centre, tip);
}

bool CKnob::isTypeOf(const char* type) const {
    return (type && std::strcmp(type, "CKnob") == 0) || CControl::isTypeOf(type);
}

// Uses the copy constructor, so the copy holds its own reference on the handle bitmap.
CView* CKnob::newCopy() const {
    return new CKnob(*this);
}
