#pragma once
// A text field. A left click gives it the keyboard focus and starts entry with a caret; printable
// keys insert, Backspace and Delete erase, Left, Right, Home and End move the caret, Enter
// commits and Escape cancels. A press elsewhere in the frame commits as well. Committing stores
// the typed text (through the text converter when one is set) and, when the stored text
// changed, tells the listener within one edit.
#include "platform/gui/controls/ParamDisplay.h"

#include <string>

class CTextEdit : public CParamDisplay {
public:
    using TextConvert = void (*)(char* input, char* text);
    using TextConvert2 = void (*)(char* input, char* text, void* userData);
    // Longest text kept, in bytes, without the terminating zero.
    static constexpr std::size_t kMaxText = 255;

    CTextEdit(const CRect& size, CControlListener* listener, long tag, const char* text = nullptr,
              CBitmap* background = nullptr, long style = 0);
    // Ends entry without committing.
    ~CTextEdit() override;

    // Copies at most kMaxText bytes (never splitting a character); null gives "".
    virtual void setText(const char* text);
    // Copies the text into text, which needs room for kMaxText + 1 bytes.
    virtual void getText(char* text) const;
    const char* getText() const { return text_.c_str(); }

    // Converts what was typed into the text stored (output room: kMaxText + 1 bytes).
    virtual void setTextEditConvert(TextConvert convert) { textConvert_ = convert; }
    virtual void setTextEditConvert2(TextConvert2 convert, void* userData) {
        textConvert2_ = convert;
        textConvertUserData_ = userData;
    }

    void draw(CDrawContext* context) override;
    // While typing, the text being typed with its caret takes the place of text.
    void drawText(CDrawContext* context, const char* text, CBitmap* newBack = nullptr) override;

    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override;
    long onKeyDown(VstKeyCode& keyCode) override;
    void takeFocus() override;
    void looseFocus() override;
    bool removed(CView* parent) override;

    bool isEditing() const { return typing_; }
    const std::string& getTypedText() const { return typed_; }
    std::size_t getCaret() const { return caret_; }

    bool isTypeOf(const char* type) const override;
    CView* newCopy() const override;

protected:
    // Stores the typed text and tells the listener when it changed.
    void commit();
    void insert(char32_t c);

    std::string text_;
    TextConvert textConvert_ = nullptr;
    TextConvert2 textConvert2_ = nullptr;
    void* textConvertUserData_ = nullptr;

    bool typing_ = false;
    bool cancelled_ = false;
    std::string typed_;
    std::size_t caret_ = 0; // byte offset into typed_, on a character boundary
};
