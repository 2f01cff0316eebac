#include "platform/gui/nativebutton/DrawnButton.h"

#include "platform/TextCodec.h"
#include "platform/gui/Command.h"
#include "platform/gui/DrawContext.h"
#include "platform/gui/Frame.h"

#include <algorithm>
#include <cstring>

namespace gui {

namespace {

// A dark theme, as audio tools on this platform draw their controls: the classic bevel roles
// in graphite, light text, the check mark in the panel's amber accent.
constexpr CColor kFace{54, 56, 60, 255};
constexpr CColor kHighlight{104, 106, 112, 255};
constexpr CColor kLight{76, 78, 84, 255};
constexpr CColor kShadow{30, 31, 34, 255};
constexpr CColor kDarkShadow{12, 12, 14, 255};
constexpr CColor kWindow{24, 24, 24, 255};
constexpr CColor kText{216, 216, 216, 255};
constexpr CColor kMark{236, 150, 40, 255};

// Until a font is set, the toolkit's system font.
constexpr int kDefaultFontSize = 12;

// The glyphs of check boxes and radio buttons, and the gap between glyph and caption.
constexpr CCoord kCheckBoxSize = 13;
constexpr CCoord kRadioSize = 12;
constexpr CCoord kCaptionGap = 4;

constexpr const char* kCheckMark[] = {
    "......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#....",
};

// o: outer ring, i: inner ring, w: inside, d: the dot when checked.
constexpr const char* kRadio[] = {
    "....oooo....", "..ooiiiioo..", ".oiiwwwwiio.", ".oiwwwwwwio.", "oiwwwddwwwio", "oiwwddddwwio",
    "oiwwddddwwio", "oiwwwddwwwio", ".oiwwwwwwio.", ".oiiwwwwiio.", "..ooiiiioo..", "....oooo....",
};

// The em height of a LOGFONT height: a cell height (above 0) holds the descent and the internal
// leading too, about a sixth of it.
int emHeight(int height) {
    if (height > 0)
        return std::max(1, (height * 5 + 3) / 6);
    if (height < 0)
        return -height;
    return kDefaultFontSize;
}

std::string toUtf8(std::string_view hostText) {
    const std::string terminated(hostText);
    // Converting never needs more than three bytes for one.
    std::string out(terminated.size() * 3 + 1, '\0');
    platform::hostTextToUtf8(terminated.c_str(), out.data(), out.size());
    out.resize(std::strlen(out.c_str()));
    return out;
}

// A sunken (or raised) two-pixel bevel just inside r.
void bevel(CDrawContext& context, const CRect& r, CColor outerTopLeft, CColor outerBottomRight,
           CColor innerTopLeft, CColor innerBottomRight) {
    const auto frame = [&](const CRect& f, CColor topLeft, CColor bottomRight) {
        if (f.width() < 1 || f.height() < 1)
            return;
        context.setFrameColor(topLeft);
        context.drawLine({f.left, f.bottom - 1}, {f.left, f.top});
        context.drawLine({f.left, f.top}, {f.right - 1, f.top});
        context.setFrameColor(bottomRight);
        context.drawLine({f.left, f.bottom - 1}, {f.right - 1, f.bottom - 1});
        context.drawLine({f.right - 1, f.bottom - 1}, {f.right - 1, f.top});
    };
    frame(r, outerTopLeft, outerBottomRight);
    frame(CRect(r).inset(1, 1), innerTopLeft, innerBottomRight);
}

} // namespace

DrawnButton::DrawnButton(const CRect& rect, std::string_view caption, NativeButtonKind kind,
                         uint16_t id)
    : CView(rect), kind_(kind), id_(id), caption_(caption), captionUtf8_(toUtf8(caption)),
      fontSize_(kDefaultFontSize), owner_(std::this_thread::get_id()) {}

DrawnButton::~DrawnButton() = default;

void DrawnButton::changed() {
    setDirty(true);
}

void DrawnButton::setChecked(bool checked) {
    // A push button has no check mark to show.
    if (kind_ == NativeButtonKind::push || kind_ == NativeButtonKind::kick)
        return;
    if (checked_.exchange(checked) != checked)
        changed();
}

void DrawnButton::setPushed(bool pushed) {
    if (pushed_.exchange(pushed) != pushed)
        changed();
}

void DrawnButton::setEnabled(bool enabled) {
    if (enabled_.exchange(enabled) == enabled)
        return;
    if (!enabled) {
        tracking_ = false;
        held_ = false;
    }
    changed();
}

void DrawnButton::setVisible(bool visible) {
    if (visible)
        bringToFront();
    if (visible_ == visible)
        return;
    visible_ = visible;
    if (!visible) {
        tracking_ = false;
        held_ = false;
    }
    // Also when hiding: the frame then redraws what lies beneath.
    changed();
}

void DrawnButton::bringToFront() {
    // Child windows lie above everything the frame draws itself.
    auto* frame = dynamic_cast<CFrame*>(getParentView());
    if (!frame || frame->getView(frame->getNbViews() - 1) == this)
        return;
    frame->removeView(this, false);
    frame->addView(this);
}

void DrawnButton::setCaption(std::string_view text) {
    caption_ = text;
    captionUtf8_ = toUtf8(text);
    changed();
}

void DrawnButton::setFont(std::u16string_view face, int height, int /*width*/) {
    // One face draws every family here; the name is kept for those who ask.
    fontFace_ = face;
    fontSize_ = emHeight(height);
    changed();
}

void DrawnButton::move(const CRect& rect) {
    setViewSize(rect);
}

void DrawnButton::repaint() {
    setDirty(true);
    CFrame* frame = getFrame();
    if (!frame || !visible_ || std::this_thread::get_id() != owner_)
        return;
    CDrawContext context(frame->getSurface());
    context.setOffset(getFrameOffset());
    context.setClipRect(size_);
    draw(&context);
    if (IPlatformWindow* window = frame->getPlatformWindow())
        window->present(frame->getSurface(), toFrame(size_));
    // The next idle paints the area again, with whatever the frame lays over it.
    setDirty(true);
}

void DrawnButton::dropFocus() {
    if (CFrame* frame = getFrame(); frame && frame->getFocusView() == this)
        frame->setFocusView(nullptr);
}

void DrawnButton::destroy() {
    visible_ = false;
    tracking_ = false;
    held_ = false;
    if (auto* parent = dynamic_cast<CViewContainer*>(getParentView()))
        parent->removeView(this, true);
}

void* DrawnButton::nativeHandle() const {
    return const_cast<void*>(static_cast<const void*>(this));
}

void DrawnButton::addTool(const void* owner, const CRect& rect, std::string text) {
    tools_.push_back({owner, rect, std::move(text)});
    if (tools_.size() == 1)
        setAttribute(kCViewTooltipAttribute, static_cast<long>(tools_.front().text.size() + 1),
                     tools_.front().text.c_str());
}

void DrawnButton::removeTools(const void* owner) {
    std::erase_if(tools_, [owner](const Tool& tool) { return tool.owner == owner; });
    if (tools_.empty())
        removeAttribute(kCViewTooltipAttribute);
    else
        setAttribute(kCViewTooltipAttribute, static_cast<long>(tools_.front().text.size() + 1),
                     tools_.front().text.c_str());
}

bool DrawnButton::hitTest(const CPoint& where, long buttons) {
    return visible_ && CView::hitTest(where, buttons);
}

CMouseEventResult DrawnButton::onMouseDown(CPoint& /*where*/, const long& buttons) {
    // A disabled window leaves the press to what lies beneath.
    if (!visible_ || !enabled_)
        return kMouseEventNotHandled;
    if (!(buttons & kLButton))
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    tracking_ = true;
    setHeld(true);
    return kMouseEventHandled;
}

CMouseEventResult DrawnButton::onMouseMoved(CPoint& where, const long& /*buttons*/) {
    if (tracking_)
        setHeld(size_.pointInside(where));
    return kMouseEventHandled;
}

CMouseEventResult DrawnButton::onMouseUp(CPoint& /*where*/, const long& /*buttons*/) {
    if (!tracking_)
        return kMouseEventHandled;
    tracking_ = false;
    const bool clicked = held_;
    setHeld(false);
    // Released elsewhere, the press is taken back.
    if (clicked)
        sendClicked();
    return kMouseEventHandled;
}

void DrawnButton::setHeld(bool held) {
    if (held_ == held)
        return;
    held_ = held;
    repaint();
}

void DrawnButton::sendClicked() {
    CFrame* frame = getFrame();
    if (!frame)
        return;
    CCommand command;
    command.window = nativeHandle();
    command.message = kCommandMessage;
    command.wParam = CCommand::makeParam(id_, kButtonClicked);
    command.lParam = reinterpret_cast<intptr_t>(nativeHandle());
    // Whoever answers may take the button away.
    remember();
    frame->onCommand(command);
    forget();
}

void DrawnButton::draw(CDrawContext* context) {
    if (context && visible_) {
        const bool down = isPushed();
        if (kind_ == NativeButtonKind::check || kind_ == NativeButtonKind::radio)
            drawCheckOrRadio(*context, down);
        else
            drawPush(*context, down);
    }
    setDirty(false);
}

void DrawnButton::drawPush(CDrawContext& context, bool down) const {
    context.setFillColor(kFace);
    context.fillRect(size_);
    if (down)
        bevel(context, size_, kDarkShadow, kDarkShadow, kShadow, kShadow);
    else
        bevel(context, size_, kHighlight, kDarkShadow, kLight, kShadow);
    drawCaption(context, CRect(size_).inset(3, 3), down);
}

void DrawnButton::drawCheckOrRadio(CDrawContext& context, bool down) const {
    context.setFillColor(kFace);
    context.fillRect(size_);
    const bool radio = kind_ == NativeButtonKind::radio;
    const CCoord glyph = radio ? kRadioSize : kCheckBoxSize;
    const CCoord left = size_.left;
    const CCoord top = size_.top + (size_.height() - glyph) / 2;
    // Held or disabled, the inside takes the face colour.
    const CColor inside = down || !enabled_ ? kFace : kWindow;
    const CColor mark = enabled_ ? kMark : kLight;

    if (radio) {
        const CCoord split = kRadioSize - 1; // the diagonal between the lit and the shaded half
        for (CCoord y = 0; y < kRadioSize; ++y)
            for (CCoord x = 0; x < kRadioSize; ++x) {
                const bool upperLeft = x + y < split;
                CColor c;
                switch (kRadio[y][x]) {
                case 'o':
                    c = upperLeft ? kShadow : kHighlight;
                    break;
                case 'i':
                    c = upperLeft ? kDarkShadow : kLight;
                    break;
                case 'w':
                    c = inside;
                    break;
                case 'd':
                    c = checked_ ? mark : inside;
                    break;
                default:
                    continue;
                }
                context.drawPoint({left + x, top + y}, c);
            }
    } else {
        const CRect box = CRect::fromSize(left, top, kCheckBoxSize, kCheckBoxSize);
        context.setFillColor(inside);
        context.fillRect(CRect(box).inset(2, 2));
        bevel(context, box, kShadow, kHighlight, kDarkShadow, kLight);
        if (checked_)
            for (CCoord y = 0; y < 7; ++y)
                for (CCoord x = 0; x < 7; ++x)
                    if (kCheckMark[y][x] == '#')
                        context.drawPoint({left + 3 + x, top + 3 + y}, mark);
    }
    CRect text = size_;
    text.left += glyph + kCaptionGap;
    drawCaption(context, text, false);
}

void DrawnButton::drawCaption(CDrawContext& context, const CRect& area, bool offset) const {
    if (captionUtf8_.empty() || area.isEmpty())
        return;
    const bool push = kind_ == NativeButtonKind::push || kind_ == NativeButtonKind::kick;
    const CHoriTxtAlign align = push ? kCenterText : kLeftText;
    CRect r = area;
    if (offset)
        r.offset(1, 1);
    context.setFont(kSystemFont, fontSize_);
    if (!enabled_) {
        // Greyed text is embossed: a lit copy one pixel down and right under a shaded one.
        context.setFontColor(kHighlight);
        context.drawString(captionUtf8_.c_str(), CRect(r).offset(1, 1), false, align);
        context.setFontColor(kShadow);
    } else {
        context.setFontColor(kText);
    }
    context.drawString(captionUtf8_.c_str(), r, false, align);
}

bool DrawnButton::isTypeOf(const char* type) const {
    return (type && std::strcmp(type, "DrawnButton") == 0) || CView::isTypeOf(type);
}

std::shared_ptr<NativeButton> createDrawnButton(CFrame& frame, const CRect& rect,
                                                std::string_view caption, NativeButtonKind kind,
                                                uint16_t id) {
    auto* button = new DrawnButton(rect, caption, kind, id);
    // The frame's reference: the control goes with the frame, as a child window goes with its
    // parent. The handle holds one of its own, so it never points at a deleted view.
    frame.addView(button);
    button->remember();
    return std::shared_ptr<NativeButton>(
        button, [](NativeButton* b) { static_cast<DrawnButton*>(b)->forget(); });
}

} // namespace gui
