// Native buttons on Windows: "BUTTON" child windows of the frame's window. A frame without a
// window (a headless one) gets the drawn buttons instead, so editors behave the same there.
#include "platform/gui/nativebutton/Win32Button.h"

#include "platform/gui/Frame.h"
#include "platform/gui/nativebutton/DrawnButton.h"

#include <algorithm>
#include <string>

namespace gui {

namespace {

// What the button window carries for us, as window properties: they go with the window.
constexpr wchar_t kProcProperty[] = L"SorvaneButtonProc";
constexpr wchar_t kFontProperty[] = L"SorvaneButtonFont";
constexpr wchar_t kHandleProperty[] = L"SorvaneButtonHandle";

constexpr std::size_t kMaxFaceName = 31;

DWORD styleOf(NativeButtonKind kind) {
    // Check box and radio button never change their mark themselves: their control sets it from
    // its value.
    switch (kind) {
    case NativeButtonKind::check:
        return WS_CHILD | WS_VISIBLE | BS_CHECKBOX;
    case NativeButtonKind::radio:
        return WS_CHILD | WS_VISIBLE | BS_RADIOBUTTON;
    default:
        return WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON;
    }
}

WNDPROC originalProc(HWND hwnd) {
    return reinterpret_cast<WNDPROC>(reinterpret_cast<uintptr_t>(GetPropW(hwnd, kProcProperty)));
}

} // namespace

std::shared_ptr<Win32Button> Win32Button::create(HWND parent, const CRect& rect,
                                                 std::string_view caption, NativeButtonKind kind,
                                                 uint16_t id) {
    const std::string text(caption);
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE));
    HWND hwnd = CreateWindowExA(
        0, "BUTTON", text.c_str(), styleOf(kind), rect.left, rect.top, rect.width(), rect.height(),
        parent, reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), instance, nullptr);
    if (!hwnd)
        return nullptr;
    std::shared_ptr<Win32Button> button(new Win32Button(hwnd, kind));
    // Our procedure in front of the class's: it releases the font and tells the handle when the
    // window goes, whoever destroys it.
    const LONG_PTR previous =
        SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&subclassProc));
    SetPropW(hwnd, kProcProperty, reinterpret_cast<HANDLE>(previous));
    SetPropW(hwnd, kHandleProperty, button.get());
    return button;
}

Win32Button::Win32Button(HWND hwnd, NativeButtonKind kind) : hwnd_(hwnd), kind_(kind) {}

Win32Button::~Win32Button() {
    // The window stays with its parent; it only stops telling us.
    if (hwnd_)
        RemovePropW(hwnd_, kHandleProperty);
}

LRESULT CALLBACK Win32Button::subclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const WNDPROC original = originalProc(hwnd);
    if (!original)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    if (message != WM_NCDESTROY)
        return CallWindowProcA(original, hwnd, message, wParam, lParam);
    // Properties must be gone before the window is. The procedure stays: the tooltip may have
    // put one of its own in front of ours, and no message follows this one.
    if (auto* self = static_cast<Win32Button*>(RemovePropW(hwnd, kHandleProperty)))
        self->hwnd_ = nullptr;
    const auto font = static_cast<HFONT>(RemovePropW(hwnd, kFontProperty));
    RemovePropW(hwnd, kProcProperty);
    const LRESULT result = CallWindowProcA(original, hwnd, message, wParam, lParam);
    if (font)
        DeleteObject(font);
    return result;
}

void Win32Button::setChecked(bool checked) {
    // A push button has no check mark to show.
    if (!hwnd_ || kind_ == NativeButtonKind::push || kind_ == NativeButtonKind::kick)
        return;
    SendMessageW(hwnd_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool Win32Button::isChecked() const {
    return hwnd_ && SendMessageW(hwnd_, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Win32Button::setPushed(bool pushed) {
    if (hwnd_)
        SendMessageW(hwnd_, BM_SETSTATE, pushed ? TRUE : FALSE, 0);
}

bool Win32Button::isPushed() const {
    return hwnd_ && (SendMessageW(hwnd_, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
}

void Win32Button::setEnabled(bool enabled) {
    if (hwnd_)
        EnableWindow(hwnd_, enabled ? TRUE : FALSE);
}

bool Win32Button::isEnabled() const {
    return hwnd_ && IsWindowEnabled(hwnd_);
}

void Win32Button::setVisible(bool visible) {
    if (hwnd_)
        ShowWindow(hwnd_, visible ? SW_SHOW : SW_HIDE);
}

bool Win32Button::isVisible() const {
    // Its own flag: the parent may not be shown yet.
    return hwnd_ && (GetWindowLongPtrW(hwnd_, GWL_STYLE) & WS_VISIBLE) != 0;
}

void Win32Button::setCaption(std::string_view text) {
    if (hwnd_)
        SetWindowTextA(hwnd_, std::string(text).c_str());
}

std::string Win32Button::getCaption() const {
    if (!hwnd_)
        return {};
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(hwnd_)) + 1, '\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextA(hwnd_, text.data(), static_cast<int>(text.size()))));
    return text;
}

void Win32Button::setFont(std::u16string_view face, int height, int width) {
    if (!hwnd_)
        return;
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWidth = width;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    const std::size_t length = std::min(face.size(), kMaxFaceName);
    std::copy_n(face.begin(), length, font.lfFaceName);
    font.lfFaceName[length] = L'\0';
    HFONT created = CreateFontIndirectW(&font);
    if (!created)
        return;
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(created), TRUE);
    // The window holds its font from now on; the one before is no longer drawn with.
    if (auto previous = static_cast<HFONT>(RemovePropW(hwnd_, kFontProperty)))
        DeleteObject(previous);
    SetPropW(hwnd_, kFontProperty, created);
}

void Win32Button::move(const CRect& rect) {
    if (hwnd_)
        MoveWindow(hwnd_, rect.left, rect.top, rect.width(), rect.height(), TRUE);
}

CRect Win32Button::getRect() const {
    if (!hwnd_)
        return {};
    RECT r;
    GetWindowRect(hwnd_, &r);
    // The frame's coordinates are its window's client coordinates.
    MapWindowPoints(HWND_DESKTOP, GetParent(hwnd_), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right, r.bottom};
}

void Win32Button::repaint() {
    if (!hwnd_)
        return;
    InvalidateRect(hwnd_, nullptr, TRUE);
    UpdateWindow(hwnd_);
}

void Win32Button::dropFocus() {
    if (hwnd_ && GetFocus() == hwnd_)
        SetFocus(nullptr);
}

void Win32Button::destroy() {
    // The window's last message clears hwnd_.
    if (hwnd_)
        DestroyWindow(hwnd_);
    hwnd_ = nullptr;
}

std::shared_ptr<NativeButton> createNativeButton(CFrame& frame, const CRect& rect,
                                                 std::string_view caption, NativeButtonKind kind,
                                                 uint16_t id) {
    IPlatformWindow* window = frame.getPlatformWindow();
    auto parent = static_cast<HWND>(window ? window->nativeHandle() : nullptr);
    if (!parent)
        return createDrawnButton(frame, rect, caption, kind, id);
    return Win32Button::create(parent, rect, caption, kind, id);
}

} // namespace gui
