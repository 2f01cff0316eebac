#pragma once
// A rotary knob: a background bitmap with a handle (a line, a dot or a handle bitmap) whose angle
// shows the value, over 270 degrees from lower left to lower right.
//
// Dragging follows the frame's knob mode (Alt switches between linear and circular for the
// drag), Shift makes the steps finer, the wheel steps the value, and Control + click or a double
// click resets it to the default. Every gesture is one edit: beginEdit, valueChanged..., endEdit.
//
// Angles are radians measured clockwise from the positive x axis on screen (y down); the value
// maps linearly onto them: angle = (value - bCoef) / aCoef.
#include "platform/gui/Control.h"

class CKnob : public CControl {
public:
    enum HandleStyle { kHandleLine = 0, kHandleDot = 1 };

    // Takes references on both bitmaps; offset is where the background is read from.
    CKnob(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
          CBitmap* handle, const CPoint& offset = {});
    CKnob(const CKnob& other);
    ~CKnob() override;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const long& buttons) override;
    bool onWheel(const CPoint& where, float distance, const long& buttons) override;

    void setMin(float val) override;
    void setMax(float val) override;

    // The value under point, relative to the knob's top-left corner; points in the gap below the
    // knob give the nearer end.
    virtual float valueFromPoint(const CPoint& point) const;
    // Where the handle of the current value sits, relative to the knob's top-left corner.
    virtual void valueToPoint(CPoint& point) const;

    void setStartAngle(float val);
    float getStartAngle() const { return startAngle_; }
    void setRangeAngle(float val);
    float getRangeAngle() const { return rangeAngle_; }
    // Shift divides the drag's speed by this.
    void setZoomFactor(float val) { zoomFactor_ = val; }
    float getZoomFactor() const { return zoomFactor_; }
    // Distance of the handle from the knob's edge.
    void setInsetValue(CCoord val) { inset_ = val; }
    CCoord getInsetValue() const { return inset_; }
    void setHandleBitmap(CBitmap* handle);
    CBitmap* getHandleBitmap() const { return handle_; }
    void setHandleStyle(HandleStyle style) { handleStyle_ = style; }
    void setColorHandle(CColor color) { colorHandle_ = color; }
    CColor getColorHandle() const { return colorHandle_; }
    void setColorShadowHandle(CColor color) { colorShadowHandle_ = color; }
    CColor getColorShadowHandle() const { return colorShadowHandle_; }
    void setHandleLineWidth(int width) { handleLineWidth_ = width; }

    bool isTypeOf(const char* type) const override;
    CView* newCopy() const override;

protected:
    // aCoef, bCoef and halfAngle from the angles and the range.
    void computeCoefficients();
    // The mode of this drag event: the frame's, with Alt swapping linear and circular.
    long dragMode(long buttons) const;
    // The angle of point (relative to the top-left) around the centre, in [start - half gap,
    // start - half gap + 2 pi).
    float angleOfPoint(const CPoint& point) const;
    void drawHandle(CDrawContext* context);

    float startAngle_;
    float rangeAngle_;
    float halfAngle_ = 0.0f;
    float aCoef_ = 0.0f;
    float bCoef_ = 0.0f;
    float zoomFactor_ = 1.5f;
    CCoord inset_ = 3;
    CBitmap* handle_ = nullptr;
    HandleStyle handleStyle_ = kHandleLine;
    CColor colorHandle_ = kWhiteCColor;
    CColor colorShadowHandle_ = kGreyCColor;
    int handleLineWidth_ = 1;

    // Drag state, in the parent's coordinates.
    bool dragging_ = false;
    CPoint dragLast_;
    float dragAngle_ = 0.0f;
};
