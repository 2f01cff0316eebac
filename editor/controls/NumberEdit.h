#pragma once
// A text field for one number. Towards the editor it is a normalised control: its value is set
// and read as a fraction of [min, max]. Inside it keeps the real value within [min, max], shows it
// through a value-to-text converter and reads what the user typed back, with '.' or ',' as the
// decimal point whatever the process locale, ignoring a unit after the number.
//
// Typing goes through the frame's focus view: a left click starts entry, Enter, Tab or a press
// elsewhere commits, Escape cancels. Up and Down (and the wheel) step the value by the coarse
// step, Shift by the fine one, each step one edit. Text that holds no number leaves the value as
// it was.
#include "platform/gui/controls/TextEdit.h"

#include <optional>
#include <string_view>

class CNumberEdit : public CTextEdit {
public:
    using ValueConvert = void (*)(float value, char* text, void* userData);

    CNumberEdit(const CRect& size, CControlListener* listener, long tag, const char* text = nullptr,
                CBitmap* background = nullptr, long style = 0);

    // The value formed by the converter (else "%2.2f"), or the text being typed.
    void draw(CDrawContext* context) override;

    // Normalised: value = min + x * (max - min), clamped; the text is formed from it.
    void setValue(float x) override;
    // (value - min) / (max - min); 0 when min == max.
    float getValue() const override;
    // The text is stored as given; when it holds a number, that becomes the value, clamped.
    void setText(const char* text) override;

    // Converters that form the stored text from the real value; the first one wins. They write
    // into CParamDisplay::kTextSize bytes. The display's own converter is left untouched.
    void setStringConvert(StringConvert convert) override;
    virtual void setValueConvert(ValueConvert convert, void* userData);
    // Plain units.
    virtual float getRealValue() const { return value_; }
    virtual void setRealValue(float v);
    // Fractions of the range per step.
    virtual void setSteps(float step, float fineStep);
    float getStep() const { return coarseStep_; }
    float getFineStep() const { return fineStep_; }
    // Into [min, max]; NaN becomes min.
    virtual void clampValue(float& v) const;

    long onKeyDown(VstKeyCode& keyCode) override;
    bool onWheel(const CPoint& where, float distance, const long& buttons) override;
    void takeFocus() override;
    void looseFocus() override;

    // The leading number of text: blanks skipped, an optional sign, ',' read as '.', the rest
    // ignored. Empty for no number, NaN, infinities and numbers out of float range.
    static std::optional<float> parseNumber(std::string_view text);

    bool isTypeOf(const char* type) const override;
    CView* newCopy() const override;

protected:
    // The converter's text for value into text (kTextSize bytes); with fallback, "%2.2f" when
    // there is no converter, else "".
    void formText(float value, char* text, bool fallback) const;
    // The real value typed so far, clamped, or the value when the text holds no number.
    float typedValue() const;
    // Sets v as one edit when it differs from the value; while typing the typed text follows.
    void editTo(float v);
    void stepBy(float fraction);

    StringConvert numberConvert_ = nullptr;
    ValueConvert valueConvert_ = nullptr;
    void* valueConvertUser_ = nullptr;
    float coarseStep_ = 0.01f;
    float fineStep_ = 0.0015f;
};
