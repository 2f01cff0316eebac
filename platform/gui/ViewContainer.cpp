/*
 * Passes painting and mouse input down a tree of views, shifting coordinates by getChildOrigin at
 * each level. Painting walks children_ forwards and input walks it backwards, so the view painted
 * last is the first to be hit. A press that a child answers with kMouseEventHandled is remembered
 * in mouseDownView_, and later moves and the release go there without a new hit test. addView and
 * removeView keep the list, the references and that pointer in step, while the input walks recheck
 * isChild because a child's handler may change the list.
 */
#include "platform/gui/ViewContainer.h"

#include "platform/gui/DrawContext.h"
#include "platform/gui/Frame.h"

#include <algorithm>
#include <cstring>

bool viewContains(const CView* root, const CView* view) {
    if (!root || !view)
        return false;
    if (root == view)
        return true;
    const auto* container = dynamic_cast<const CViewContainer*>(root);
    return container && container->isChild(view, true);
}

CViewContainer::CViewContainer(const CRect& size, CFrame* frame, CBitmap* background)
    : CView(size) {
    frame_ = frame;
    setBackground(background);
}

// background_ starts null here and goes through setBackground, so the copy takes its own reference
// on the shared bitmap. Each child is cloned by its own newCopy, which keeps its real type, and a
// child that returns null is left out. mouseDownView_ is not carried over, since it would point
// into the other container.
CViewContainer::CViewContainer(const CViewContainer& other)
    : CView(other), backgroundOffset_(other.backgroundOffset_),
      backgroundColor_(other.backgroundColor_) {
    frame_ = other.frame_;
    setBackground(other.background_);
    for (const CView* child : other.children_)
        if (CView* copy = child->newCopy())
            addView(copy);
}

CViewContainer::~CViewContainer() {
    removeAll(true);
    if (background_)
        background_->forget();
}

bool CViewContainer::addView(CView* view) {
    // Only direct children are checked for duplicates. On false the reference stays with the
    // caller.
    if (!view || isChild(view))
        return false;
    children_.push_back(view);
    view->attached(this);
    view->setDirty(true);
    return true;
}

bool CViewContainer::addView(CView* view, const CRect& mouseableArea, bool mouseEnabled) {
    if (!addView(view))
        return false;
    view->setMouseableArea(mouseableArea);
    view->setMouseEnabled(mouseEnabled);
    return true;
}

bool CViewContainer::removeView(CView* view, bool withForget) {
    const auto it = std::find(children_.begin(), children_.end(), view);
    if (it == children_.end())
        return false;
    // The order matters: the view leaves the list and the mouse capture first, so code called from
    // here on no longer finds it as a child. The frame is then told its area in frame coordinates,
    // and forget comes last because it may delete the view.
    children_.erase(it);
    if (mouseDownView_ == view)
        mouseDownView_ = nullptr;
    if (CFrame* frame = getFrame())
        frame->viewWillBeRemoved(view, childToFrame(view->getViewSize()));
    view->removed(this);
    if (withForget)
        view->forget();
    return true;
}

bool CViewContainer::removeAll(bool withForget) {
    // Taking the front afresh each time tolerates callbacks that change the list. An override of
    // removeView must still erase the view, or this loop would not end.
    while (!children_.empty())
        removeView(children_.front(), withForget);
    return true;
}

bool CViewContainer::isChild(const CView* view, bool deep) const {
    if (!view)
        return false;
    for (const CView* child : children_) {
        if (child == view)
            return true;
        if (deep)
            if (const auto* container = dynamic_cast<const CViewContainer*>(child))
                if (container->isChild(view, true))
                    return true;
    }
    return false;
}

CView* CViewContainer::getView(long index) const {
    if (index < 0 || index >= getNbViews())
        return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

// Goes by the views' sizes alone, not by hitTest or mouse enabling. With deep, a container at (10,
// 20) asked about (15, 30) searches its children at (5, 10); if none is there, the container
// itself is the answer.
CView* CViewContainer::getViewAt(const CPoint& where, bool deep) const {
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        CView* child = *it;
        if (!child->getViewSize().pointInside(where))
            continue;
        if (deep)
            if (const auto* container = dynamic_cast<const CViewContainer*>(child)) {
                const CPoint origin = container->getChildOrigin();
                CPoint inner = where;
                inner.offset(-origin.x, -origin.y);
                if (CView* found = container->getViewAt(inner, true))
                    return found;
            }
        return child;
    }
    return nullptr;
}

void CViewContainer::setBackground(CBitmap* background) {
    if (exchangeBitmap(background_, background))
        setDirty(true);
}

CRect CViewContainer::childToFrame(CRect rect) const {
    const CPoint origin = getChildOrigin();
    return toFrame(rect.offset(origin.x, origin.y));
}

void CViewContainer::draw(CDrawContext* context) {
    drawRect(context, size_);
}

// updateRect is in the parent's coordinates, like size_. With size_ (10, 20, 110, 70) and an
// update of (0, 0, 50, 40), area is (10, 20, 50, 40) and local is (0, 0, 40, 20). An empty overlap
// returns early and leaves the dirty flag as it was.
void CViewContainer::drawRect(CDrawContext* context, const CRect& updateRect) {
    CRect area = updateRect;
    area.bound(size_);
    if (!context || area.isEmpty())
        return;
    const CPoint savedOffset = context->getOffset();
    const CRect savedClip = context->getClipRect();
    CRect clip = savedClip;
    context->setClipRect(clip.bound(area));

    const CPoint origin = getChildOrigin();
    // Added to the saved offset rather than replacing it, so nested containers accumulate their
    // origins.
    context->setOffset(CPoint(savedOffset).offset(origin.x, origin.y));
    const CRect local = CRect(area).offset(-origin.x, -origin.y);
    drawBackgroundRect(context, local);
    drawChildren(context, local);

    // The offset goes back first, so the clip is restored under the same offset it was read with.
    context->setOffset(savedOffset);
    context->setClipRect(savedClip);
    CView::setDirty(false);
}

void CViewContainer::drawBackgroundRect(CDrawContext* context, const CRect& rect) {
    const CRect bounds = getChildBounds();
    if (!transparent_) {
        context->setFillColor(backgroundColor_);
        context->fillRect(CRect(rect).bound(bounds));
    }
    // Placed against the full bounds, not rect, so a partial update puts the same pixels in the
    // same place; the clip set in drawRect does the limiting.
    if (background_) {
        if (transparent_)
            background_->drawTransparent(context, bounds, backgroundOffset_);
        else
            background_->draw(context, bounds, backgroundOffset_);
    }
}

void CViewContainer::drawChildren(CDrawContext* context, const CRect& rect) {
    const CRect savedClip = context->getClipRect();
    for (CView* child : children_) {
        const CRect& childSize = child->getViewSize();
        if (!childSize.rectOverlap(rect))
            continue;
        // Starts from savedClip for each child, so one child's bounds never narrow the next one's.
        CRect clip = savedClip;
        clip.bound(childSize);
        context->setClipRect(clip.bound(rect));
        child->drawRect(context, rect);
        context->setClipRect(savedClip);
    }
}

CMouseEventResult CViewContainer::onMouseDown(CPoint& where, const long& buttons) {
    const CPoint local = toChild(where);
    // A handler may add or remove views; walk a copy and skip those no longer here.
    const std::vector<CView*> snapshot = children_;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        CView* child = *it;
        // isChild must come first: it only compares pointers, so a view deleted by an earlier
        // handler is not dereferenced.
        if (!isChild(child) || !child->getMouseEnabled() || !child->hitTest(local, buttons))
            continue;
        // A fresh copy for each child, as the handler may alter the point it is given.
        CPoint p = local;
        const CMouseEventResult result = child->onMouseDown(p, buttons);
        if (result == kMouseEventNotHandled || result == kMouseEventNotImplemented)
            continue;
        // Other handled results end the walk without a capture. The second isChild covers a
        // handler that removed its own view.
        if (result == kMouseEventHandled && isChild(child))
            mouseDownView_ = child;
        return result;
    }
    return kMouseEventNotHandled;
}

CMouseEventResult CViewContainer::onMouseUp(CPoint& where, const long& buttons) {
    CView* view = mouseDownView_;
    // Cleared before the call, so the handler may remove views or start another press without this
    // method overwriting the result.
    mouseDownView_ = nullptr;
    if (!view)
        return kMouseEventNotHandled;
    CPoint p = toChild(where);
    return view->onMouseUp(p, buttons);
}

CMouseEventResult CViewContainer::onMouseMoved(CPoint& where, const long& buttons) {
    if (!mouseDownView_)
        return kMouseEventNotHandled;
    CPoint p = toChild(where);
    return mouseDownView_->onMouseMoved(p, buttons);
}

bool CViewContainer::onWheel(const CPoint& where, float distance, const long& buttons) {
    const CPoint local = toChild(where);
    const std::vector<CView*> snapshot = children_;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        CView* child = *it;
        if (!isChild(child) || !child->getMouseEnabled() || !child->hitTest(local, -1))
            continue;
        if (child->onWheel(local, distance, buttons))
            return true;
    }
    return false;
}

bool CViewContainer::removed(CView* parent) {
    // A container taken out in the middle of a press must not go on forwarding moves or the
    // release to its child.
    mouseDownView_ = nullptr;
    return CView::removed(parent);
}

bool CViewContainer::isTypeOf(const char* type) const {
    return (type && std::strcmp(type, "CViewContainer") == 0) || CView::isTypeOf(type);
}

CView* CViewContainer::newCopy() const {
    return new CViewContainer(*this);
}
