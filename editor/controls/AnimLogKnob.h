#pragma once
// A logarithmic knob drawn from a vertical film strip: subPixmaps frames of heightOfOneImage
// pixels, the frame chosen from the internal value (the knob's travel), so the strip turns
// evenly while the external value moves logarithmically.
#include "editor/controls/LogKnob.h"

class CAnimLogKnob : public CLogKnob {
public:
    CAnimLogKnob(const CRect& size, CControlListener* listener, long tag, int subPixmaps,
                 int heightOfOneImage, CBitmap* strip, const CPoint& offset, float base);

    void draw(CDrawContext* context) override;

    // Where the frame for the current value starts in the strip: floor(position * (frames - 1))
    // frames down, position being the internal value's place in [min, max].
    CCoord getFrameOffset() const;
    int getNumSubPixmaps() const { return subPixmaps_; }
    int getHeightOfOneImage() const { return heightOfOneImage_; }

    bool isTypeOf(const char* type) const override;
    CView* newCopy() const override;

protected:
    int subPixmaps_;
    int heightOfOneImage_;
};
