#include "editor/controls/VstWButton.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

namespace {

// The tool covers the first 100 x 100 pixels of the button.
constexpr CRect kToolArea{0, 0, 100, 100};
constexpr std::size_t kMaxFaceName = 31;

gui::NativeButtonKind nativeKind(int kind) {
    switch (kind) {
    case CVstWButton::kCheckBox:
        return gui::NativeButtonKind::check;
    case CVstWButton::kRadioButton:
        return gui::NativeButtonKind::radio;
    case CVstWButton::kKickButton:
        return gui::NativeButtonKind::kick;
    default:
        return gui::NativeButtonKind::push;
    }
}

} // namespace

CVstWButton::CVstWButton(const CRect& size, CControlListener* listener, CFrame* frame, int tag,
                         const char* caption, int kind, const char* tooltip)
    : CControl(size, listener, tag),
      showState_(kind != kCheckBox && kind != kRadioButton && kind != kKickButton),
      showCheck_(kind == kCheckBox || kind == kRadioButton) {
    if (!frame)
        return;
    button_ = gui::createNativeButton(*frame, size, caption ? caption : "", nativeKind(kind),
                                      static_cast<uint16_t>(tag));
    std::shared_ptr<gui::NativeTooltip> tip = gui::createNativeTooltip();
    const gui::NativeToolInfo tool{gui::toolInfoRecordSize(gui::commonControlsVersion()),
                                   button_.get(), kToolArea, tooltip ? tooltip : ""};
    // A tooltip that refuses the tool is closed again; the button goes without.
    if (tip && tip->addTool(tool))
        tooltip_ = std::move(tip);
}

// The native button stays with the frame's window, which takes it away.
CVstWButton::~CVstWButton() = default;

void CVstWButton::draw(CDrawContext* /*context*/) {
    setDirty(false);
}

bool CVstWButton::isDirty() const {
    return CView::isDirty();
}

// Neither records the parent: the control must not find a frame to send edits to.
bool CVstWButton::attached(CView* /*parent*/) {
    if (button_)
        button_->setVisible(true);
    return true;
}

bool CVstWButton::removed(CView* /*parent*/) {
    if (button_)
        button_->setVisible(false);
    return true;
}

bool CVstWButton::isTypeOf(const char* type) const {
    return (type && std::strcmp(type, "CVstWButton") == 0) || CControl::isTypeOf(type);
}

CView* CVstWButton::newCopy() const {
    return new CVstWButton(*this);
}

void CVstWButton::showValue() {
    if (!button_)
        return;
    // The value as the integer the native button takes, truncated toward zero (a NaN counts as
    // set, as the conversion gives it on the platform's processors).
    const bool on = std::trunc(value_) != 0.0f;
    if (showState_)
        button_->setPushed(on);
    if (showCheck_)
        button_->setChecked(on);
}

long CVstWButton::onCommand(const CCommand& command) {
    if (static_cast<long>(command.id()) != tag_)
        return 1;
    if (command.code() != gui::kButtonClicked)
        return 0;
    value_ = value_ == 0.0f ? 1.0f : 0.0f;
    if (button_)
        button_->dropFocus();
    showValue();
    beginEdit();
    notifyValueChanged();
    endEdit();
    return 0;
}

void CVstWButton::setValue(float x) {
    value_ = x;
    showValue();
    if (button_)
        button_->repaint();
    setDirty(false);
}

void CVstWButton::setFont(const char16_t* face, int height, int width) {
    if (!button_)
        return;
    const std::u16string_view name = face ? std::u16string_view(face) : std::u16string_view();
    button_->setFont(name.substr(0, std::min(name.size(), kMaxFaceName)), height, width);
}

void CVstWButton::setEnabled(bool on) {
    if (button_)
        button_->setEnabled(on);
}
