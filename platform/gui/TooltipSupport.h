#pragma once
// Tooltips for a frame: when the pointer rests on a view with a kCViewTooltipAttribute text for
// the delay (by gui::getTicks, checked at the frame's idle), the text is drawn in a small box
// below the pointer; moving the pointer or pressing a button hides it.
#include "platform/gui/MouseObserver.h"

#include <cstdint>
#include <string>
#include <vector>

class CTooltipSupport : public CMouseObserver {
public:
    // Becomes the frame's mouse observer, replacing the previous one; the frame owns it from
    // then on (without a frame, the caller does).
    explicit CTooltipSupport(CFrame* frame, uint32_t delay = 1000);

    bool isVisible() const { return visible_; }
    // Where the box is (or was last) drawn, frame coordinates.
    const CRect& getTooltipRect() const { return box_; }
    const std::string& getText() const { return text_; }
    uint32_t getDelay() const { return delay_; }

    void onMouseMoved(CFrame* frame, const CPoint& where, long buttons) override;
    void onMouseDown(CFrame* frame, const CPoint& where, long buttons) override;
    void onMouseExited(CFrame* frame) override;
    void onIdle(CFrame* frame) override;
    void drawOverlay(CDrawContext* context, const CRect& updateRect) override;
    void viewRemoved(CFrame* frame, CView* view) override;

private:
    void show(CFrame* frame);
    void hide(CFrame* frame);

    uint32_t delay_;
    CView* view_ = nullptr; // under the pointer
    CPoint where_;
    uint32_t restingSince_ = 0;
    bool suppressed_ = true; // until the pointer moves with no button held
    bool visible_ = false;
    std::string text_;
    std::vector<std::string> lines_;
    CRect box_;
};
