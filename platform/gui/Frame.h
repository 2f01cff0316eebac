#pragma once
// The top of a view tree: the editor's area in the host's window. The frame owns its views, draws
// them into a surface of its own, and at each idle redraws only what changed and hands just that
// part to its platform window. The window (or a test) feeds input in through the entry points
// below; the frame routes it to the view concerned.
#include "platform/gui/EditorInterface.h"
#include "platform/gui/MouseObserver.h"
#include "platform/gui/Surface.h"
#include "platform/gui/ViewContainer.h"
#include "platform/gui/WindowBackend.h"

#include <memory>
#include <vector>

class CFrame : public CViewContainer {
public:
    // size: the frame's rectangle in the host's window (usually at 0, 0). A null systemWindow
    // gives a headless frame that renders only into its surface.
    CFrame(const CRect& size, void* systemWindow, VSTGUI::VSTGUIEditorInterface* editor);
    CFrame(const CFrame&) = delete;
    ~CFrame() override;

    // Resizes the surface and the window and redraws everything at the next idle.
    bool setSize(CCoord width, CCoord height);
    bool isOpen() const { return window_ != nullptr; }
    void* getSystemWindow() const { return systemWindow_; }
    IPlatformWindow* getPlatformWindow() const { return window_.get(); }
    VSTGUI::VSTGUIEditorInterface* getEditor() const { return editor_; }
    CFrame* getFrame() const override { return const_cast<CFrame*>(this); }
    CPoint getChildOrigin() const override { return {}; }

    // The editor's knob mode; circular without an editor or preference.
    long getKnobMode() const;
    // From a control's beginEdit/endEdit: tell the editor, with the control's tag.
    void beginEdit(long tag);
    void endEdit(long tag);

    // While a modal view is set, only it gets the mouse, the wheel and the keys. Setting one adds
    // it on top (the frame takes a reference of its own); null removes it again. False when
    // another modal view is already set.
    bool setModalView(CView* view);
    CView* getModalView() const { return modal_; }
    // The view that gets the keys; the previous one loses the focus first.
    bool setFocusView(CView* view);
    CView* getFocusView() const { return focus_; }
    // Adopts the observer's reference and drops the previous observer.
    void setMouseObserver(CMouseObserver* observer);
    CMouseObserver* getMouseObserver() const { return observer_; }
    // The last pointer position the frame saw, frame coordinates.
    CPoint getCurrentMouseLocation() const { return mouse_; }

    // Redraws r (frame coordinates) at the next idle.
    void invalidRect(const CRect& r);
    // Redraws the dirty views and invalid rects, then presents just those parts.
    void idle();
    // Redraws and presents everything.
    void draw();
    void draw(CDrawContext* context) override;
    void drawRect(CDrawContext* context, const CRect& updateRect) override;
    void drawBackgroundRect(CDrawContext* context, const CRect& rect) override;

    // What the last idle or draw rendered, in frame coordinates.
    Surface& getSurface() { return surface_; }
    const Surface& getSurface() const { return surface_; }

    bool removeView(CView* view, bool withForget = true) override;
    CView* getViewAt(const CPoint& where, bool deep = false) const override;

    // Input entry points, in frame coordinates. Moves and the release go to the view that took
    // the press until the release.
    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseDown(CPoint&& where, long buttons) {
        return onMouseDown(where, buttons);
    }
    CMouseEventResult onMouseUp(CPoint&& where, long buttons) { return onMouseUp(where, buttons); }
    CMouseEventResult onMouseMoved(CPoint&& where, long buttons) {
        return onMouseMoved(where, buttons);
    }
    void onMouseExited();
    // To the view under the pointer.
    bool onWheel(const CPoint& where, float distance, const long& buttons) override;
    // To the focus view; -1 when nothing used the key.
    long onKeyDown(VstKeyCode& keyCode) override;
    long onKeyUp(VstKeyCode& keyCode) override;
    // Offered to the mouse-enabled direct children in the order they were added, until one
    // answers 0.
    long onCommand(const CCommand& command) override;
    // The window system lost r (frame coordinates): shows it again from the surface.
    void onExpose(const CRect& r);

    // Called by containers before view (at frameRect) leaves the tree.
    void viewWillBeRemoved(CView* view, const CRect& frameRect);

    bool isTypeOf(const char* type) const override;
    CView* newCopy() const override { return nullptr; }

private:
    CRect bounds() const { return {0, 0, surface_.width(), surface_.height()}; }
    void collectDirty(const CViewContainer& container, CPoint origin, const CRect& clip,
                      std::vector<CRect>& out) const;
    void redraw(const CRect& r);

    void* systemWindow_;
    VSTGUI::VSTGUIEditorInterface* editor_;
    Surface surface_;
    std::unique_ptr<IPlatformWindow> window_;
    CView* modal_ = nullptr;
    CView* focus_ = nullptr;
    CMouseObserver* observer_ = nullptr;
    CPoint mouse_;
    std::vector<CRect> invalid_;
    bool inIdle_ = false;
    bool drawnOnce_ = false;
};
