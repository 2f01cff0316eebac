#pragma once
// The platform's own button controls, for editors that want the system's look and behaviour
// instead of bitmaps: push buttons, check boxes and radio buttons that paint themselves, take the
// clicks and report each one to their frame as a command (CCommand), the way a native child
// window does. With them comes the native tooltip such a control carries, whose tool record
// depends on the version of the system's common-controls library.
//
// The backend picks the implementation: real child windows where the platform has them, drawn
// views in the frame otherwise (nativebutton/).
#include "platform/gui/GuiTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class CFrame;

namespace gui {

// What a button sends its frame: the command message, with the button's id in the low word of
// wParam and the notification code in the high word (CCommand::makeParam).
inline constexpr uint32_t kCommandMessage = 0x0111;
inline constexpr uint16_t kButtonClicked = 0;

// A kick button is a push button to the platform: the difference lies in what its owner does.
enum class NativeButtonKind { push, kick, check, radio };

// A handle on one native button. Dropping the handle leaves the control where it is: like any
// child window it lives until destroy() or until its frame goes.
class NativeButton {
public:
    virtual ~NativeButton() = default;

    // The check mark of check boxes and radio buttons; push buttons have none and ignore it.
    virtual void setChecked(bool checked) = 0;
    virtual bool isChecked() const = 0;
    // The pushed (highlighted) look, set from outside or while the pointer holds the button.
    virtual void setPushed(bool pushed) = 0;
    virtual bool isPushed() const = 0;
    // A disabled button is greyed and ignores the mouse.
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() const = 0;
    virtual void setVisible(bool visible) = 0;
    virtual bool isVisible() const = 0;
    // Text in the platform's narrow encoding (the ANSI code page on Windows, UTF-8 elsewhere).
    virtual void setCaption(std::string_view text) = 0;
    virtual std::string getCaption() const = 0;
    // height as in a LOGFONT: above 0 the cell height, below 0 the character height, 0 the
    // default; width 0 keeps the face's proportions.
    virtual void setFont(std::u16string_view face, int height, int width) = 0;
    // Frame coordinates.
    virtual void move(const CRect& rect) = 0;
    virtual CRect getRect() const = 0;
    // Paints the whole control now instead of at the frame's next idle.
    virtual void repaint() = 0;
    // Leaves the button without the keyboard focus.
    virtual void dropFocus() = 0;
    // Takes the control out of its window; the handle stays valid and does nothing from then on.
    virtual void destroy() = 0;
    virtual void* nativeHandle() const = 0;
};

// A visible button in the frame's window at rect (frame coordinates) with that caption, sending
// its clicks with id. The handle is shared by whoever refers to the same control.
std::shared_ptr<NativeButton> createNativeButton(CFrame& frame, const CRect& rect,
                                                 std::string_view caption, NativeButtonKind kind,
                                                 uint16_t id);

// One tool of a tooltip: while the pointer rests within rect (the control's own coordinates,
// origin at its top-left corner) the text shows. recordSize is the size of the tool record the
// caller fills, which the tooltip window checks against the records it knows.
struct NativeToolInfo {
    uint32_t recordSize = 0;
    NativeButton* control = nullptr;
    CRect rect;
    std::string_view text; // UTF-8
};

// A tooltip window of its own; destroying it takes its tools away.
class NativeTooltip {
public:
    virtual ~NativeTooltip() = default;
    // False when the tooltip refuses the tool (an unknown record size, no control).
    virtual bool addTool(const NativeToolInfo& tool) = 0;
};

std::unique_ptr<NativeTooltip> createNativeTooltip();

// The common-controls library's answer to "DllGetVersion", or why there is none.
struct CommonControlsVersion {
    enum class Status {
        ok,
        notLoaded, // the library is not in the process (nothing loads it for the asking)
        noVersionExport,
        failed, // DllGetVersion answered an error
    };
    Status status = Status::ok;
    uint32_t major = 0;
    uint32_t minor = 0;
};

using CommonControlsVersionQuery = CommonControlsVersion (*)();

// The version in force: the test's query when one is set, else the platform's.
CommonControlsVersion commonControlsVersion();
// Replaces the query (null restores the platform's); answers the previous one.
CommonControlsVersionQuery setCommonControlsVersionQuery(CommonControlsVersionQuery query);
// What the platform itself reports (defined by the backend).
CommonControlsVersion platformCommonControlsVersion();

// Tool records: the 64-bit TOOLINFOW with (from 6.0) and without its reserved pointer, and the
// first record without lParam, which every version takes.
inline constexpr uint32_t kToolInfoSizeV6 = 72;
inline constexpr uint32_t kToolInfoSizeV3 = 64;
inline constexpr uint32_t kToolInfoSizeV1 = 56;

// The record size to fill for that library: 72 from major version 6, 64 before. 0 when the
// version is unknown, so the tool is refused and the control goes without a tooltip; that
// includes a library without "DllGetVersion", older than any 64-bit system ships.
uint32_t toolInfoRecordSize(const CommonControlsVersion& version);
// Whether a tooltip window of that library takes a record of that size.
bool toolInfoRecordAccepted(const CommonControlsVersion& version, uint32_t recordSize);

} // namespace gui
