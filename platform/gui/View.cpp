/*
 * Supplies the default behaviour of a view: geometry, the link to its parent, refusals for input
 * it does not handle, and a store of attributes. A view reaches its frame by walking up the
 * parents, which attached() and removed() set and clear. Changes are shown either by invalidating
 * a frame rectangle or by the dirty mark, which draw() clears.
 */
#include "platform/gui/View.h"

#include "platform/gui/Frame.h"

#include <cstring>

CView::CView(const CRect& size) : size_(size), mouseableArea_(size) {}

// The base is constructed afresh so that the copy does not take over the original's reference
// count. frame_, parent_ and attached_ keep their defaults, and the copy starts dirty.
CView::CView(const CView& other)
    : CReferenceCounter(), size_(other.size_), mouseableArea_(other.mouseableArea_), dirty_(true),
      mouseEnabled_(other.mouseEnabled_), transparent_(other.transparent_),
      wantsFocus_(other.wantsFocus_), attributes_(other.attributes_) {}

CView::~CView() = default;

void CView::draw(CDrawContext* /*context*/) {
    // An override of draw() that does not call this one has to clear the mark itself, or the view
    // stays dirty.
    setDirty(false);
}

void CView::drawRect(CDrawContext* context, const CRect& /*updateRect*/) {
    draw(context);
}

void CView::setDirty(bool val) {
    dirty_ = val;
}

void CView::setViewSize(const CRect& rect, bool invalidate) {
    if (rect == size_)
        return;
    CFrame* frame = getFrame();
    // The old area has to be invalidated before size_ changes, since the dirty mark set below
    // concerns the new place.
    if (invalidate && frame)
        frame->invalidRect(toFrame(size_));
    // Shifts the area without resizing it, and needs the old size_ for the distance: a view going
    // from left 10, top 10 to left 20, top 15 moves it by 10 and 5.
    mouseableArea_.offset(rect.left - size_.left, rect.top - size_.top);
    size_ = rect;
    if (invalidate)
        setDirty(true);
}

CFrame* CView::getFrame() const {
    // The parent comes first; frame_ counts only for a view without one.
    if (parent_)
        return parent_->getFrame();
    return frame_;
}

// Example: a view in a container at (10, 20), itself in a container at (5, 5) of the frame, gets
// (15, 25). A direct child of the frame gets (0, 0).
CPoint CView::getFrameOffset() const {
    CPoint offset;
    // The root (the frame) draws its children in its own coordinates; every container below it
    // shifts its children by its top-left corner.
    for (const CView* p = parent_; p && p->parent_; p = p->parent_)
        offset.offset(p->size_.left, p->size_.top);
    return offset;
}

CRect CView::toFrame(CRect rect) const {
    const CPoint offset = getFrameOffset();
    return rect.offset(offset.x, offset.y);
}

bool CView::hitTest(const CPoint& where, long /*buttons*/) {
    return mouseableArea_.pointInside(where);
}

CMouseEventResult CView::onMouseDown(CPoint& /*where*/, const long& /*buttons*/) {
    return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseUp(CPoint& /*where*/, const long& /*buttons*/) {
    return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseMoved(CPoint& /*where*/, const long& /*buttons*/) {
    return kMouseEventNotImplemented;
}

bool CView::onWheel(const CPoint& /*where*/, float /*distance*/, const long& /*buttons*/) {
    return false;
}

long CView::onKeyDown(VstKeyCode& /*keyCode*/) {
    return -1;
}

long CView::onKeyUp(VstKeyCode& /*keyCode*/) {
    return -1;
}

long CView::onCommand(const CCommand& /*command*/) {
    return 1;
}

bool CView::attached(CView* parent) {
    parent_ = parent;
    attached_ = true;
    return true;
}

bool CView::removed(CView* /*parent*/) {
    parent_ = nullptr;
    attached_ = false;
    return true;
}

bool CView::setAttribute(CViewAttributeID id, long size, const void* data) {
    // Null data is accepted with size 0, which stores an empty attribute; that is still found,
    // unlike one never set.
    if (size < 0 || (size > 0 && !data))
        return false;
    const auto* bytes = static_cast<const unsigned char*>(data);
    attributes_[id].assign(bytes, bytes + size);
    return true;
}

bool CView::getAttributeSize(CViewAttributeID id, long& size) const {
    const auto* found = findAttribute(id);
    if (!found)
        return false;
    size = static_cast<long>(found->size());
    return true;
}

bool CView::getAttribute(CViewAttributeID id, long inSize, void* data, long& outSize) const {
    const auto* found = findAttribute(id);
    // On failure outSize is left untouched. An empty attribute can be read with null data.
    if (!found || inSize < static_cast<long>(found->size()) || (!data && !found->empty()))
        return false;
    if (!found->empty())
        std::memcpy(data, found->data(), found->size());
    outSize = static_cast<long>(found->size());
    return true;
}

bool CView::removeAttribute(CViewAttributeID id) {
    return attributes_.erase(id) > 0;
}

// The pointer leads into the map: setAttribute on the same id changes the bytes behind it, and
// removeAttribute ends its validity.
const std::vector<unsigned char>* CView::findAttribute(CViewAttributeID id) const {
    const auto it = attributes_.find(id);
    return it == attributes_.end() ? nullptr : &it->second;
}

bool CView::isTypeOf(const char* type) const {
    return type && std::strcmp(type, "CView") == 0;
}

CView* CView::newCopy() const {
    // The caller receives the new object's reference. A derived class that does not override this
    // yields a plain CView.
    return new CView(*this);
}
