#pragma once
// The native tooltip on Windows: a "tooltips_class32" window of the common-controls library whose
// tools are areas of button windows. Tools of drawn buttons (on headless frames) go to a drawn
// tooltip instead.
#include "platform/gui/NativeButton.h"
#include "platform/gui/nativebutton/DrawnTooltip.h"

#include <windows.h>

#include <memory>

namespace gui {

class Win32Tooltip : public NativeTooltip {
public:
    Win32Tooltip() = default;
    Win32Tooltip(const Win32Tooltip&) = delete;
    Win32Tooltip& operator=(const Win32Tooltip&) = delete;
    // Destroys the tooltip window, and with it its tools.
    ~Win32Tooltip() override;

    bool addTool(const NativeToolInfo& tool) override;

    // The tooltip window, made with the first tool; null before or when it could not be made.
    HWND window() const { return window_; }

private:
    HWND window_ = nullptr;
    int tools_ = 0;
    std::unique_ptr<DrawnTooltip> drawn_;
};

} // namespace gui
