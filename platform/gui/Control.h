#pragma once
// A view with a value: the base of knobs, sliders, buttons, displays and meters. A user gesture
// runs beginEdit, one or more listener valueChanged calls, then endEdit.
#include "platform/gui/View.h"

class CControl;

class CControlListener {
public:
    virtual ~CControlListener() = default;
    virtual void valueChanged(CControl* control) = 0;
    // A click with modifier keys; a non-zero answer means the listener took it and the control
    // ignores the click.
    virtual long controlModifierClicked(CControl* /*control*/, long /*button*/) { return 0; }
    virtual void controlBeginEdit(CControl* /*control*/) {}
    virtual void controlEndEdit(CControl* /*control*/) {}
};

// Style flags the stock controls share.
enum CControlStyle : long {
    kHorizontal = 1 << 0,
    kVertical = 1 << 1,
    kLeft = 1 << 3,
    kRight = 1 << 4,
    kTop = 1 << 5,
    kBottom = 1 << 6,
};

class CControl : public CView {
public:
    // Takes a reference on the background bitmap.
    CControl(const CRect& size, CControlListener* listener = nullptr, long tag = 0,
             CBitmap* background = nullptr);
    CControl(const CControl& other);
    ~CControl() override;

    // Draws the background bitmap (if any) from the back offset.
    void draw(CDrawContext* context) override;

    // Dirty also when the value differs from the value of the last draw.
    bool isDirty() const override;
    // Clearing the mark also takes the value as drawn.
    void setDirty(bool val = true) override;

    virtual void setValue(float val) { value_ = val; }
    virtual float getValue() const { return value_; }
    virtual void setMin(float val) { min_ = val; }
    virtual float getMin() const { return min_; }
    virtual void setMax(float val) { max_ = val; }
    virtual float getMax() const { return max_; }
    virtual void setOldValue(float val) { oldValue_ = val; }
    virtual float getOldValue() const { return oldValue_; }
    virtual void setDefaultValue(float val) { defaultValue_ = val; }
    virtual float getDefaultValue() const { return defaultValue_; }

    virtual void setTag(long val) { tag_ = val; }
    long getTag() const { return tag_; }

    virtual void setBackOffset(const CPoint& offset) { backOffset_ = offset; }
    const CPoint& getBackOffset() const { return backOffset_; }
    // Takes a reference on the new bitmap and drops the one on the old.
    virtual void setBackground(CBitmap* background);
    CBitmap* getBackground() const { return background_; }

    // Clamps the value to [min, max].
    virtual void bounceValue();
    // Control + left click, or a left double click, sets the default value as one complete edit
    // and answers true; any other click answers false.
    virtual bool checkDefaultValue(long button);
    static bool isDefaultValueClick(long button);

    // Value change per wheel notch, as a fraction of the value range.
    virtual void setWheelInc(float val) { wheelInc_ = val; }
    float getWheelInc() const { return wheelInc_; }

    CControlListener* getListener() const { return listener_; }
    void setListener(CControlListener* listener) { listener_ = listener; }

    // The listener's controlBeginEdit, then the frame's beginEdit(tag).
    virtual void beginEdit();
    // The frame's endEdit(tag), then the listener's controlEndEdit.
    virtual void endEdit();
    bool isEditing() const { return editing_ > 0; }

    bool isTypeOf(const char* type) const override;
    CView* newCopy() const override;

protected:
    // valueChanged to the listener, if there is one.
    void notifyValueChanged();
    // The value moved to v and kept within the range; the listener hears of a change only.
    void moveValueTo(float v);
    // One wheel gesture on a continuous control: `distance` notches of the wheel increment of the
    // range (a tenth of it with Shift), as one edit. False while the mouse is off.
    bool stepByWheel(float distance, long buttons);
    // Asks the listener about a click with modifier keys; true when it took the click.
    bool listenerTookModifierClick(long buttons);

    CControlListener* listener_;
    long tag_;
    float value_ = 0.0f;
    float oldValue_ = 1.0f;
    float defaultValue_ = 0.5f;
    float min_ = 0.0f;
    float max_ = 1.0f;
    float wheelInc_ = 0.02f;
    CBitmap* background_ = nullptr;
    CPoint backOffset_;
    int editing_ = 0;
};
