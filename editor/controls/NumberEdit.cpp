/*
 * Holds one real number in value_ and moves it between three forms: the fraction of the range that
 * the editor exchanges, the text that is shown and the text being typed. Incoming text passes
 * through parseNumber and clampValue into value_; outgoing text is formed from value_ by formText.
 * Typing, arrow keys and wheel meet in editTo, which brackets a change as one edit and notifies
 * the listener. During entry typed_ is kept apart from value_ until a step or looseFocus commits
 * it.
 */
#include "editor/controls/NumberEdit.h"

#include "editor/controls/BoundedText.h"
#include "platform/gui/KeyCodes.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

CNumberEdit::CNumberEdit(const CRect& size, CControlListener* listener, long tag, const char* text,
                         CBitmap* background, long style)
    : CTextEdit(size, listener, tag, text, background, style) {
    // The base stored the text while it was still only a text edit.
    if (const auto parsed = parseNumber(text_)) {
        value_ = *parsed;
        clampValue(value_);
    }
}

std::optional<float> CNumberEdit::parseNumber(std::string_view text) {
    std::size_t pos = text.find_first_not_of(" \t\r\n\f\v");
    if (pos == std::string_view::npos)
        return std::nullopt;
    // A copy, so the caller's text stays as it was and the reading stays within bounds.
    char number[kMaxText + 1];
    std::size_t n = 0;
    // With the comma turned into a point, "1,5 dB" gives 1.5 and the unit is left unread, while
    // "1,234.5" stops at its second point and gives 1.234.
    for (; pos < text.size() && n < kMaxText && text[pos] != '\0'; ++pos)
        number[n++] = text[pos] == ',' ? '.' : text[pos];
    const char* first = number;
    const char* last = number + n;
    // from_chars takes a minus but no plus.
    if (first != last && *first == '+') {
        ++first;
        // A second sign is refused here, since from_chars would read "+-5" as -5.
        if (first != last && (*first == '+' || *first == '-'))
            return std::nullopt;
    }
    float value = 0.0f;
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    // from_chars accepts "inf" and "nan" as numbers, so the finite test is what turns them down;
    // "1e99" already comes back as out of range.
    if (error != std::errc() || end == first || !std::isfinite(value))
        return std::nullopt;
    return value;
}

void CNumberEdit::clampValue(float& v) const {
    // The second test is negated because NaN fails both comparisons; written as v < min_ it would
    // let NaN through.
    if (v > max_)
        v = max_;
    else if (!(v >= min_))
        v = min_;
}

void CNumberEdit::formText(float value, char* text, bool fallback) const {
    text[0] = '\0';
    if (numberConvert_) {
        numberConvert_(value, text);
    } else if (valueConvert_) {
        valueConvert_(value, text, valueConvertUser_);
    } else if (fallback) {
        // "%2.2f", with a '.' whatever the locale, so the field reads back what it shows.
        const auto [end, error] =
            std::to_chars(text, text + kTextSize - 1, value, std::chars_format::fixed, 2);
        *(error == std::errc() ? end : text) = '\0';
    }
    controls::terminateUtf8(text, kTextSize);
}

void CNumberEdit::setRealValue(float v) {
    clampValue(v);
    value_ = v;
    char text[kTextSize];
    formText(value_, text, false);
    // The base's: the text is formed from the value, so reading it back would only round.
    CTextEdit::setText(text);
}

void CNumberEdit::setValue(float x) {
    // On a range of 20 to 220, an x of 0.25 gives 70; an x outside 0 to 1 is clamped by
    // setRealValue.
    setRealValue(min_ + x * (max_ - min_));
}

float CNumberEdit::getValue() const {
    if (max_ == min_)
        return 0.0f;
    return (value_ - min_) / (max_ - min_);
}

void CNumberEdit::setText(const char* text) {
    CTextEdit::setText(text);
    if (const auto parsed = parseNumber(text_)) {
        // Set directly, not through setRealValue, which would replace the text just stored: "250
        // Hz" on a range up to 220 keeps its text and gives the value 220.
        value_ = *parsed;
        clampValue(value_);
    }
}

void CNumberEdit::setStringConvert(StringConvert convert) {
    numberConvert_ = convert;
    setDirty(true);
}

void CNumberEdit::setValueConvert(ValueConvert convert, void* userData) {
    valueConvert_ = convert;
    valueConvertUser_ = userData;
    setDirty(true);
}

void CNumberEdit::setSteps(float step, float fineStep) {
    coarseStep_ = step;
    fineStep_ = fineStep;
}

void CNumberEdit::draw(CDrawContext* context) {
    char text[kTextSize];
    formText(value_, text, true);
    drawText(context, text);
}

void CNumberEdit::takeFocus() {
    CTextEdit::takeFocus();
    // Entry starts from what the field shows, also when no converter stored a text.
    char text[kTextSize];
    formText(value_, text, true);
    typed_ = text;
    caret_ = typed_.size();
}

void CNumberEdit::looseFocus() {
    if (!typing_)
        return;
    // Cleared before editTo, so that the commit does not rewrite typed_ and a repeated call
    // returns at the test above.
    typing_ = false;
    const bool keep = !cancelled_;
    cancelled_ = false;
    setDirty(true);
    if (keep)
        editTo(typedValue());
}

float CNumberEdit::typedValue() const {
    const auto parsed = parseNumber(typed_);
    if (!parsed)
        return value_;
    float v = *parsed;
    clampValue(v);
    return v;
}

void CNumberEdit::editTo(float v) {
    clampValue(v);
    // Compared after the clamp, so a step up at max_ opens no edit.
    if (v != value_) {
        beginEdit();
        setRealValue(v);
        notifyValueChanged();
        endEdit();
    }
    // Runs even when the value did not change, so that typed text without a number, or beyond the
    // range, gives way to the value in force.
    if (typing_) {
        char text[kTextSize];
        formText(value_, text, true);
        typed_ = text;
        caret_ = typed_.size();
        setDirty(true);
    }
}

void CNumberEdit::stepBy(float fraction) {
    // Steps start from the pending entry: with 5 stored, "7" typed and a range of 0 to 10, a step
    // of 0.01 leads to 7.1 in a single edit.
    const float from = typing_ ? typedValue() : value_;
    editTo(from + fraction * (max_ - min_));
}

long CNumberEdit::onKeyDown(VstKeyCode& keyCode) {
    if (!typing_)
        return -1;
    if (keyCode.virt == gui::vkey::kUp || keyCode.virt == gui::vkey::kDown) {
        const float step = (keyCode.modifier & MODIFIER_SHIFT) ? fineStep_ : coarseStep_;
        stepBy(keyCode.virt == gui::vkey::kUp ? step : -step);
        return 1;
    }
    return CTextEdit::onKeyDown(keyCode);
}

bool CNumberEdit::onWheel(const CPoint& /*where*/, float distance, const long& buttons) {
    if (!mouseEnabled_)
        return false;
    stepBy(distance * ((buttons & kShift) ? fineStep_ : coarseStep_));
    return true;
}

bool CNumberEdit::isTypeOf(const char* type) const {
    return (type && std::strcmp(type, "CNumberEdit") == 0) || CTextEdit::isTypeOf(type);
}

CView* CNumberEdit::newCopy() const {
    auto* copy = new CNumberEdit(*this);
    // The copy has not taken the focus, so it must not count as being typed into.
    copy->typing_ = false;
    return copy;
}
