#pragma once
// A knob drawn from a film strip: subPixmaps frames of heightOfOneImage pixels stacked
// vertically in the background bitmap, the frame nearest the value shown. It is driven like
// CKnob.
#include "platform/gui/controls/Knob.h"

class CAnimKnob : public CKnob {
public:
    CAnimKnob(const CRect& size, CControlListener* listener, long tag, long subPixmaps,
              CCoord heightOfOneImage, CBitmap* background, const CPoint& offset = {});
    // The frame count from the strip's height and the knob's height.
    CAnimKnob(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
              const CPoint& offset = {});

    void draw(CDrawContext* context) override;

    // The frame shown for the current value.
    long getFrameIndex() const;
    void setNumSubPixmaps(long count) { subPixmaps_ = count; }
    long getNumSubPixmaps() const { return subPixmaps_; }
    void setHeightOfOneImage(CCoord height) { heightOfOneImage_ = height; }
    CCoord getHeightOfOneImage() const { return heightOfOneImage_; }
    // Shows the strip from the last frame to the first.
    void setInverseBitmap(bool val) { inverseBitmap_ = val; }

    bool isTypeOf(const char* type) const override;
    CView* newCopy() const override;

protected:
    long subPixmaps_;
    CCoord heightOfOneImage_;
    bool inverseBitmap_ = false;
};
