#include "platform/gui/nativebutton/Win32Tooltip.h"

#include "platform/gui/nativebutton/DrawnButton.h"

#include <commctrl.h>
#include <shlwapi.h>

#include <algorithm>
#include <string>

namespace gui {

namespace {

// The text as UTF-16, at most what the tool's 512-unit buffer holds with its zero.
std::wstring toolText(std::string_view utf8) {
    std::string_view text = fitToolText(utf8);
    text = text.substr(0, std::min(text.size(), text.find('\0')));
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(units > 0 ? units : 0), L'\0');
    if (units > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), size, out.data(), units);
    return out;
}

} // namespace

Win32Tooltip::~Win32Tooltip() {
    if (window_)
        DestroyWindow(window_);
}

bool Win32Tooltip::addTool(const NativeToolInfo& tool) {
    if (dynamic_cast<DrawnButton*>(tool.control)) {
        if (!drawn_)
            drawn_ = std::make_unique<DrawnTooltip>();
        return drawn_->addTool(tool);
    }
    auto button = static_cast<HWND>(tool.control ? tool.control->nativeHandle() : nullptr);
    // A record of a size we cannot fill (0: the library's version is unknown) is refused, as
    // the tooltip window itself would.
    if (!button || tool.recordSize == 0 || tool.recordSize > sizeof(TTTOOLINFOW))
        return false;
    const auto instance =
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(GetParent(button), GWLP_HINSTANCE));
    if (!window_) {
        // A top-level popup: it shows above the host's windows. No parent, so it stays until we
        // destroy it.
        window_ =
            CreateWindowExW(0, TOOLTIPS_CLASSW, L"", WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
        if (!window_)
            return false; // the common controls are not in the process
    }
    std::wstring text = toolText(tool.text);
    TTTOOLINFOW info{};
    info.cbSize = tool.recordSize;
    info.uFlags = TTF_SUBCLASS;
    info.hwnd = button;
    info.uId = 0;
    info.rect = {tool.rect.left, tool.rect.top, tool.rect.right, tool.rect.bottom};
    info.hinst = instance;
    info.lpszText = text.data();
    if (SendMessageW(window_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info))) {
        ++tools_;
        return true;
    }
    if (tools_ == 0) {
        DestroyWindow(window_);
        window_ = nullptr;
    }
    return false;
}

std::unique_ptr<NativeTooltip> createNativeTooltip() {
    return std::make_unique<Win32Tooltip>();
}

CommonControlsVersion platformCommonControlsVersion() {
    using Status = CommonControlsVersion::Status;
    // Only a library already in the process: asking must not load one.
    HMODULE library = GetModuleHandleW(L"comctl32.dll");
    if (!library)
        return {Status::notLoaded, 0, 0};
    const FARPROC proc = GetProcAddress(library, "DllGetVersion");
    if (!proc)
        return {Status::noVersionExport, 0, 0};
    // Through the generic function type, which a function pointer may be cast to and from.
    const auto getVersion = reinterpret_cast<DLLGETVERSIONPROC>(reinterpret_cast<void (*)()>(proc));
    DLLVERSIONINFO info{};
    info.cbSize = 20;
    if (getVersion(&info) != S_OK)
        return {Status::failed, 0, 0};
    return {Status::ok, static_cast<uint32_t>(info.dwMajorVersion),
            static_cast<uint32_t>(info.dwMinorVersion)};
}

} // namespace gui
