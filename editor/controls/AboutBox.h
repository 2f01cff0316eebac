#pragma once
// The editor's about screen: a click on the box shows its bitmap over the display area (the
// whole editor) as the frame's modal view, and a click on the bitmap (or Escape) hides it again;
// the listener hears of both. Two optional caption lines are drawn over the bitmap while it
// shows.
#include "platform/gui/controls/SplashScreen.h"

class CAboutBox : public CSplashScreen {
public:
    static constexpr std::size_t kCaptionSize = 128; // bytes, terminating zero included
    struct Caption {
        char text[kCaptionSize] = {};
        CRect rect;
        CColor color = kWhiteCColor;
        CHoriTxtAlign align = kCenterText;
        bool visible = false;
    };

    // toDisplay: where the bitmap shows, frame coordinates; offset: where it is read from.
    CAboutBox(const CRect& size, CControlListener* listener, long tag, CBitmap* bitmap,
              const CRect& toDisplay, const CPoint& offset = {});
    ~CAboutBox() override;

    // The box itself shows nothing; the bitmap and the captions are the splash view's.
    void draw(CDrawContext* context) override;
    // While shown every press is the box's; while hidden, a left press inside its mouse area,
    // the right and bottom edges included.
    bool hitTest(const CPoint& where, long buttons = -1) override;
    // Value 0, the box dirty, and the modal view cleared when it is the box's.
    void unSplash() override;

    // which: 0 or 1. The text is cut to whole UTF-8 characters within kCaptionSize bytes. A
    // visible caption is drawn in 10-point Arial into rect (frame coordinates).
    void setCaption(int which, const char* text, const CRect& rect, CColor color,
                    CHoriTxtAlign align = kCenterText, bool visible = true);
    const Caption& getCaption(int which) const;
    bool isShown() const { return value_ != 0.0f; }
    // Draws the visible captions; the splash view calls it after its bitmap.
    void drawCaptions(CDrawContext* context) const;

    bool isTypeOf(const char* type) const override;

private:
    Caption captions_[2];
};
