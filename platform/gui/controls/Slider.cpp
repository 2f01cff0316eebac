#include "platform/gui/controls/Slider.h"

#include "platform/gui/DrawContext.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A press this close to a handle without a bitmap still grabs it.
constexpr CCoord kMinGrab = 6;

} // namespace

CSlider::CSlider(const CRect& size, CControlListener* listener, long tag, CCoord minPos,
                 CCoord maxPos, CBitmap* handle, CBitmap* background, const CPoint& offset,
                 long style)
    : CControl(size, listener, tag, background), minPos_(minPos), maxPos_(maxPos), style_(style) {
    backOffset_ = offset;
    setHandle(handle);
}

CSlider::CSlider(const CSlider& other)
    : CControl(other), minPos_(other.minPos_), maxPos_(other.maxPos_), style_(other.style_),
      offsetHandle_(other.offsetHandle_), drawTransparentHandle_(other.drawTransparentHandle_),
      freeClick_(other.freeClick_), zoomFactor_(other.zoomFactor_) {
    setHandle(other.handle_);
}

CSlider::~CSlider() {
    if (handle_)
        handle_->forget();
}

void CSlider::setHandle(CBitmap* handle) {
    if (exchangeBitmap(handle_, handle))
        setDirty(true);
}

bool CSlider::minimumAtFarEnd() const {
    return isHorizontal() ? (style_ & kRight) != 0 : (style_ & kBottom) != 0;
}

CCoord CSlider::along(const CPoint& where) const {
    return isHorizontal() ? where.x - size_.left : where.y - size_.top;
}

CCoord CSlider::handleLength() const {
    if (!handle_)
        return 0;
    return isHorizontal() ? handle_->getWidth() : handle_->getHeight();
}

float CSlider::positionOfValue(float value) const {
    const float first = static_cast<float>(minPos_ - (isHorizontal() ? size_.left : size_.top));
    float n = max_ != min_ ? (value - min_) / (max_ - min_) : 0.0f;
    n = std::clamp(n, 0.0f, 1.0f);
    if (minimumAtFarEnd())
        n = 1.0f - n;
    return first + n * static_cast<float>(maxPos_ - minPos_);
}

float CSlider::valueOfPosition(float position) const {
    const float first = static_cast<float>(minPos_ - (isHorizontal() ? size_.left : size_.top));
    const float travel = static_cast<float>(maxPos_ - minPos_);
    float n = travel > 0.0f ? (position - first) / travel : 0.0f;
    n = std::clamp(n, 0.0f, 1.0f);
    if (minimumAtFarEnd())
        n = 1.0f - n;
    return min_ + n * (max_ - min_);
}

CRect CSlider::getHandleRect() const {
    const CCoord pos = static_cast<CCoord>(std::lround(positionOfValue(value_)));
    const CCoord w = handle_ ? handle_->getWidth() : 0;
    const CCoord h = handle_ ? handle_->getHeight() : 0;
    if (isHorizontal())
        return CRect::fromSize(pos, offsetHandle_.y, w, handle_ ? h : size_.height());
    return CRect::fromSize(offsetHandle_.x, pos, handle_ ? w : size_.width(), h);
}

void CSlider::draw(CDrawContext* context) {
    if (background_) {
        if (transparent_)
            background_->drawTransparent(context, size_, backOffset_);
        else
            background_->draw(context, size_, backOffset_);
    }
    CRect handle = getHandleRect();
    handle.offset(size_.left, size_.top);
    if (handle_) {
        if (drawTransparentHandle_)
            handle_->drawTransparent(context, handle);
        else
            handle_->draw(context, handle);
    } else {
        // No handle bitmap: a thin bar at the value.
        if (isHorizontal())
            handle = CRect(handle.left - 1, handle.top, handle.left + 1, handle.bottom);
        else
            handle = CRect(handle.left, handle.top - 1, handle.right, handle.top + 1);
        context->setFillColor(kWhiteCColor);
        context->fillRect(handle);
    }
    setDirty(false);
}

CMouseEventResult CSlider::onMouseDown(CPoint& where, const long& buttons) {
    if (!(buttons & kLButton))
        return kMouseEventNotHandled;
    if (listenerTookModifierClick(buttons) || checkDefaultValue(buttons))
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    const float pointer = static_cast<float>(along(where));
    const float position = positionOfValue(value_);
    const float length = static_cast<float>(handleLength());
    if (freeClick_) {
        dragGrab_ = length / 2.0f;
    } else {
        const float slack = std::max(0.0f, (kMinGrab - length) / 2.0f);
        if (pointer < position - slack || pointer > position + length + slack)
            return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
        dragGrab_ = pointer - position;
    }
    beginEdit();
    dragging_ = true;
    dragPosition_ = pointer - dragGrab_;
    moveValueTo(valueOfPosition(dragPosition_));
    return kMouseEventHandled;
}

CMouseEventResult CSlider::onMouseMoved(CPoint& where, const long& buttons) {
    if (!dragging_ || !(buttons & kLButton))
        return kMouseEventHandled;
    const float pointer = static_cast<float>(along(where));
    if (buttons & kShift) {
        // Fine: the handle moves a fraction of the pointer's way, from where it is now.
        const float previous = dragPosition_ + dragGrab_;
        const float first = positionOfValue(minimumAtFarEnd() ? max_ : min_);
        const float last = positionOfValue(minimumAtFarEnd() ? min_ : max_);
        dragPosition_ = std::clamp(dragPosition_ + (pointer - previous) / zoomFactor_, first, last);
        dragGrab_ = pointer - dragPosition_;
    } else {
        dragPosition_ = pointer - dragGrab_;
    }
    moveValueTo(valueOfPosition(dragPosition_));
    return kMouseEventHandled;
}

CMouseEventResult CSlider::onMouseUp(CPoint& /*where*/, const long& /*buttons*/) {
    if (dragging_) {
        dragging_ = false;
        endEdit();
    }
    return kMouseEventHandled;
}

bool CSlider::onWheel(const CPoint& /*where*/, float distance, const long& buttons) {
    return stepByWheel(distance, buttons);
}

bool CSlider::isTypeOf(const char* type) const {
    return (type && std::strcmp(type, "CSlider") == 0) || CControl::isTypeOf(type);
}

CView* CSlider::newCopy() const {
    return new CSlider(*this);
}

CVerticalSlider::CVerticalSlider(const CRect& size, CControlListener* listener, long tag,
                                 CCoord minPos, CCoord maxPos, CBitmap* handle, CBitmap* background,
                                 const CPoint& offset, long style)
    : CSlider(size, listener, tag, minPos, maxPos, handle, background, offset,
              (style & ~kHorizontal) | kVertical) {}

bool CVerticalSlider::isTypeOf(const char* type) const {
    return (type && std::strcmp(type, "CVerticalSlider") == 0) || CSlider::isTypeOf(type);
}

CView* CVerticalSlider::newCopy() const {
    return new CVerticalSlider(*this);
}

CHorizontalSlider::CHorizontalSlider(const CRect& size, CControlListener* listener, long tag,
                                     CCoord minPos, CCoord maxPos, CBitmap* handle,
                                     CBitmap* background, const CPoint& offset, long style)
    : CSlider(size, listener, tag, minPos, maxPos, handle, background, offset,
              (style & ~kVertical) | kHorizontal) {}

bool CHorizontalSlider::isTypeOf(const char* type) const {
    return (type && std::strcmp(type, "CHorizontalSlider") == 0) || CSlider::isTypeOf(type);
}

CView* CHorizontalSlider::newCopy() const {
    return new CHorizontalSlider(*this);
}
