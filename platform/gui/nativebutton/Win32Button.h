#pragma once
// The native button on Windows: a "BUTTON" child window of the frame's window. It paints itself
// and sends its clicks to the frame's window as WM_COMMAND, which the frame offers to its direct
// children. The handle only steers the window; the window goes with its parent, and forgets the
// handle when it does.
#include "platform/gui/NativeButton.h"

#include <windows.h>

namespace gui {

class Win32Button : public NativeButton {
public:
    // Null when the window cannot be made.
    static std::shared_ptr<Win32Button> create(HWND parent, const CRect& rect,
                                               std::string_view caption, NativeButtonKind kind,
                                               uint16_t id);
    ~Win32Button() override;
    Win32Button(const Win32Button&) = delete;
    Win32Button& operator=(const Win32Button&) = delete;

    void setChecked(bool checked) override;
    bool isChecked() const override;
    void setPushed(bool pushed) override;
    bool isPushed() const override;
    void setEnabled(bool enabled) override;
    bool isEnabled() const override;
    void setVisible(bool visible) override;
    bool isVisible() const override;
    void setCaption(std::string_view text) override;
    std::string getCaption() const override;
    void setFont(std::u16string_view face, int height, int width) override;
    void move(const CRect& rect) override;
    CRect getRect() const override;
    void repaint() override;
    void dropFocus() override;
    void destroy() override;
    // The button's HWND; null once the window is gone.
    void* nativeHandle() const override { return hwnd_; }

    NativeButtonKind kind() const { return kind_; }

private:
    Win32Button(HWND hwnd, NativeButtonKind kind);
    static LRESULT CALLBACK subclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND hwnd_;
    NativeButtonKind kind_;
};

} // namespace gui
