#pragma once
// The native button where the platform has no button windows of its own: a view in the frame,
// always placed above the views that were there when it was shown, that paints itself in the
// system's classic look and tracks the pointer itself. Like a native BUTTON it keeps its check
// mark and pushed state only as it is told (it never checks itself), and a press released over
// it reaches the frame as a clicked command, which the frame offers to its direct children.
#include "platform/gui/NativeButton.h"
#include "platform/gui/View.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace gui {

class DrawnButton : public CView, public NativeButton {
public:
    DrawnButton(const CRect& rect, std::string_view caption, NativeButtonKind kind, uint16_t id);
    ~DrawnButton() override;

    // NativeButton
    void setChecked(bool checked) override;
    bool isChecked() const override { return checked_; }
    void setPushed(bool pushed) override;
    bool isPushed() const override { return pushed_ || held_; }
    void setEnabled(bool enabled) override;
    bool isEnabled() const override { return enabled_; }
    void setVisible(bool visible) override;
    bool isVisible() const override { return visible_; }
    void setCaption(std::string_view text) override;
    std::string getCaption() const override { return caption_; }
    void setFont(std::u16string_view face, int height, int width) override;
    void move(const CRect& rect) override;
    CRect getRect() const override { return getViewSize(); }
    void repaint() override;
    void dropFocus() override;
    void destroy() override;
    void* nativeHandle() const override;

    NativeButtonKind kind() const { return kind_; }
    uint16_t id() const { return id_; }
    const std::u16string& fontFace() const { return fontFace_; }
    // The em height the caption is drawn with, in pixels.
    int fontSize() const { return fontSize_; }
    // The caption as drawn (UTF-8).
    const std::string& captionText() const { return captionUtf8_; }

    // Tools of the drawn tooltips, by the tooltip that added them. The text shows through the
    // frame's tooltips (kCViewTooltipAttribute), which know views rather than areas, so only the
    // first tool's text counts, wherever the pointer rests on the button.
    struct Tool {
        const void* owner;
        CRect rect;
        std::string text;
    };
    void addTool(const void* owner, const CRect& rect, std::string text);
    void removeTools(const void* owner);
    const std::vector<Tool>& tools() const { return tools_; }

    // CView
    void draw(CDrawContext* context) override;
    bool hitTest(const CPoint& where, long buttons = -1) override;
    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const long& buttons) override;
    bool isTypeOf(const char* type) const override;
    // A window cannot be copied.
    CView* newCopy() const override { return nullptr; }

private:
    void changed();
    void setHeld(bool held);
    void sendClicked();
    void bringToFront();
    void drawPush(CDrawContext& context, bool down) const;
    void drawCheckOrRadio(CDrawContext& context, bool down) const;
    void drawCaption(CDrawContext& context, const CRect& area, bool offset) const;

    NativeButtonKind kind_;
    uint16_t id_;
    std::string caption_;     // as given
    std::string captionUtf8_; // as drawn
    std::u16string fontFace_;
    int fontSize_;
    // Set from whatever thread passes a value on; read when painting.
    std::atomic<bool> checked_{false};
    std::atomic<bool> pushed_{false};
    std::atomic<bool> enabled_{true};
    bool visible_ = true;
    bool tracking_ = false; // a press began on the button and has not been released
    bool held_ = false;     // ... and the pointer is over the button
    std::vector<Tool> tools_;
    // Painting at once is only safe on the thread that owns the frame.
    std::thread::id owner_;
};

// A drawn button added to frame: what a frame without a native window gets on every platform.
std::shared_ptr<NativeButton> createDrawnButton(CFrame& frame, const CRect& rect,
                                                std::string_view caption, NativeButtonKind kind,
                                                uint16_t id);

} // namespace gui
