/*
 * Shows a text box once the pointer has rested long enough on a view that carries a tooltip text.
 * Mouse events record the view, the place and the time, and take down a visible box; the idle call
 * compares the time with the delay and lays the box out. Showing and hiding only mark box_ for
 * redrawing, and the painting itself happens in drawOverlay from the stored lines and rectangle.
 */
#include "platform/gui/TooltipSupport.h"

#include "platform/gui/Clock.h"
#include "platform/gui/DrawContext.h"
#include "platform/gui/Frame.h"

#include <algorithm>

namespace {

constexpr CFontRef kTooltipFont = kNormalFontSmall;
constexpr CColor kTooltipBack{255, 255, 225, 255};
constexpr CColor kTooltipBorder{96, 96, 96, 255};
constexpr CColor kTooltipText{0, 0, 0, 255};
constexpr CCoord kPadding = 4;
constexpr CCoord kBelowPointer = 20;

std::string tooltipText(const CView* view) {
    const auto* bytes = view ? view->findAttribute(kCViewTooltipAttribute) : nullptr;
    if (!bytes)
        return {};
    std::string text(bytes->begin(), bytes->end());
    // The stored bytes include the terminating zero; the text ends at the first one, or at the end
    // of the block when there is none.
    text.erase(std::find(text.begin(), text.end(), '\0'), text.end());
    return text;
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // With <= an empty text still gives one empty line, and "a\n" gives "a" and "". After the last
    // line start becomes size + 1, which ends the loop.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

} // namespace

CTooltipSupport::CTooltipSupport(CFrame* frame, uint32_t delay) : delay_(delay) {
    if (frame)
        frame->setMouseObserver(this);
}

void CTooltipSupport::onMouseMoved(CFrame* frame, const CPoint& where, long buttons) {
    // Every move hides the box and restarts the wait, even within the same view.
    hide(frame);
    where_ = where;
    restingSince_ = gui::getTicks();
    suppressed_ = (buttons & (kLButton | kMButton | kRButton)) != 0;
    view_ = frame ? frame->getViewAt(where, true) : nullptr;
}

void CTooltipSupport::onMouseDown(CFrame* frame, const CPoint& /*where*/, long /*buttons*/) {
    hide(frame);
    // Stays set until a move arrives with no button held, so resting on after a click brings no
    // box.
    suppressed_ = true;
}

void CTooltipSupport::onMouseExited(CFrame* frame) {
    hide(frame);
    view_ = nullptr;
}

void CTooltipSupport::onIdle(CFrame* frame) {
    if (visible_ || suppressed_ || !view_)
        return;
    if (gui::getTicks() - restingSince_ >= delay_)
        show(frame);
}

void CTooltipSupport::show(CFrame* frame) {
    // Read afresh at each attempt. With an empty text visible_ stays false, so later idles try
    // again while the pointer rests.
    text_ = tooltipText(view_);
    if (!frame || text_.empty())
        return;
    lines_ = splitLines(text_);
    CDrawContext measure(frame->getSurface());
    measure.setFont(kTooltipFont);
    CCoord width = 0;
    for (const std::string& line : lines_)
        width = std::max(width, measure.getStringWidth(line.c_str()));
    const CCoord lineHeight = kTooltipFont->size + 3;
    const CCoord w = width + 2 * kPadding;
    // The single kPadding is split into 2 above and 2 below the lines, matching the kPadding / 2
    // in drawOverlay.
    const CCoord h = static_cast<CCoord>(lines_.size()) * lineHeight + kPadding;

    // Below the pointer, kept inside the frame; above it when there is no room below.
    const CRect area = CRect(0, 0, frame->getSurface().width(), frame->getSurface().height());
    CCoord x = std::min(where_.x, area.right - w);
    CCoord y = where_.y + kBelowPointer;
    // Example: pointer at y 190, h 20, frame height 200. The box would end at 230, so it goes to
    // 190 - 20 - 2 = 168.
    if (y + h > area.bottom)
        y = where_.y - h - 2;
    // These come last so that a box larger than the frame keeps its left and top edges in view.
    x = std::max(x, area.left);
    y = std::max(y, area.top);
    box_ = CRect::fromSize(x, y, w, h);
    visible_ = true;
    frame->invalidRect(box_);
}

void CTooltipSupport::hide(CFrame* frame) {
    if (!visible_)
        return;
    visible_ = false;
    if (frame)
        frame->invalidRect(box_);
}

void CTooltipSupport::drawOverlay(CDrawContext* context, const CRect& updateRect) {
    if (!visible_ || !context || !box_.rectOverlap(updateRect))
        return;
    context->setFillColor(kTooltipBack);
    context->setFrameColor(kTooltipBorder);
    context->setLineWidth(1);
    context->drawRect(box_, kDrawFilledAndStroked);
    context->setFont(kTooltipFont);
    context->setFontColor(kTooltipText);
    const CCoord lineHeight = kTooltipFont->size + 3;
    CRect line = CRect::fromSize(box_.left + kPadding, box_.top + kPadding / 2,
                                 box_.width() - 2 * kPadding, lineHeight);
    for (const std::string& text : lines_) {
        context->drawString(text.c_str(), line, false, kLeftText);
        line.offset(0, lineHeight);
    }
}

void CTooltipSupport::viewRemoved(CFrame* frame, CView* view) {
    // view_ is a plain pointer, so it must be cleared when its view leaves, alone or inside a
    // removed container; otherwise the next idle would read its attribute through it.
    if (viewContains(view, view_)) {
        view_ = nullptr;
        hide(frame);
    }
}
