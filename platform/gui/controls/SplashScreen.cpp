#include "platform/gui/controls/SplashScreen.h"

#include "platform/gui/Frame.h"

#include <cstring>

CSplashScreenView::CSplashScreenView(const CRect& size, CSplashScreen* owner, CBitmap* bitmap,
                                     const CPoint& offset)
    : CView(size), owner_(owner), bitmap_(bitmap), offset_(offset) {
    if (bitmap_)
        bitmap_->remember();
}

CSplashScreenView::~CSplashScreenView() {
    if (bitmap_)
        bitmap_->forget();
}

void CSplashScreenView::draw(CDrawContext* context) {
    if (bitmap_)
        bitmap_->draw(context, size_, offset_);
    setDirty(false);
}

CMouseEventResult CSplashScreenView::onMouseDown(CPoint& /*where*/, const long& buttons) {
    if (!(buttons & kLButton))
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    if (owner_) {
        owner_->splashViewClicked();
    } else if (CFrame* frame = getFrame(); frame && frame->getModalView() == this) {
        frame->setModalView(nullptr);
    }
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

bool CSplashScreenView::isTypeOf(const char* type) const {
    return (type && std::strcmp(type, "CSplashScreenView") == 0) || CView::isTypeOf(type);
}

CSplashScreen::CSplashScreen(const CRect& size, CControlListener* listener, long tag,
                             CBitmap* background, const CRect& toDisplay, const CPoint& offset)
    : CControl(size, listener, tag, background),
      splashView_(new CSplashScreenView(toDisplay, this, background, offset)),
      toDisplay_(toDisplay) {}

CSplashScreen::~CSplashScreen() {
    splashView_->detach();
    splashView_->forget();
}

void CSplashScreen::draw(CDrawContext* /*context*/) {
    setDirty(false);
}

CMouseEventResult CSplashScreen::onMouseDown(CPoint& /*where*/, const long& buttons) {
    if (!(buttons & kLButton))
        return kMouseEventNotHandled;
    value_ = value_ != 0.0f ? 0.0f : 1.0f;
    if (value_ != 0.0f) {
        CFrame* frame = getFrame();
        if (frame && frame->setModalView(splashView_)) {
            beginEdit();
            notifyValueChanged();
            endEdit();
        } else {
            value_ = 0.0f;
        }
    }
    setDirty(true);
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

void CSplashScreen::unSplash() {
    setDirty(true);
    value_ = 0.0f;
    CFrame* frame = getFrame();
    if (frame && frame->getModalView() == splashView_) {
        splashView_->invalid();
        frame->setModalView(nullptr);
    }
}

void CSplashScreen::splashViewClicked() {
    unSplash();
    beginEdit();
    notifyValueChanged();
    endEdit();
}

bool CSplashScreen::isTypeOf(const char* type) const {
    return (type && std::strcmp(type, "CSplashScreen") == 0) || CControl::isTypeOf(type);
}
