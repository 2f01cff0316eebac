#pragma once
// A slider: a handle bitmap that travels over a background along one axis.
//
// minPos and maxPos are where the handle's leading edge (left or top) may go, in the same
// coordinates as the slider's size. The style sets the axis and which end holds the minimum:
// kLeft (8) or kRight (16) for horizontal sliders, kTop (32) or kBottom (64) for vertical ones.
// The horizontal slider adds kHorizontal, the vertical one kVertical. With free click a press
// anywhere moves the handle's centre under the pointer; without it only a press on the handle
// starts a drag. Shift drags finer, the wheel steps, Control + click or a double click resets to
// the default.
#include "platform/gui/Control.h"

class CSlider : public CControl {
public:
    // Takes references on both bitmaps; offset is where the background is read from.
    CSlider(const CRect& size, CControlListener* listener, long tag, CCoord minPos, CCoord maxPos,
            CBitmap* handle, CBitmap* background, const CPoint& offset = {},
            long style = kLeft | kHorizontal);
    CSlider(const CSlider& other);
    ~CSlider() override;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const long& buttons) override;
    bool onWheel(const CPoint& where, float distance, const long& buttons) override;

    void setDrawTransparentHandle(bool val) { drawTransparentHandle_ = val; }
    bool getDrawTransparentHandle() const { return drawTransparentHandle_; }
    void setFreeClick(bool val) { freeClick_ = val; }
    bool getFreeClick() const { return freeClick_; }
    // Shift divides the drag's speed by this.
    void setZoomFactor(float val) { zoomFactor_ = val; }
    float getZoomFactor() const { return zoomFactor_; }
    // Where the handle sits across the travel, relative to the slider.
    void setOffsetHandle(const CPoint& offset) { offsetHandle_ = offset; }
    const CPoint& getOffsetHandle() const { return offsetHandle_; }
    void setHandle(CBitmap* handle);
    CBitmap* getHandle() const { return handle_; }
    long getStyle() const { return style_; }
    bool isHorizontal() const { return !(style_ & kVertical); }

    // The handle's rect for the current value, in the slider's coordinates.
    CRect getHandleRect() const;

    bool isTypeOf(const char* type) const override;
    CView* newCopy() const override;

protected:
    // The handle's leading edge for a value, and back, along the axis relative to the slider.
    float positionOfValue(float value) const;
    float valueOfPosition(float position) const;
    CCoord along(const CPoint& where) const;
    CCoord handleLength() const;
    // Whether the minimum is at the right (horizontal) or the bottom (vertical).
    bool minimumAtFarEnd() const;

    CCoord minPos_;
    CCoord maxPos_;
    CBitmap* handle_ = nullptr;
    long style_;
    CPoint offsetHandle_;
    bool drawTransparentHandle_ = true;
    bool freeClick_ = true;
    float zoomFactor_ = 10.0f;

    bool dragging_ = false;
    float dragPosition_ = 0.0f; // the handle's leading edge during a drag
    float dragGrab_ = 0.0f;     // the pointer's distance from it
};

class CVerticalSlider : public CSlider {
public:
    CVerticalSlider(const CRect& size, CControlListener* listener, long tag, CCoord minPos,
                    CCoord maxPos, CBitmap* handle, CBitmap* background, const CPoint& offset = {},
                    long style = kBottom);
    bool isTypeOf(const char* type) const override;
    CView* newCopy() const override;
};

class CHorizontalSlider : public CSlider {
public:
    CHorizontalSlider(const CRect& size, CControlListener* listener, long tag, CCoord minPos,
                      CCoord maxPos, CBitmap* handle, CBitmap* background,
                      const CPoint& offset = {}, long style = kLeft);
    bool isTypeOf(const char* type) const override;
    CView* newCopy() const override;
};
