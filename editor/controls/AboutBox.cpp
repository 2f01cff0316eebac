/*
 * Shows a bitmap with up to two caption lines over it as the frame's modal view, and takes it down
 * on a click or Escape. The box itself paints nothing: it holds the value and the captions, while
 * the splash view it creates draws the bitmap and then calls back for the captions. The two point
 * at each other, so the box's destructor cuts the view's link first. A value other than 0 means
 * shown, and both hit testing and caption drawing go by it.
 */
#include "editor/controls/AboutBox.h"

#include "editor/controls/BoundedText.h"
#include "platform/gui/DrawContext.h"
#include "platform/gui/Frame.h"
#include "platform/gui/KeyCodes.h"

#include <cstring>

namespace {

// The bitmap with the captions over it; Escape hides it like a click.
class AboutBoxView : public CSplashScreenView {
public:
    AboutBoxView(const CRect& size, CAboutBox* owner, CBitmap* bitmap, const CPoint& offset)
        : CSplashScreenView(size, owner, bitmap, offset), box_(owner) {}

    void draw(CDrawContext* context) override {
        CSplashScreenView::draw(context);
        if (box_)
            box_->drawCaptions(context);
    }
    long onKeyDown(VstKeyCode& keyCode) override {
        if (keyCode.virt != gui::vkey::kEscape)
            return -1;
        // With the box gone there is no value to reset, so the view ends its own modal state,
        // provided the frame still shows it.
        if (box_)
            box_->splashViewClicked();
        else if (CFrame* frame = getFrame(); frame && frame->getModalView() == this)
            frame->setModalView(nullptr);
        return 1;
    }
    // The box goes first when it is deleted while its bitmap still shows.
    void detachBox() {
        box_ = nullptr;
        detach();
    }

private:
    CAboutBox* box_;
};

} // namespace

CAboutBox::CAboutBox(const CRect& size, CControlListener* listener, long tag, CBitmap* bitmap,
                     const CRect& toDisplay, const CPoint& offset)
    : CSplashScreen(size, listener, tag, bitmap, toDisplay, offset) {
    // The base made a plain splash view; this one also draws the captions.
    splashView_->detach();
    splashView_->forget();
    // The destructor casts splashView_ to this type without a check, so no other kind of view may
    // be stored there.
    splashView_ = new AboutBoxView(toDisplay, this, bitmap, offset);
}

CAboutBox::~CAboutBox() {
    static_cast<AboutBoxView*>(splashView_)->detachBox();
}

void CAboutBox::draw(CDrawContext* /*context*/) {
    setDirty(false);
}

bool CAboutBox::hitTest(const CPoint& where, long buttons) {
    if (isShown())
        return true;
    const CRect& area = mouseableArea_;
    const bool inside = where.x >= area.left && where.x <= area.right && where.y >= area.top &&
                        where.y <= area.bottom;
    // The default buttons value of -1 has every bit set, so a call without buttons counts as a
    // left press.
    return inside && (buttons & kLButton) != 0;
}

void CAboutBox::unSplash() {
    setDirty(true);
    // Zeroed before the redraw is asked for, so that drawCaptions already takes the box as hidden.
    value_ = 0.0f;
    CFrame* frame = getFrame();
    if (frame && frame->getModalView() == splashView_) {
        splashView_->invalid();
        frame->setModalView(nullptr);
    }
}

void CAboutBox::setCaption(int which, const char* text, const CRect& rect, CColor color,
                           CHoriTxtAlign align, bool visible) {
    if (which < 0 || which > 1)
        return;
    Caption& caption = captions_[which];
    controls::copyUtf8(caption.text, kCaptionSize, text ? text : "");
    caption.rect = rect;
    caption.color = color;
    caption.align = align;
    caption.visible = visible;
    splashView_->invalid();
}

const CAboutBox::Caption& CAboutBox::getCaption(int which) const {
    // An index other than 1 yields the first caption, so the reference is valid even for a bad
    // index.
    return captions_[which == 1 ? 1 : 0];
}

void CAboutBox::drawCaptions(CDrawContext* context) const {
    if (!isShown())
        return;
    context->setFont(kNormalFont, 10);
    for (const Caption& caption : captions_) {
        if (!caption.visible || !caption.text[0])
            continue;
        context->setFontColor(caption.color);
        context->drawString(caption.text, caption.rect, false, caption.align);
    }
}

bool CAboutBox::isTypeOf(const char* type) const {
    return (type && std::strcmp(type, "CAboutBox") == 0) || CSplashScreen::isTypeOf(type);
}
