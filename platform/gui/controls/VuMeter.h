#pragma once
// An LED level meter: the "on" bitmap shows the lit part, the "off" bitmap the rest, in whole LED
// steps. The bar rises at once and falls by at most the decrease step per redraw; while it is
// still falling the meter stays dirty, so each idle moves it on. It has no listener.
#include "platform/gui/Control.h"

class CVuMeter : public CControl {
public:
    // style: kVertical (filling from the bottom) or kHorizontal (from the left). Takes references
    // on both bitmaps.
    CVuMeter(const CRect& size, CBitmap* onBitmap, CBitmap* offBitmap, long nbLed,
             long style = kVertical);
    CVuMeter(const CVuMeter& other);
    ~CVuMeter() override;

    void draw(CDrawContext* context) override;
    bool isDirty() const override;
    void setDirty(bool val = true) override { CView::setDirty(val); }

    // Fraction of the range the bar may fall per redraw.
    void setDecreaseStepValue(float val) { decreaseValue_ = val; }
    float getDecreaseStepValue() const { return decreaseValue_; }
    void setOnBitmap(CBitmap* bitmap);
    CBitmap* getOnBitmap() const { return onBitmap_; }
    void setOffBitmap(CBitmap* bitmap);
    CBitmap* getOffBitmap() const { return offBitmap_; }
    void setNbLed(long nbLed) {
        nbLed_ = nbLed;
        setDirty(true);
    }
    long getNbLed() const { return nbLed_; }
    long getStyle() const { return style_; }
    // The level the bar showed at the last draw, 0 to 1.
    float getShownLevel() const { return shown_; }
    // Pixels lit at the last draw.
    CCoord getLitPixels() const { return lit_; }

    bool isTypeOf(const char* type) const override;
    CView* newCopy() const override;

protected:
    float targetLevel() const;

    CBitmap* onBitmap_ = nullptr;
    CBitmap* offBitmap_ = nullptr;
    long nbLed_;
    long style_;
    float decreaseValue_ = 0.1f;
    float shown_ = 0.0f;
    CCoord lit_ = 0;
};
