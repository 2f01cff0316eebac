#pragma once
// A two-state button: the background bitmap holds the off image above the on image, each as high
// as the button. A left click flips between min and max as one edit.
#include "platform/gui/Control.h"

class COnOffButton : public CControl {
public:
    // Whether the button redraws before (pre) or after (post) telling the listener.
    static constexpr long kPreListenerUpdate = 0;
    static constexpr long kPostListenerUpdate = 1;

    COnOffButton(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
                 long style = kPreListenerUpdate);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override;
    long getStyle() const { return style_; }

    bool isTypeOf(const char* type) const override;
    CView* newCopy() const override;

private:
    long style_;
};
