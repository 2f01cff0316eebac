#pragma once
// A view that holds other views: it owns them, keeps them in z-order (the first added lies
// lowest), draws its background and then its children, and routes the mouse to the topmost child
// under it, keeping the child that took a press until the release.
//
// Children's sizes are in the container's own coordinates, whose origin is the container's
// top-left corner (the frame's origin is its own top-left, so frame and window coordinates
// agree).
#include "platform/gui/View.h"

#include <vector>

class CViewContainer : public CView {
public:
    // frame may be null; a container added to another finds its frame through its parent.
    CViewContainer(const CRect& size, CFrame* frame, CBitmap* background = nullptr);
    // Copies the children too.
    CViewContainer(const CViewContainer& other);
    // Removes and forgets every child.
    ~CViewContainer() override;

    // Adopts the caller's reference; false for null or a view that is already a child.
    virtual bool addView(CView* view);
    virtual bool addView(CView* view, const CRect& mouseableArea, bool mouseEnabled = true);
    // withForget drops the container's reference (deleting the view when it was the last);
    // without it the caller takes the reference back.
    virtual bool removeView(CView* view, bool withForget = true);
    virtual bool removeAll(bool withForget = true);
    bool isChild(const CView* view) const { return isChild(view, false); }
    // deep: also the children of child containers, at any depth.
    bool isChild(const CView* view, bool deep) const;
    long getNbViews() const { return static_cast<long>(children_.size()); }
    CView* getView(long index) const;
    // The topmost child whose size holds where (the container's own coordinates); with deep,
    // the innermost view there. Null when none.
    virtual CView* getViewAt(const CPoint& where, bool deep = false) const;

    // Takes a reference on the new bitmap and drops the one on the old.
    virtual void setBackground(CBitmap* background);
    CBitmap* getBackground() const { return background_; }
    void setBackgroundOffset(const CPoint& offset) { backgroundOffset_ = offset; }
    const CPoint& getBackgroundOffset() const { return backgroundOffset_; }
    // Filled under the bitmap unless the container is transparent.
    void setBackgroundColor(CColor color) { backgroundColor_ = color; }
    CColor getBackgroundColor() const { return backgroundColor_; }

    // Where the children's coordinate space starts, in the container's own (parent) space.
    virtual CPoint getChildOrigin() const { return size_.getTopLeft(); }
    // The container's area in its children's coordinates.
    CRect getChildBounds() const { return {0, 0, size_.width(), size_.height()}; }
    // A rect in the children's coordinates, in frame coordinates.
    CRect childToFrame(CRect rect) const;

    void draw(CDrawContext* context) override;
    void drawRect(CDrawContext* context, const CRect& updateRect) override;
    // rect: the part to paint, in the children's coordinates.
    virtual void drawBackgroundRect(CDrawContext* context, const CRect& rect);

    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const long& buttons) override;
    bool onWheel(const CPoint& where, float distance, const long& buttons) override;
    bool removed(CView* parent) override;

    bool isTypeOf(const char* type) const override;
    CView* newCopy() const override;

protected:
    // Draws the children that overlap rect (the children's coordinates), each clipped to itself.
    void drawChildren(CDrawContext* context, const CRect& rect);
    CPoint toChild(CPoint where) const {
        const CPoint origin = getChildOrigin();
        return where.offset(-origin.x, -origin.y);
    }

    std::vector<CView*> children_;
    CBitmap* background_ = nullptr;
    CPoint backgroundOffset_;
    CColor backgroundColor_ = kBlackCColor;
    CView* mouseDownView_ = nullptr;
};

// Whether view is root or lies anywhere inside it.
bool viewContains(const CView* root, const CView* view);
