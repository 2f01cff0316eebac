/*
 * Turns a control value into a lit bar, painted from two bitmaps that meet at one edge. Each draw
 * moves the shown level towards the one targetLevel derives from value_, then rounds it to whole
 * LEDs and to pixels. isDirty compares the same two levels, so a falling bar stays dirty after a
 * draw even when no new value arrives.
 */
#include "platform/gui/controls/VuMeter.h"

#include "platform/gui/DrawContext.h"

#include <algorithm>
#include <cmath>
#include <cstring>

CVuMeter::CVuMeter(const CRect& size, CBitmap* onBitmap, CBitmap* offBitmap, long nbLed, long style)
    : CControl(size), nbLed_(nbLed), style_(style) {
    setOnBitmap(onBitmap);
    setOffBitmap(offBitmap);
}

CVuMeter::CVuMeter(const CVuMeter& other)
    : CControl(other), nbLed_(other.nbLed_), style_(other.style_),
      decreaseValue_(other.decreaseValue_), shown_(other.shown_) {
    // Both members are still null here, so the setters take the copy's own references, which its
    // destructor gives back.
    setOnBitmap(other.onBitmap_);
    setOffBitmap(other.offBitmap_);
}

CVuMeter::~CVuMeter() {
    exchangeBitmap(onBitmap_, nullptr);
    exchangeBitmap(offBitmap_, nullptr);
}

void CVuMeter::setOnBitmap(CBitmap* bitmap) {
    exchangeBitmap(onBitmap_, bitmap);
    setDirty(true);
}

void CVuMeter::setOffBitmap(CBitmap* bitmap) {
    exchangeBitmap(offBitmap_, bitmap);
    setDirty(true);
}

float CVuMeter::targetLevel() const {
    // An empty range would divide by zero, so it reads as level 0.
    if (max_ == min_)
        return 0.0f;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

bool CVuMeter::isDirty() const {
    return CView::isDirty() || targetLevel() != shown_;
}

void CVuMeter::draw(CDrawContext* context) {
    const float target = targetLevel();
    shown_ = target >= shown_ ? target : std::max(target, shown_ - decreaseValue_);

    const bool horizontal = (style_ & kHorizontal) != 0;
    const CCoord length = horizontal ? size_.width() : size_.height();
    float lit = shown_;
    // With 10 LEDs, 0.57 becomes floor(6.2) = 6 LEDs, or 60 of 100 pixels; without LEDs the bar
    // moves by pixels.
    if (nbLed_ > 0)
        lit = std::floor(shown_ * static_cast<float>(nbLed_) + 0.5f) / static_cast<float>(nbLed_);
    lit_ = static_cast<CCoord>(lit * static_cast<float>(length) + 0.5f);

    CRect on = size_;
    CRect off = size_;
    CPoint onOffset;
    if (horizontal) {
        on.right = on.left + lit_;
        off.left = on.right;
    } else {
        on.top = on.bottom - lit_;
        off.bottom = on.top;
        // The lit part takes the bitmap's lowest rows: with 60 of 100 lit, it starts at row 40.
        onOffset = {0, length - lit_};
    }
    const CPoint offOffset = horizontal ? CPoint(lit_, 0) : CPoint();
    const auto paint = [&](CBitmap* bitmap, const CRect& r, const CPoint& from) {
        if (!bitmap || r.isEmpty())
            return;
        if (transparent_)
            bitmap->drawTransparent(context, r, from);
        else
            bitmap->draw(context, r, from);
    };
    paint(offBitmap_, off, offOffset);
    paint(onBitmap_, on, onOffset);
    CView::setDirty(false);
    oldValue_ = value_;
}

bool CVuMeter::isTypeOf(const char* type) const {
    return (type && std::strcmp(type, "CVuMeter") == 0) || CControl::isTypeOf(type);
}

CView* CVuMeter::newCopy() const {
    return new CVuMeter(*this);
}
