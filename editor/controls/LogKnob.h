#pragma once
// A knob whose travel maps to its value through a logarithm, so that for a base above 1 the lower
// part of the range gets more of the travel. The knob itself (angle, drag, wheel, drawing) works
// on an internal value; the value accessors show the external one, so the mapping is invisible to
// whoever binds the knob. Both domains span [min, max] and each end maps onto itself:
//   scale    = (max - min) / (base^max - base^min)
//   external = (base^internal - base^min) * scale + min
//   internal = log10((external - min) / scale + base^min) / log10(base)
// A range too wide for base^max in single precision maps everything onto min.
#include "platform/gui/controls/Knob.h"

class CLogKnob : public CKnob {
public:
    // A base not above 1 is replaced by 2.
    CLogKnob(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
             CBitmap* handle, const CPoint& offset, float base);
    CLogKnob(const CLogKnob& other);

    // A press with the left button begins a drag (one edit until the release); Control + left
    // click or a double click resets to the default as one complete edit. The drag follows the
    // frame's knob mode, Alt swapping linear and circular, Shift making linear and relative steps
    // finer.
    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const long& buttons) override;

    // External values, clamped to [min, max] (NaN counts as min). Nothing is marked dirty and no
    // listener is called.
    void setValue(float val) override;
    float getValue() const override;
    void setOldValue(float val) override;
    float getOldValue() const override;
    void setDefaultValue(float val) override;
    float getDefaultValue() const override;
    // The stored internal values are not re-mapped.
    void setMin(float val) override;
    void setMax(float val) override;

    // Keeps the external value and default.
    virtual void setBase(float base);
    float getBase() const { return logBase_; }
    // Exact at min and max, monotonic in between, clamped to the range. With min == max both
    // answer min.
    virtual float toInternal(float external) const;
    virtual float toExternal(float internal) const;
    // The value the knob's angle shows.
    float getInternalValue() const { return value_; }

    bool isTypeOf(const char* type) const override;
    CView* newCopy() const override;

protected:
    void computeMapping();
    float clampToRange(float val) const;
    // The default as one complete edit: begin, value, end.
    void resetToDefault();

    CPoint lastPoint_;
    CPoint firstPoint_;
    float logBase_;
    float invLogBase_ = 0.0f;
    float scale_ = 0.0f;
    float invScale_ = 0.0f;
    float baseToMin_ = 0.0f;
    bool logDragging_ = false;
};
