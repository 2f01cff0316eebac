#include "platform/gui/win32/Win32Window.h"

#include "platform/gui/Command.h"
#include "platform/gui/Frame.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

namespace gui::win32 {

namespace {

constexpr wchar_t kClassName[] = L"SorvaneFrameWindow";

// Any address inside this module names it: the class belongs to the module that draws with it,
// a plug-in's DLL or the executable.
HINSTANCE thisModule() {
    static const char anchor = 0;
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&anchor), &module);
    return module;
}

// The class is registered while any of our windows exists, so a module that is unloaded after
// its editors closed leaves no class behind pointing at its code.
std::mutex classMutex;
int classUsers = 0;

} // namespace

// Holds the window class for one window.
class WindowClassUse {
public:
    WindowClassUse() {
        const std::lock_guard lock(classMutex);
        if (classUsers == 0) {
            WNDCLASSEXW wc{};
            wc.cbSize = sizeof wc;
            wc.style = CS_DBLCLKS;
            wc.lpfnWndProc = &Win32Window::windowProc;
            wc.hInstance = thisModule();
            wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
            wc.lpszClassName = kClassName;
            if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
                return;
        }
        ++classUsers;
        registered_ = true;
    }
    ~WindowClassUse() {
        if (!registered_)
            return;
        const std::lock_guard lock(classMutex);
        if (--classUsers == 0)
            UnregisterClassW(kClassName, thisModule());
    }
    WindowClassUse(const WindowClassUse&) = delete;
    WindowClassUse& operator=(const WindowClassUse&) = delete;

    bool registered() const { return registered_; }

private:
    bool registered_ = false;
};

namespace {

int dimension(CCoord size) {
    return size > 0 ? size : 1;
}

CPoint pointOf(LPARAM lParam) {
    // Signed: while the mouse is captured the pointer may be left of or above the window.
    const auto bits = static_cast<uintptr_t>(lParam);
    return {static_cast<int16_t>(bits & 0xFFFF), static_cast<int16_t>((bits >> 16) & 0xFFFF)};
}

Modifiers keyboardModifiers() {
    return {GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_MENU) < 0};
}

// Mouse messages carry Shift and Control themselves; Alt only the keyboard knows.
Modifiers mouseModifiers(WPARAM keys) {
    return {(keys & MK_SHIFT) != 0, (keys & MK_CONTROL) != 0, GetKeyState(VK_MENU) < 0};
}

constexpr WPARAM kAnyButton = MK_LBUTTON | MK_MBUTTON | MK_RBUTTON;

// A window has no alpha of its own: what is transparent shows black.
uint32_t toBgrx(const unsigned char* rgba) {
    const auto over = [a = rgba[3]](unsigned char v) { return (uint32_t{v} * a + 127) / 255; };
    return over(rgba[2]) | (over(rgba[1]) << 8) | (over(rgba[0]) << 16);
}

} // namespace

Win32Window::Win32Window(CFrame& frame)
    : classUse_(std::make_unique<WindowClassUse>()), frame_(frame) {}

std::unique_ptr<Win32Window> Win32Window::create(HWND parent, CFrame& frame, CCoord width,
                                                 CCoord height) {
    if (!parent || !IsWindow(parent))
        return nullptr;
    std::unique_ptr<Win32Window> window(new Win32Window(frame));
    if (!window->classUse_->registered())
        return nullptr;
    // Clipping the children keeps our painting off the native controls inside the frame.
    CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                    0, 0, dimension(width), dimension(height), parent, nullptr, thisModule(),
                    window.get());
    if (!window->hwnd_)
        return nullptr;
    return window;
}

Win32Window::~Win32Window() {
    if (hwnd_) {
        // From here on the window's messages no longer reach this object.
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
    if (memory_) {
        SelectObject(memory_, previousBitmap_);
        DeleteDC(memory_);
    }
    if (bitmap_)
        DeleteObject(bitmap_);
}

void Win32Window::invalidate(const CRect& r) {
    if (!hwnd_ || r.isEmpty())
        return;
    const RECT area{r.left, r.top, r.right, r.bottom};
    InvalidateRect(hwnd_, &area, FALSE);
}

void Win32Window::present(const Surface& /*surface*/, const CRect& dirty) {
    // The paint reads the frame's surface, which is the one presented.
    invalidate(dirty);
    if (hwnd_)
        UpdateWindow(hwnd_);
}

void Win32Window::setSize(CCoord width, CCoord height) {
    if (hwnd_)
        SetWindowPos(hwnd_, nullptr, 0, 0, dimension(width), dimension(height),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool Win32Window::ensureBitmap(CCoord width, CCoord height) {
    if (bitmap_ && width == bitmapWidth_ && height == bitmapHeight_)
        return true;
    if (!memory_) {
        memory_ = CreateCompatibleDC(nullptr);
        if (!memory_)
            return false;
    }
    if (bitmap_) {
        SelectObject(memory_, previousBitmap_);
        DeleteObject(bitmap_);
        bitmap_ = nullptr;
        bits_ = nullptr;
    }
    if (width <= 0 || height <= 0)
        return false;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down, as the surface
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    bitmap_ = CreateDIBSection(memory_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    if (!bitmap_ || !bits_) {
        bitmap_ = nullptr;
        return false;
    }
    previousBitmap_ = SelectObject(memory_, bitmap_);
    bitmapWidth_ = width;
    bitmapHeight_ = height;
    return true;
}

void Win32Window::paint(HDC dc, const RECT& area) {
    const Surface& surface = frame_.getSurface();
    CRect r{area.left, area.top, area.right, area.bottom};
    r.bound(surface.bounds());
    if (!r.isEmpty() && ensureBitmap(surface.width(), surface.height())) {
        auto* out = static_cast<uint32_t*>(bits_);
        for (CCoord y = r.top; y < r.bottom; ++y) {
            const unsigned char* in =
                surface.data() + static_cast<std::size_t>(y) * surface.stride();
            uint32_t* row =
                out + static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmapWidth_);
            for (CCoord x = r.left; x < r.right; ++x)
                row[x] = toBgrx(in + static_cast<std::size_t>(x) * 4);
        }
        GdiFlush();
        BitBlt(dc, r.left, r.top, r.width(), r.height(), memory_, r.left, r.top, SRCCOPY);
    }
    // Past the surface (a window not yet resized with its frame): black, never stale pixels.
    const auto black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    if (area.right > surface.width()) {
        const RECT strip{std::max<LONG>(area.left, surface.width()), area.top, area.right,
                         area.bottom};
        FillRect(dc, &strip, black);
    }
    if (area.bottom > surface.height()) {
        const RECT strip{area.left, std::max<LONG>(area.top, surface.height()), area.right,
                         area.bottom};
        FillRect(dc, &strip, black);
    }
}

LRESULT CALLBACK Win32Window::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Win32Window*>(
            reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // Destroyed under us, with the host's window: we keep no handle to a window that is gone.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    if (self->handle(message, wParam, lParam))
        return self->result_;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

bool Win32Window::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    result_ = 0;
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (HDC dc = BeginPaint(hwnd_, &ps)) {
            paint(dc, ps.rcPaint);
            EndPaint(hwnd_, &ps);
        }
        return true;
    }
    case WM_PRINTCLIENT: {
        RECT client;
        GetClientRect(hwnd_, &client);
        paint(reinterpret_cast<HDC>(wParam), client);
        return true;
    }
    case WM_ERASEBKGND:
        result_ = 1; // every pixel is painted from the surface
        return true;
    case WM_LBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_MBUTTONUP:
    case WM_RBUTTONUP:
        mouseButton(message, wParam, lParam);
        return true;
    case WM_MOUSEMOVE:
        mouseMoved(wParam, lParam);
        return true;
    case WM_MOUSELEAVE:
        trackingLeave_ = false;
        // While a button is held the capture keeps the pointer; the drag goes on outside.
        if (GetCapture() != hwnd_)
            frame_.onMouseExited();
        return true;
    case WM_MOUSEWHEEL:
        // Not taken: DefWindowProc hands it to the parent, which may scroll.
        return wheel(wParam, lParam);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
        return key(message, wParam, lParam);
    case WM_CHAR:
        return character(wParam);
    case WM_GETDLGCODE:
        result_ = DLGC_WANTALLKEYS | DLGC_WANTCHARS;
        return true;
    case WM_COMMAND:
        command(message, wParam, lParam);
        return true;
    default:
        return false;
    }
}

void Win32Window::mouseButton(UINT message, WPARAM wParam, LPARAM lParam) {
    const long flags = buttonFlag(message) | modifierFlags(mouseModifiers(wParam));
    if (isButtonDown(message)) {
        // Moves and the release reach us wherever the pointer goes until the last button is up.
        SetCapture(hwnd_);
        frame_.onMouseDown(pointOf(lParam),
                           flags | (isDoubleClick(message) ? long{kDoubleClick} : 0L));
        // A view that wants the keys (a text field) took the focus: the keyboard must reach us
        // rather than the host. Otherwise the host keeps its shortcuts.
        if (hwnd_ && frame_.getFocusView() && GetFocus() != hwnd_)
            SetFocus(hwnd_);
        return;
    }
    // Released before the frame hears of it: the release may close the editor, and us with it.
    if (!(wParam & kAnyButton) && GetCapture() == hwnd_)
        ReleaseCapture();
    frame_.onMouseUp(pointOf(lParam), flags);
}

void Win32Window::mouseMoved(WPARAM wParam, LPARAM lParam) {
    if (!trackingLeave_) {
        TRACKMOUSEEVENT track{};
        track.cbSize = sizeof track;
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = hwnd_;
        trackingLeave_ = TrackMouseEvent(&track) != FALSE;
    }
    frame_.onMouseMoved(pointOf(lParam), stateFlags(wParam, mouseModifiers(wParam)));
}

bool Win32Window::wheel(WPARAM wParam, LPARAM lParam) {
    // The wheel's position is on the screen.
    const CPoint screen = pointOf(lParam);
    POINT p{screen.x, screen.y};
    ScreenToClient(hwnd_, &p);
    const auto delta = static_cast<int16_t>((static_cast<uintptr_t>(wParam) >> 16) & 0xFFFF);
    const WPARAM keys = wParam & 0xFFFF;
    return frame_.onWheel(CPoint(p.x, p.y), static_cast<float>(delta) / WHEEL_DELTA,
                          stateFlags(keys, mouseModifiers(keys)));
}

bool Win32Window::key(UINT message, WPARAM wParam, LPARAM lParam) {
    const auto vk = static_cast<unsigned>(wParam);
    const bool extended = (static_cast<uintptr_t>(lParam) >> 24) & 1;
    const Modifiers modifiers = keyboardModifiers();
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
        swallowCharacter_ = false;
        const auto down = keyDown(vk, extended, modifiers);
        if (!down)
            return false;
        // One key, one notice: the WM_CHAR that the message loop makes of it is the same key.
        swallowCharacter_ = down->swallowCharacter;
        VstKeyCode code = down->key;
        return frame_.onKeyDown(code) != -1;
    }
    auto up = keyUp(vk, extended, modifiers);
    if (!up)
        return false;
    return frame_.onKeyUp(*up) != -1;
}

bool Win32Window::character(WPARAM wParam) {
    if (swallowCharacter_) {
        swallowCharacter_ = false;
        return true;
    }
    const auto codePoint = characters_.push(static_cast<char16_t>(wParam & 0xFFFF));
    if (!codePoint)
        return true; // half of a pair: the other half follows
    auto code = characterKey(*codePoint, keyboardModifiers());
    if (!code)
        return false;
    return frame_.onKeyDown(*code) != -1;
}

void Win32Window::command(UINT message, WPARAM wParam, LPARAM lParam) {
    CCommand command;
    command.window = reinterpret_cast<void*>(lParam); // the control that sends it
    command.message = message;
    command.wParam = static_cast<uintptr_t>(wParam);
    command.lParam = static_cast<intptr_t>(lParam);
    frame_.onCommand(command);
}

} // namespace gui::win32
