#pragma once
// A control that shows its value as text: through a converter when one is set, else as "%2.2f".
// It does not react to the mouse.
#include "platform/gui/Control.h"
#include "platform/gui/Font.h"

// Drawing styles of displays and text fields.
enum CParamDisplayStyle : long {
    kShadowText = 1 << 8,   // the text with a one-pixel shadow
    k3DIn = 1 << 9,         // a sunken frame
    k3DOut = 1 << 10,       // a raised frame
    kNoTextStyle = 1 << 11, // background only
    kNoDrawStyle = 1 << 12, // nothing at all
    kFramed = 1 << 13,      // a frame in the frame colour
};

class CParamDisplay : public CControl {
public:
    using StringConvert = void (*)(float value, char* text);
    using StringConvert2 = void (*)(float value, char* text, void* userData);
    // Room a converter may write into, terminating zero included.
    static constexpr int kTextSize = 256;

    explicit CParamDisplay(const CRect& size, CBitmap* background = nullptr, long style = 0);

    void draw(CDrawContext* context) override;
    // Background (bitmap, else the back colour unless transparent), frame and text.
    virtual void drawText(CDrawContext* context, const char* text, CBitmap* newBack = nullptr);
    // The text draw() shows for value.
    void formatValue(float value, char* text) const;

    virtual void setStringConvert(StringConvert convert);
    virtual void setStringConvert2(StringConvert2 convert, void* userData);
    StringConvert getStringConvert() const { return stringConvert_; }
    StringConvert2 getStringConvert2() const { return stringConvert2_; }
    void* getStringConvertUserData() const { return userData_; }

    void setFont(CFontRef font) {
        font_ = font ? font : kSystemFont;
        setDirty(true);
    }
    CFontRef getFont() const { return font_; }
    void setFontColor(CColor color) {
        fontColor_ = color;
        setDirty(true);
    }
    CColor getFontColor() const { return fontColor_; }
    void setBackColor(CColor color) {
        backColor_ = color;
        setDirty(true);
    }
    CColor getBackColor() const { return backColor_; }
    void setFrameColor(CColor color) {
        frameColor_ = color;
        setDirty(true);
    }
    CColor getFrameColor() const { return frameColor_; }
    void setShadowColor(CColor color) {
        shadowColor_ = color;
        setDirty(true);
    }
    CColor getShadowColor() const { return shadowColor_; }
    void setHoriAlign(CHoriTxtAlign align) {
        horiAlign_ = align;
        setDirty(true);
    }
    CHoriTxtAlign getHoriAlign() const { return horiAlign_; }
    void setStyle(long style) {
        style_ = style;
        setDirty(true);
    }
    long getStyle() const { return style_; }
    // Draw the text over what lies beneath instead of over the back colour.
    void setTextTransparency(bool val) {
        textTransparent_ = val;
        setDirty(true);
    }
    bool getTextTransparency() const { return textTransparent_; }

    bool isTypeOf(const char* type) const override;
    CView* newCopy() const override;

protected:
    StringConvert stringConvert_ = nullptr;
    StringConvert2 stringConvert2_ = nullptr;
    void* userData_ = nullptr;
    CFontRef font_ = kNormalFontSmall;
    CColor fontColor_ = kWhiteCColor;
    CColor backColor_ = kBlackCColor;
    CColor frameColor_ = kBlackCColor;
    CColor shadowColor_ = kBlackCColor;
    CHoriTxtAlign horiAlign_ = kCenterText;
    long style_;
    bool textTransparent_ = false;
};
