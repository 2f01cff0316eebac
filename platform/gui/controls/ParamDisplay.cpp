#include "platform/gui/controls/ParamDisplay.h"

#include "platform/gui/DrawContext.h"

#include <cstdio>
#include <cstring>

CParamDisplay::CParamDisplay(const CRect& size, CBitmap* background, long style)
    : CControl(size, nullptr, 0, background), style_(style) {
    backOffset_ = {};
}

void CParamDisplay::setStringConvert(StringConvert convert) {
    stringConvert_ = convert;
    setDirty(true);
}

void CParamDisplay::setStringConvert2(StringConvert2 convert, void* userData) {
    stringConvert2_ = convert;
    userData_ = userData;
    setDirty(true);
}

void CParamDisplay::formatValue(float value, char* text) const {
    text[0] = '\0';
    if (stringConvert2_)
        stringConvert2_(value, text, userData_);
    else if (stringConvert_)
        stringConvert_(value, text);
    else
        std::snprintf(text, kTextSize, "%2.2f", static_cast<double>(value));
    text[kTextSize - 1] = '\0';
}

void CParamDisplay::draw(CDrawContext* context) {
    char text[kTextSize + 1] = {};
    formatValue(value_, text);
    drawText(context, text);
}

void CParamDisplay::drawText(CDrawContext* context, const char* text, CBitmap* newBack) {
    setDirty(false);
    if (style_ & kNoDrawStyle)
        return;
    if (CBitmap* back = newBack ? newBack : background_) {
        if (transparent_)
            back->drawTransparent(context, size_, backOffset_);
        else
            back->draw(context, size_, backOffset_);
    } else if (!transparent_ && !textTransparent_) {
        context->setFillColor(backColor_);
        context->fillRect(size_);
    }

    context->setLineWidth(1);
    if (style_ & (k3DIn | k3DOut)) {
        // Light from the top left: a sunken frame is dark there, a raised one light.
        const CColor dark{0, 0, 0, 160};
        const CColor light{255, 255, 255, 110};
        const bool in = (style_ & k3DIn) != 0;
        const CPoint tl(size_.left, size_.top), tr(size_.right - 1, size_.top);
        const CPoint bl(size_.left, size_.bottom - 1), br(size_.right - 1, size_.bottom - 1);
        context->setFrameColor(in ? dark : light);
        context->drawLine(bl, tl);
        context->drawLine(tl, tr);
        context->setFrameColor(in ? light : dark);
        context->drawLine(tr, br);
        context->drawLine(br, bl);
    } else if (style_ & kFramed) {
        context->setFrameColor(frameColor_);
        context->drawRect(size_);
    }

    if ((style_ & kNoTextStyle) || !text || !text[0])
        return;
    context->setFont(font_);
    CRect area = size_;
    area.inset(2, 0);
    if (style_ & kShadowText) {
        context->setFontColor(shadowColor_);
        context->drawString(text, CRect(area).offset(1, 1), false, horiAlign_);
    }
    context->setFontColor(fontColor_);
    context->drawString(text, area, false, horiAlign_);
}

bool CParamDisplay::isTypeOf(const char* type) const {
    return (type && std::strcmp(type, "CParamDisplay") == 0) || CControl::isTypeOf(type);
}

CView* CParamDisplay::newCopy() const {
    return new CParamDisplay(*this);
}
