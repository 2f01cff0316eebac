// Native buttons on a platform without button windows: drawn views in the frame. A backend with
// real child windows brings its own definitions of these instead.
#include "platform/gui/Frame.h"
#include "platform/gui/NativeButton.h"
#include "platform/gui/nativebutton/DrawnButton.h"
#include "platform/gui/nativebutton/DrawnTooltip.h"

namespace gui {

std::shared_ptr<NativeButton> createNativeButton(CFrame& frame, const CRect& rect,
                                                 std::string_view caption, NativeButtonKind kind,
                                                 uint16_t id) {
    return createDrawnButton(frame, rect, caption, kind, id);
}

std::unique_ptr<NativeTooltip> createNativeTooltip() {
    return std::make_unique<DrawnTooltip>();
}

// What the drawn tooltips take: the records of the current common controls.
CommonControlsVersion platformCommonControlsVersion() {
    return {CommonControlsVersion::Status::ok, 6, 0};
}

} // namespace gui
