#include "platform/gui/nativebutton/DrawnTooltip.h"

#include "platform/gui/Utf8.h"
#include "platform/gui/nativebutton/DrawnButton.h"

#include <algorithm>

namespace gui {

namespace {

constexpr std::size_t kTextUnits = 512;

} // namespace

std::string_view fitToolText(std::string_view utf8) {
    std::size_t units = 0;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        std::size_t next = pos;
        const char32_t c = nextCodePoint(utf8, next);
        const std::size_t width = c > 0xFFFF ? 2 : 1;
        if (units + width > kTextUnits - 1)
            break;
        units += width;
        pos = next;
    }
    return utf8.substr(0, pos);
}

DrawnTooltip::~DrawnTooltip() {
    for (DrawnButton* button : buttons_) {
        button->removeTools(this);
        button->forget();
    }
}

bool DrawnTooltip::addTool(const NativeToolInfo& tool) {
    auto* button = dynamic_cast<DrawnButton*>(tool.control);
    if (!button || !toolInfoRecordAccepted(commonControlsVersion(), tool.recordSize))
        return false;
    std::string_view text = fitToolText(tool.text);
    // The text ends at its first zero, as a C string would.
    text = text.substr(0, std::min(text.size(), text.find('\0')));
    button->addTool(this, tool.rect, std::string(text));
    if (std::find(buttons_.begin(), buttons_.end(), button) == buttons_.end()) {
        button->remember();
        buttons_.push_back(button);
    }
    return true;
}

} // namespace gui
