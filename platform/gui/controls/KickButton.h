#pragma once
// A momentary button: max while pressed with the pointer over it, min otherwise. The background
// bitmap holds the released image above the pressed one, heightOfOneImage pixels each. The press,
// leaving and re-entering while held, and the release are one edit, and the listener hears each
// change of value.
#include "platform/gui/Control.h"

class CKickButton : public CControl {
public:
    CKickButton(const CRect& size, CControlListener* listener, long tag, CCoord heightOfOneImage,
                CBitmap* background, const CPoint& offset = {});

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const long& buttons) override;
    CCoord getHeightOfOneImage() const { return heightOfOneImage_; }

    bool isTypeOf(const char* type) const override;
    CView* newCopy() const override;

private:
    void setPressed(bool pressed);

    CCoord heightOfOneImage_;
    bool tracking_ = false;
};
