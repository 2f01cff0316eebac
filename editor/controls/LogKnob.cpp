/*
 * Keeps a knob's value on two scales: value_, oldValue_ and defaultValue_ hold internal positions,
 * and the getters and setters convert to and from the external value through an exponential curve
 * that shares both ends with the internal range. computeMapping caches the curve's constants and
 * has to run again whenever min_, max_ or logBase_ changes. Mouse handling works on internal
 * values directly: a press that starts a drag opens an edit, moves change value_ and notify, and
 * the release closes the edit.
 */
#include "editor/controls/LogKnob.h"

#include "platform/gui/EditorInterface.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kPi = std::numbers::pi_v<float>;
// Pixels of linear drag for the whole range.
constexpr float kLinearPixels = 200.0f;

// A base of 1 would make its logarithm zero and the inverse infinite; the comparison also turns a
// NaN base into 2.
float validBase(float base) {
    return base > 1.0f ? base : 2.0f;
}

} // namespace

CLogKnob::CLogKnob(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
                   CBitmap* handle, const CPoint& offset, float base)
    : CKnob(size, listener, tag, background, handle, offset), logBase_(validBase(base)) {
    computeMapping();
    computeCoefficients();
}

CLogKnob::CLogKnob(const CLogKnob& other)
    : CKnob(other), lastPoint_(other.lastPoint_), firstPoint_(other.firstPoint_),
      logBase_(other.logBase_), invLogBase_(other.invLogBase_), scale_(other.scale_),
      invScale_(other.invScale_), baseToMin_(other.baseToMin_) {}

// With base 10 and a range of 0 to 1, scale_ is 1/9: internal 0.5 becomes (3.162 - 1) / 9, about
// 0.24, and toInternal(0.24) leads back to 0.5.
void CLogKnob::computeMapping() {
    invLogBase_ = 1.0f / std::log10(logBase_);
    baseToMin_ = std::pow(logBase_, min_);
    const float span = std::pow(logBase_, max_) - baseToMin_;
    // An empty range (or one too narrow for single precision) maps everything onto min.
    scale_ = span != 0.0f && std::isfinite(span) ? (max_ - min_) / span : 0.0f;
    invScale_ = scale_ != 0.0f ? 1.0f / scale_ : 0.0f;
}

float CLogKnob::clampToRange(float val) const {
    // std::clamp needs its bounds in order, and min_ may lie above max_; it would also hand a NaN
    // through, hence the test below.
    const float lo = std::min(min_, max_);
    const float hi = std::max(min_, max_);
    if (std::isnan(val))
        return min_;
    return std::clamp(val, lo, hi);
}

float CLogKnob::toExternal(float internal) const {
    const float y = clampToRange(internal);
    // The ends are returned as stored, not computed, so a knob at its stop reports exactly min_ or
    // max_.
    if (scale_ == 0.0f || y == min_)
        return min_;
    if (y == max_)
        return max_;
    // Rounding may step past an end; the clamp keeps the mapping monotonic there.
    return clampToRange((std::pow(logBase_, y) - baseToMin_) * scale_ + min_);
}

float CLogKnob::toInternal(float external) const {
    const float x = clampToRange(external);
    if (scale_ == 0.0f || x == min_)
        return min_;
    if (x == max_)
        return max_;
    return clampToRange(std::log10((x - min_) * invScale_ + baseToMin_) * invLogBase_);
}

void CLogKnob::setValue(float val) {
    value_ = toInternal(val);
}

float CLogKnob::getValue() const {
    return toExternal(value_);
}

void CLogKnob::setOldValue(float val) {
    oldValue_ = toInternal(val);
}

float CLogKnob::getOldValue() const {
    return toExternal(oldValue_);
}

void CLogKnob::setDefaultValue(float val) {
    defaultValue_ = toInternal(val);
}

float CLogKnob::getDefaultValue() const {
    return toExternal(defaultValue_);
}

void CLogKnob::setMin(float val) {
    CKnob::setMin(val);
    computeMapping();
}

void CLogKnob::setMax(float val) {
    CKnob::setMax(val);
    computeMapping();
}

void CLogKnob::setBase(float base) {
    // Both are read as external values under the old base and stored again under the new one, so
    // the internal positions shift while the outside values stay put.
    const float value = getValue();
    const float defaultValue = getDefaultValue();
    logBase_ = validBase(base);
    computeMapping();
    setValue(value);
    setDefaultValue(defaultValue);
    setDirty(true);
}

void CLogKnob::resetToDefault() {
    beginEdit();
    value_ = defaultValue_;
    bounceValue();
    // Always sent, so the host records the reset even when the value was already there.
    notifyValueChanged();
    endEdit();
}

CMouseEventResult CLogKnob::onMouseDown(CPoint& where, const long& buttons) {
    if (!(buttons & kLButton))
        return kMouseEventNotHandled;
    if (listenerTookModifierClick(buttons))
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    if (isDefaultValueClick(buttons)) {
        resetToDefault();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    firstPoint_ = lastPoint_ = where;
    dragAngle_ = angleOfPoint(CPoint(where).offset(-size_.left, -size_.top));
    logDragging_ = true;
    beginEdit();
    return kMouseEventHandled;
}

CMouseEventResult CLogKnob::onMouseMoved(CPoint& where, const long& buttons) {
    if (!logDragging_ || !mouseEnabled_ || !(buttons & kLButton) || where == lastPoint_)
        return kMouseEventHandled;
    const float before = value_;
    const float range = max_ - min_;
    const float fine = (buttons & kShift) ? zoomFactor_ : 1.0f;
    const CPoint local = CPoint(where).offset(-size_.left, -size_.top);
    const float angle = angleOfPoint(local);
    switch (dragMode(buttons)) {
    case kLinearMode: {
        // Right and up both raise the value: without Shift, 20 pixels up add a tenth of the range.
        const float diff = static_cast<float>((where.x - lastPoint_.x) + (lastPoint_.y - where.y));
        value_ += diff * range / (kLinearPixels * fine);
        bounceValue();
        break;
    }
    case kRelativCircularMode: {
        // The angle jumps by a full turn at its seam: going from 3.0 to -3.0 gives -6.0, which
        // becomes about 0.28, the short way round.
        float turn = angle - dragAngle_;
        if (turn > kPi)
            turn -= kTwoPi;
        else if (turn < -kPi)
            turn += kTwoPi;
        value_ += turn * aCoef_ / fine;
        bounceValue();
        break;
    }
    default: {
        // The value under the press is the reference for the whole drag: crossing the gap below
        // the knob leaves the value at the end the pointer crossed.
        const float start = valueFromPoint(CPoint(firstPoint_).offset(-size_.left, -size_.top));
        const float v = valueFromPoint(local);
        // More than half the range away from the press counts as having crossed the gap: on 0 to
        // 1, a press at 0.9 with the pointer now at 0.1 gives max_, not 0.1.
        const float half = range * 0.5f;
        if (start - v > half)
            value_ = max_;
        else if (v - start > half)
            value_ = min_;
        else
            value_ = v;
        break;
    }
    }
    // Updated in every mode, so if dragMode picks another one mid-drag, its first step is measured
    // from the last move and not from the press.
    dragAngle_ = angle;
    lastPoint_ = where;
    if (value_ != before)
        notifyValueChanged();
    return kMouseEventHandled;
}

CMouseEventResult CLogKnob::onMouseUp(CPoint& /*where*/, const long& /*buttons*/) {
    // The reset click has already ended its own edit and never sets logDragging_, so its release
    // must not end another.
    if (logDragging_) {
        logDragging_ = false;
        endEdit();
    }
    return kMouseEventHandled;
}

bool CLogKnob::isTypeOf(const char* type) const {
    return (type && std::strcmp(type, "CLogKnob") == 0) || CKnob::isTypeOf(type);
}

CView* CLogKnob::newCopy() const {
    return new CLogKnob(*this);
}
