#pragma once
// The base of everything a frame shows: a rectangle in its parent's coordinates that draws itself
// and may answer the mouse, the wheel, the keyboard and native command notices.
//
// Coordinates: a view's size is in its parent container's coordinates (for a direct child of the
// frame, frame coordinates), and the mouse positions it receives are in that same space.
// Ownership: a container adopts the reference of a view added to it and drops it on removal with
// forget, so `container->addView(new CKnob(...))` needs nothing more.
#include "platform/gui/Bitmap.h"
#include "platform/gui/Command.h"
#include "platform/gui/GuiTypes.h"
#include "platform/vst/VstAbi.h"

#include <cstdint>
#include <map>
#include <vector>

class CDrawContext;
class CFrame;

using CViewAttributeID = uint32_t;

constexpr CViewAttributeID makeViewAttributeID(char a, char b, char c, char d) {
    return (static_cast<CViewAttributeID>(static_cast<unsigned char>(a)) << 24) |
           (static_cast<CViewAttributeID>(static_cast<unsigned char>(b)) << 16) |
           (static_cast<CViewAttributeID>(static_cast<unsigned char>(c)) << 8) |
           static_cast<CViewAttributeID>(static_cast<unsigned char>(d));
}

// UTF-8 tooltip text including its terminating zero.
inline constexpr CViewAttributeID kCViewTooltipAttribute = makeViewAttributeID('c', 'v', 't', 't');

class CView : public CReferenceCounter {
public:
    explicit CView(const CRect& size);
    // A detached copy: same size, flags and attributes, no parent.
    CView(const CView& other);
    CView& operator=(const CView&) = delete;
    ~CView() override;

    // Draws the whole view into the context (already clipped by the caller) and clears the
    // dirty mark.
    virtual void draw(CDrawContext* context);
    // Draws the part of the view inside updateRect (parent coordinates); views other than
    // containers draw whole and rely on the clip.
    virtual void drawRect(CDrawContext* context, const CRect& updateRect);

    // A dirty view is redrawn by the frame's next idle.
    virtual void setDirty(bool val = true);
    virtual bool isDirty() const { return dirty_; }
    void invalid() { setDirty(true); }

    virtual void setMouseEnabled(bool enable) { mouseEnabled_ = enable; }
    bool getMouseEnabled() const { return mouseEnabled_; }
    // A transparent view lets what lies beneath show through (bitmaps are blended, not copied).
    virtual void setTransparency(bool val) { transparent_ = val; }
    bool getTransparency() const { return transparent_; }
    void setWantsFocus(bool val) { wantsFocus_ = val; }
    bool wantsFocus() const { return wantsFocus_; }

    const CRect& getViewSize() const { return size_; }
    CRect& getViewSize(CRect& rect) const { return rect = size_; }
    // Moves the mouseable area along with the view.
    virtual void setViewSize(const CRect& rect, bool invalidate = true);
    const CRect& getMouseableArea() const { return mouseableArea_; }
    CRect& getMouseableArea(CRect& rect) const { return rect = mouseableArea_; }
    virtual void setMouseableArea(const CRect& rect) { mouseableArea_ = rect; }
    CCoord getWidth() const { return size_.width(); }
    CCoord getHeight() const { return size_.height(); }

    // The frame this view is shown in, through its parents; null when not attached to one.
    virtual CFrame* getFrame() const;
    CView* getParentView() const { return parent_; }
    bool isAttached() const { return attached_; }
    // The offset from this view's coordinate space (its parent's) to the frame's.
    CPoint getFrameOffset() const;
    // A rect in this view's coordinate space, in frame coordinates.
    CRect toFrame(CRect rect) const;

    // Whether a press at where (parent coordinates) is for this view: inside the mouseable area.
    virtual bool hitTest(const CPoint& where, long buttons = -1);
    virtual CMouseEventResult onMouseDown(CPoint& where, const long& buttons);
    virtual CMouseEventResult onMouseUp(CPoint& where, const long& buttons);
    virtual CMouseEventResult onMouseMoved(CPoint& where, const long& buttons);
    // distance: notches, positive away from the user. Answers whether the view took it.
    virtual bool onWheel(const CPoint& where, float distance, const long& buttons);
    // Answer 1 when the key was used, -1 when not.
    virtual long onKeyDown(VstKeyCode& keyCode);
    virtual long onKeyUp(VstKeyCode& keyCode);
    // Answer 0 when the command was for this view, 1 to let the frame offer it to the next one.
    virtual long onCommand(const CCommand& command);

    // Called by the container that adds or removes the view; the base records the parent.
    virtual bool attached(CView* parent);
    virtual bool removed(CView* parent);
    virtual void takeFocus() {}
    virtual void looseFocus() {}

    // Attributes: opaque byte blocks by identifier, copied in and out.
    bool setAttribute(CViewAttributeID id, long size, const void* data);
    bool getAttributeSize(CViewAttributeID id, long& size) const;
    // Copies the attribute into data when inSize is large enough; outSize is its size.
    bool getAttribute(CViewAttributeID id, long inSize, void* data, long& outSize) const;
    bool removeAttribute(CViewAttributeID id);
    // The attribute's bytes, or null.
    const std::vector<unsigned char>* findAttribute(CViewAttributeID id) const;

    // Exact comparison with the class name and those of its bases.
    virtual bool isTypeOf(const char* type) const;
    // A detached copy of the view, or null for a view that cannot be copied.
    virtual CView* newCopy() const;

protected:
    CRect size_;
    CRect mouseableArea_;
    // Set only for containers constructed with a frame; other views find theirs through parent_.
    CFrame* frame_ = nullptr;
    CView* parent_ = nullptr;
    bool dirty_ = true;
    bool mouseEnabled_ = true;
    bool transparent_ = false;
    bool wantsFocus_ = false;
    bool attached_ = false;

private:
    std::map<CViewAttributeID, std::vector<unsigned char>> attributes_;
};
