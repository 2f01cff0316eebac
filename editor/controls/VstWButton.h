#pragma once
// A native button as a toolkit control: push button, check box, radio button or kick button,
// with a native tooltip of its own. The native control paints itself and takes the clicks; this
// control keeps the value (0 or 1 after a click), tells the listener, and lets the editor show,
// hide, enable and set the button like any other control. Clicks arrive as the frame's command
// forwarding, so only a button that is a direct child of the frame hears them. The control never
// records its frame: the begin and end of its edits reach the listener, never the host.
#include "platform/gui/Control.h"
#include "platform/gui/NativeButton.h"

#include <memory>

class CFrame;

class CVstWButton : public CControl {
public:
    enum Kind { kPushButton = 0, kCheckBox = 1, kRadioButton = 2, kKickButton = 3 };

    // Creates the native button at once, visible in frame's window, with tag as its command id.
    // caption: the platform's narrow text; tooltip: UTF-8, empty for none. Any other kind is a
    // push button. Without a frame there is no native button and the control only keeps values.
    CVstWButton(const CRect& size, CControlListener* listener, CFrame* frame, int tag,
                const char* caption, int kind, const char* tooltip);
    // The copy refers to the same native button.
    CVstWButton(const CVstWButton& other) = default;
    ~CVstWButton() override;

    // The native button paints itself.
    void draw(CDrawContext* context) override;
    // Only the dirty mark counts: a new value is shown by the native button at once.
    bool isDirty() const override;
    bool removed(CView* parent) override;
    bool attached(CView* parent) override;
    bool isTypeOf(const char* type) const override;
    CView* newCopy() const override;
    // A click of this control's button toggles the value and tells the listener.
    long onCommand(const CCommand& command) override;
    // Shows x (truncated toward zero) on the native button and repaints it at once; no listener.
    void setValue(float x) override;

    // face: at most 31 characters are used; height as in a LOGFONT.
    virtual void setFont(const char16_t* face, int height, int width);
    virtual void setEnabled(bool on);

    bool showsState() const { return showState_; }
    bool showsCheck() const { return showCheck_; }
    gui::NativeButton* getNativeButton() const { return button_.get(); }
    bool hasTooltip() const { return tooltip_ != nullptr; }

private:
    void showValue();

    bool showState_;
    bool showCheck_;
    std::shared_ptr<gui::NativeButton> button_;
    // Kept for the control's life: closing the tooltip takes the tool away.
    std::shared_ptr<gui::NativeTooltip> tooltip_;
};
