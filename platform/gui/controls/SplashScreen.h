#pragma once
// A control that, when clicked, shows a bitmap over a display area as the frame's modal view
// until the bitmap is clicked. The control itself draws nothing; its value is 1 while the bitmap
// shows. The listener hears of both clicks.
#include "platform/gui/Control.h"

class CSplashScreen;

// The modal view that shows the splash screen's bitmap.
class CSplashScreenView : public CView {
public:
    CSplashScreenView(const CRect& size, CSplashScreen* owner, CBitmap* bitmap,
                      const CPoint& offset);
    ~CSplashScreenView() override;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override;
    void detach() { owner_ = nullptr; }
    CBitmap* getBitmap() const { return bitmap_; }
    bool isTypeOf(const char* type) const override;
    CView* newCopy() const override { return nullptr; }

private:
    CSplashScreen* owner_;
    CBitmap* bitmap_;
    CPoint offset_;
};

class CSplashScreen : public CControl {
public:
    // toDisplay: where the bitmap shows, in frame coordinates; offset: where it is read from.
    CSplashScreen(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
                  const CRect& toDisplay, const CPoint& offset = {});
    ~CSplashScreen() override;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override;
    // Hides the bitmap again: value 0, the modal view cleared.
    virtual void unSplash();
    // The splash view was clicked: unSplash, then the listener, within one edit.
    void splashViewClicked();

    CSplashScreenView* getSplashView() const { return splashView_; }
    const CRect& getDisplayRect() const { return toDisplay_; }

    bool isTypeOf(const char* type) const override;
    CView* newCopy() const override { return nullptr; }

protected:
    CSplashScreenView* splashView_;
    CRect toDisplay_;
};
