// The host's own top-level window on Windows, in which an effect's editor opens as a child.
#include "HostWindow.h"

#include "HostedEffect.h"

#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <string>

namespace {

constexpr wchar_t kClassName[] = L"SorvaneHostWindow";
// WS_CLIPCHILDREN keeps the window's black background from being painted over the editor's child
// window.
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

HINSTANCE instance() {
    return GetModuleHandleW(nullptr);
}

// The outer size for a client area of width by height.
SIZE outerSize(int width, int height) {
    // The client area starts at 0, 0, so the frame and caption push left and top below zero. The
    // outer size is therefore the distance between the edges, not right and bottom alone.
    RECT r{0, 0, width, height};
    AdjustWindowRectEx(&r, kStyle, FALSE, 0);
    return {r.right - r.left, r.bottom - r.top};
}

} // namespace

// windowProc writes to open through a pointer stored in the window, so the Impl has to stay at one
// address for as long as the window exists.
struct HostWindow::Impl {
    HWND window = nullptr;
    bool open = true;
};

namespace {

// The window's user data points at the open flag of its Impl.
LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // lpCreateParams is the last argument of CreateWindowExW, the address of the open flag. The
    // message still goes on to DefWindowProcW, because creation fails unless it is answered with
    // TRUE.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    } else if (message == WM_DESTROY) {
        if (auto* open = reinterpret_cast<bool*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)))
            *open = false;
        return 0;
    }
    // The default answer to WM_CLOSE destroys the window, which sends WM_DESTROY and so clears the
    // open flag above.
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace

HostWindow::HostWindow(const std::string& title, int width, int height)
    : impl_(std::make_unique<Impl>()) {
    // Hosts have the common controls in the process; editors' tooltips rely on them.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);

    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &windowProc;
    wc.hInstance = instance();
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = kClassName;
    // A second window in the same process finds the class registered already, which is no failure.
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        throw HostError("cannot register the host's window class");

    const SIZE outer = outerSize(width > 0 ? width : 1, height > 0 ? height : 1);
    const std::wstring name(title.begin(), title.end());
    // At the screen's corner, so the whole window is on screen for the capture.
    impl_->window = CreateWindowExW(0, kClassName, name.c_str(), kStyle, 0, 0, outer.cx, outer.cy,
                                    nullptr, nullptr, instance(), &impl_->open);
    if (!impl_->window)
        throw HostError("cannot create the host's window (is there a display?)");
    ShowWindow(impl_->window, SW_SHOWNORMAL);
    // Paints the window now instead of waiting for the first round of processEvents.
    UpdateWindow(impl_->window);
}

// DestroyWindow calls windowProc before it returns, and that writes the open flag. The flag is
// still alive then, since members are destroyed after this body.
HostWindow::~HostWindow() {
    if (impl_->open && impl_->window)
        DestroyWindow(impl_->window);
}

void* HostWindow::windowHandle() const {
    return impl_->window;
}

// There is no connection to pass on Windows.
void* HostWindow::displayHandle() const {
    return nullptr;
}

void HostWindow::resize(int width, int height) {
    if (width <= 0 || height <= 0 || !impl_->open)
        return;
    const SIZE outer = outerSize(width, height);
    // SWP_NOMOVE makes the two zeros ignored, so the window stays where the user put it.
    SetWindowPos(impl_->window, nullptr, 0, 0, outer.cx, outer.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool HostWindow::processEvents() {
    MSG message;
    // The null window handle fetches messages for all windows of this thread, the editor's
    // included. The flag is tested each round because a dispatched message may have destroyed the
    // window.
    while (impl_->open && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            impl_->open = false;
            break;
        }
        // Turns key presses into character messages, which text fields in an editor need.
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return impl_->open;
}

std::optional<Surface> HostWindow::capture() {
    if (!impl_->open)
        return std::nullopt;
    RECT client;
    GetClientRect(impl_->window, &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    // A minimized window has an empty client area and gives no picture.
    if (width <= 0 || height <= 0)
        return std::nullopt;
    // The children's pixels too: a DC that does not clip them away.
    HDC source = GetDCEx(impl_->window, nullptr, DCX_CACHE);
    if (!source)
        return std::nullopt;
    HDC memory = CreateCompatibleDC(source);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A positive height would store the bottom row first, and the copy loop below would turn the
    // picture upside down.
    info.bmiHeader.biHeight = -height; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    std::optional<Surface> shot;
    // If a step fails, shot stays empty and control still reaches the cleanup below.
    if (memory && bitmap && bits) {
        HGDIOBJ previous = SelectObject(memory, bitmap);
        if (BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY)) {
            // GDI may batch its drawing, so the blit has to be finished before the bits are read
            // directly.
            GdiFlush();
            shot.emplace(width, height);
            const auto* pixels = static_cast<const uint32_t*>(bits);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    // Rows of 32-bit pixels have no padding: at width 300, pixel (5, 2) is at
                    // index 605. A value of 0x00336699 gives red 0x33, green 0x66 and blue 0x99;
                    // the top byte carries no alpha, so 255 is set instead.
                    const uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
                    shot->setPixel(x, y,
                                   {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                                    static_cast<uint8_t>(p), 255});
                }
        }
        // A bitmap cannot be deleted while it is selected into a DC, so the previous one goes back
        // first.
        SelectObject(memory, previous);
    }
    if (bitmap)
        DeleteObject(bitmap);
    if (memory)
        DeleteDC(memory);
    ReleaseDC(impl_->window, source);
    return shot;
}
