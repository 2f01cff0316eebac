#pragma once
// The native tooltip beside the drawn buttons: it checks the tool record as the system's tooltip
// window does and hands each tool's text to its button, which shows it through the frame's
// tooltips.
#include "platform/gui/NativeButton.h"

#include <vector>

namespace gui {

class DrawnButton;

class DrawnTooltip : public NativeTooltip {
public:
    DrawnTooltip() = default;
    DrawnTooltip(const DrawnTooltip&) = delete;
    DrawnTooltip& operator=(const DrawnTooltip&) = delete;
    ~DrawnTooltip() override;

    bool addTool(const NativeToolInfo& tool) override;

private:
    std::vector<DrawnButton*> buttons_; // each remembered while it has our tools
};

// The text that a 512-unit UTF-16 buffer holds with its terminating zero: whole characters only.
std::string_view fitToolText(std::string_view utf8);

} // namespace gui
