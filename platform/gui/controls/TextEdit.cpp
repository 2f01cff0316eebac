#include "platform/gui/controls/TextEdit.h"

#include "platform/gui/DrawContext.h"
#include "platform/gui/Frame.h"
#include "platform/gui/KeyCodes.h"

#include <cstring>

namespace {

bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::string encodeUtf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x110000) {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// The character a key types, or 0.
char32_t typedCharacter(const VstKeyCode& key) {
    using namespace gui::vkey;
    switch (key.virt) {
    case 0:
        return key.character >= 32 && key.character != 127 ? static_cast<char32_t>(key.character)
                                                           : 0;
    case kSpace:
        return U' ';
    case kDecimal:
        return U'.';
    case kAdd:
        return U'+';
    case kSubtract:
        return U'-';
    case kMultiply:
        return U'*';
    case kDivide:
        return U'/';
    default:
        if (key.virt >= kNumpad0 && key.virt <= kNumpad0 + 9)
            return static_cast<char32_t>(U'0' + (key.virt - kNumpad0));
        return 0;
    }
}

} // namespace

CTextEdit::CTextEdit(const CRect& size, CControlListener* listener, long tag, const char* text,
                     CBitmap* background, long style)
    : CParamDisplay(size, background, style) {
    listener_ = listener;
    tag_ = tag;
    wantsFocus_ = true;
    setText(text);
}

CTextEdit::~CTextEdit() {
    typing_ = false;
}

void CTextEdit::setText(const char* text) {
    std::string value = text ? text : "";
    if (value.size() > kMaxText) {
        std::size_t end = kMaxText;
        while (end > 0 && isContinuation(value[end]))
            --end;
        value.resize(end);
    }
    if (value != text_) {
        text_ = std::move(value);
        setDirty(true);
    }
}

void CTextEdit::getText(char* text) const {
    if (text)
        std::memcpy(text, text_.c_str(), text_.size() + 1);
}

void CTextEdit::draw(CDrawContext* context) {
    drawText(context, text_.c_str());
}

void CTextEdit::drawText(CDrawContext* context, const char* text, CBitmap* newBack) {
    if (!typing_) {
        CParamDisplay::drawText(context, text, newBack);
        return;
    }
    CParamDisplay::drawText(context, typed_.c_str(), newBack);
    if (style_ & kNoDrawStyle)
        return;
    // The field is in entry: a faint frame and a caret after the character before it.
    context->setFont(font_);
    CRect area = size_;
    area.inset(2, 0);
    const CCoord full = context->getStringWidth(typed_.c_str());
    const CCoord before = context->getStringWidth(typed_.substr(0, caret_).c_str());
    CCoord x = area.left + before;
    if (horiAlign_ == kCenterText)
        x = area.left + (area.width() - full) / 2 + before;
    else if (horiAlign_ == kRightText)
        x = area.right - full + before;
    CColor caret = fontColor_;
    context->setLineWidth(1);
    context->setFrameColor(caret);
    const CCoord mid = size_.top + size_.height() / 2;
    const CCoord half = font_->size / 2 + 1;
    context->drawLine({x, mid - half}, {x, mid + half});
    caret.alpha = static_cast<uint8_t>(caret.alpha / 2);
    context->setFrameColor(caret);
    context->drawRect(size_);
}

CMouseEventResult CTextEdit::onMouseDown(CPoint& /*where*/, const long& buttons) {
    if (!(buttons & kLButton))
        return kMouseEventNotHandled;
    if (!typing_) {
        if (CFrame* frame = getFrame())
            frame->setFocusView(this);
        else
            takeFocus();
    }
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

void CTextEdit::takeFocus() {
    typing_ = true;
    cancelled_ = false;
    typed_ = text_;
    caret_ = typed_.size();
    setDirty(true);
}

void CTextEdit::looseFocus() {
    if (!typing_)
        return;
    typing_ = false;
    const bool keep = !cancelled_;
    cancelled_ = false;
    setDirty(true);
    if (keep)
        commit();
}

bool CTextEdit::removed(CView* parent) {
    // Leaving the frame ends entry without storing what was typed.
    typing_ = false;
    return CParamDisplay::removed(parent);
}

long CTextEdit::onKeyDown(VstKeyCode& keyCode) {
    if (!typing_)
        return -1;
    namespace vk = gui::vkey;
    const auto finish = [this](bool cancel) {
        cancelled_ = cancel;
        CFrame* frame = getFrame();
        if (frame && frame->getFocusView() == this)
            frame->setFocusView(nullptr);
        else
            looseFocus();
    };
    switch (keyCode.virt) {
    case vk::kReturn:
    case vk::kEnter:
    case vk::kTab:
        finish(false);
        return 1;
    case vk::kEscape:
        finish(true);
        return 1;
    case vk::kBack:
        if (caret_ > 0) {
            std::size_t start = caret_ - 1;
            while (start > 0 && isContinuation(typed_[start]))
                --start;
            typed_.erase(start, caret_ - start);
            caret_ = start;
            setDirty(true);
        }
        return 1;
    case vk::kDelete:
        if (caret_ < typed_.size()) {
            std::size_t end = caret_ + 1;
            while (end < typed_.size() && isContinuation(typed_[end]))
                ++end;
            typed_.erase(caret_, end - caret_);
            setDirty(true);
        }
        return 1;
    case vk::kLeft:
        while (caret_ > 0 && isContinuation(typed_[--caret_])) {
        }
        setDirty(true);
        return 1;
    case vk::kRight:
        if (caret_ < typed_.size())
            while (++caret_ < typed_.size() && isContinuation(typed_[caret_])) {
            }
        setDirty(true);
        return 1;
    case vk::kHome:
        caret_ = 0;
        setDirty(true);
        return 1;
    case vk::kEnd:
        caret_ = typed_.size();
        setDirty(true);
        return 1;
    default:
        break;
    }
    if (const char32_t c = typedCharacter(keyCode)) {
        insert(c);
        return 1;
    }
    return -1;
}

void CTextEdit::insert(char32_t c) {
    const std::string bytes = encodeUtf8(c);
    if (bytes.empty() || typed_.size() + bytes.size() > kMaxText)
        return;
    typed_.insert(caret_, bytes);
    caret_ += bytes.size();
    setDirty(true);
}

void CTextEdit::commit() {
    char input[kMaxText + 1] = {};
    std::memcpy(input, typed_.c_str(), typed_.size() + 1);
    char output[kTextSize + 1] = {};
    if (textConvert_)
        textConvert_(input, output);
    else if (textConvert2_)
        textConvert2_(input, output, textConvertUserData_);
    else
        std::memcpy(output, input, sizeof input);
    output[kTextSize] = '\0';
    if (text_ == output)
        return;
    setText(output);
    beginEdit();
    notifyValueChanged();
    endEdit();
}

bool CTextEdit::isTypeOf(const char* type) const {
    return (type && std::strcmp(type, "CTextEdit") == 0) || CParamDisplay::isTypeOf(type);
}

CView* CTextEdit::newCopy() const {
    auto* copy = new CTextEdit(*this);
    copy->typing_ = false;
    return copy;
}
