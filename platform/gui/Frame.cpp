/*
 * Runs the top of the view tree: it renders the views into its own surface, hands changed areas to
 * the platform window and routes input. Changes gather as dirty flags on views and as rects in
 * invalid_; idle collects both, merges them, redraws each area through drawRect and presents it.
 * Mouse, wheel and key events go to the modal view while one is set, otherwise to the container's
 * routing or the focus view. The focus and modal pointers must not outlast their views, so
 * viewWillBeRemoved clears them whenever a view leaves the tree.
 */
#include "platform/gui/Frame.h"

#include "platform/gui/DrawContext.h"

#include <cstring>

CFrame::CFrame(const CRect& size, void* systemWindow, VSTGUI::VSTGUIEditorInterface* editor)
    : CViewContainer(size, nullptr), systemWindow_(systemWindow), editor_(editor),
      surface_(size.width(), size.height(), kBlackCColor),
      window_(systemWindow ? createPlatformWindow(systemWindow, *this, size.width(), size.height())
                           : createHeadlessWindow(*this, size.width(), size.height())) {
    // No parent container attaches the frame, so it marks itself as attached and as its own frame.
    frame_ = this;
    attached_ = true;
}

CFrame::~CFrame() {
    // Views leave while the frame is still whole: they tell it (and the observer) as they go.
    modal_ = nullptr;
    // Cleared directly rather than through setFocusView, so no looseFocus call goes out during
    // teardown. The observer is released last, so it still hears of each view that leaves.
    focus_ = nullptr;
    removeAll(true);
    setMouseObserver(nullptr);
}

bool CFrame::setSize(CCoord width, CCoord height) {
    if (width < 0 || height < 0)
        return false;
    // An unchanged size succeeds without asking the editor or marking anything dirty.
    if (width == surface_.width() && height == surface_.height())
        return true;
    if (editor_)
        editor_->requestResize(width, height);
    size_.right = size_.left + width;
    size_.bottom = size_.top + height;
    mouseableArea_ = size_;
    surface_.resize(width, height);
    if (window_)
        window_->setSize(width, height);
    setDirty(true);
    return true;
}

long CFrame::getKnobMode() const {
    const long mode = editor_ ? editor_->getKnobMode() : -1;
    return mode < 0 ? long{kCircularMode} : mode;
}

void CFrame::beginEdit(long tag) {
    if (editor_)
        editor_->beginEdit(tag);
}

void CFrame::endEdit(long tag) {
    if (editor_)
        editor_->endEdit(tag);
}

bool CFrame::setModalView(CView* view) {
    if (view && modal_ && view != modal_)
        return false;
    if (view == modal_)
        return true;
    if (modal_) {
        CView* old = modal_;
        // Cleared before the removal, so that removeView and viewWillBeRemoved no longer treat the
        // view as modal.
        modal_ = nullptr;
        removeView(old, true); // the frame's own reference
    }
    if (view) {
        // This reference is the one that removeView(old, true) gives up later; if addView fails it
        // is returned at once.
        view->remember();
        if (!addView(view)) {
            view->forget();
            return false;
        }
        modal_ = view;
        if (focus_ && !viewContains(modal_, focus_))
            setFocusView(nullptr);
    }
    return true;
}

bool CFrame::setFocusView(CView* view) {
    if (view == focus_)
        return true;
    CView* old = focus_;
    // Stored before looseFocus runs, because that call may set the focus again. If A loses it to B
    // and A's looseFocus chooses C, the nested call sets C, and B is skipped below.
    focus_ = view;
    if (old) {
        old->looseFocus();
        old->setDirty(true);
    }
    // looseFocus may have moved the focus on already.
    if (view && focus_ == view) {
        view->takeFocus();
        view->setDirty(true);
    }
    return true;
}

void CFrame::setMouseObserver(CMouseObserver* observer) {
    // Setting the same observer again must not reach forget, which would drop the reference still
    // in use.
    if (observer == observer_)
        return;
    CMouseObserver* old = observer_;
    observer_ = observer;
    if (old)
        old->forget();
}

void CFrame::invalidRect(const CRect& r) {
    CRect area = r;
    area.bound(bounds());
    if (!area.isEmpty())
        invalid_.push_back(area);
}

// Gathers the visible rects of dirty views in frame coordinates; origin is where the container's
// child coordinates start. With a child origin of (10, 20), a dirty child at (5, 5, 15, 15) adds
// (15, 25, 25, 35). A dirty view is added whole, so its children are not searched.
void CFrame::collectDirty(const CViewContainer& container, CPoint origin, const CRect& clip,
                          std::vector<CRect>& out) const {
    for (long i = 0; i < container.getNbViews(); ++i) {
        const CView* view = container.getView(i);
        CRect r = view->getViewSize();
        r.offset(origin.x, origin.y);
        r.bound(clip);
        if (r.isEmpty())
            continue;
        if (view->isDirty()) {
            out.push_back(r);
            continue;
        }
        if (const auto* inner = dynamic_cast<const CViewContainer*>(view)) {
            const CPoint innerOrigin = inner->getChildOrigin();
            collectDirty(*inner, CPoint(origin).offset(innerOrigin.x, innerOrigin.y), r, out);
        }
    }
}

namespace {

// Overlapping rects become one, so no pixel is drawn twice in a pass.
std::vector<CRect> mergeOverlapping(std::vector<CRect> rects) {
    // Each merge starts the search again, since the grown rect may reach one already passed. With
    // x ranges 0-10, 20-30 and 5-25 in the same rows, the first and third give 0-25, which then
    // overlaps 20-30 and ends as 0-30. Every merge shortens the list, so the loop ends.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < rects.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j)
                if (rects[i].rectOverlap(rects[j])) {
                    rects[i].unite(rects[j]);
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
    }
    return rects;
}

} // namespace

void CFrame::redraw(const CRect& r) {
    CDrawContext context(surface_);
    context.setClipRect(r);
    drawRect(&context, r);
}

void CFrame::idle() {
    // Pumping events or calling the observer may lead back here; the nested call does nothing.
    if (inIdle_)
        return;
    inIdle_ = true;
    if (window_)
        window_->pumpEvents();
    if (observer_)
        observer_->onIdle(this);

    std::vector<CRect> dirty;
    // Taken out before drawing, so rects invalidated while views draw wait for the next idle.
    // Events and the observer ran first, so what they invalidated is drawn in this pass.
    dirty.swap(invalid_);
    if (CView::isDirty() || !drawnOnce_)
        dirty.assign(1, bounds());
    else
        collectDirty(*this, {}, bounds(), dirty);
    for (const CRect& r : mergeOverlapping(std::move(dirty))) {
        redraw(r);
        if (window_)
            window_->present(surface_, r);
    }
    drawnOnce_ = true;
    inIdle_ = false;
}

void CFrame::draw() {
    // The full redraw covers these rects. Clearing them first keeps any that are added during the
    // drawing.
    invalid_.clear();
    redraw(bounds());
    drawnOnce_ = true;
    if (window_)
        window_->present(surface_, bounds());
}

void CFrame::draw(CDrawContext* context) {
    drawRect(context, bounds());
}

void CFrame::drawRect(CDrawContext* context, const CRect& updateRect) {
    CRect area = updateRect;
    area.bound(bounds());
    if (!context || area.isEmpty())
        return;
    const CRect savedClip = context->getClipRect();
    CRect clip = savedClip;
    context->setClipRect(clip.bound(area));
    drawBackgroundRect(context, area);
    drawChildren(context, area);
    // Drawn after the children so that it lies on top, and still inside the clip.
    if (observer_)
        observer_->drawOverlay(context, area);
    context->setClipRect(savedClip);
    CView::setDirty(false);
}

void CFrame::drawBackgroundRect(CDrawContext* context, const CRect& rect) {
    // Nothing lies beneath the frame, so its colour is always painted, transparent or not.
    context->setFillColor(backgroundColor_);
    context->fillRect(rect);
    // Placed against the whole frame rather than rect, so a partial redraw lines up with what is
    // already there; the clip set in drawRect confines it.
    if (background_)
        background_->draw(context, bounds(), backgroundOffset_);
}

bool CFrame::removeView(CView* view, bool withForget) {
    // The frame holds a reference of its own on the modal view, which goes with it in any case.
    const bool wasModal = view && viewContains(view, modal_);
    // Worked out before the base call, because viewWillBeRemoved clears modal_ on the way. Without
    // withForget the caller keeps its view, and the frame's extra reference is dropped here.
    const bool forgetModal = wasModal && view == modal_ && !withForget;
    if (!CViewContainer::removeView(view, withForget))
        return false;
    if (forgetModal)
        view->forget();
    return true;
}

CView* CFrame::getViewAt(const CPoint& where, bool deep) const {
    if (!modal_)
        return CViewContainer::getViewAt(where, deep);
    // Outside the modal view nothing is found, even where another view lies.
    if (!modal_->getViewSize().pointInside(where))
        return nullptr;
    if (deep)
        if (const auto* container = dynamic_cast<const CViewContainer*>(modal_)) {
            const CPoint origin = container->getChildOrigin();
            if (CView* found =
                    container->getViewAt(CPoint(where).offset(-origin.x, -origin.y), true))
                return found;
        }
    return modal_;
}

CMouseEventResult CFrame::onMouseDown(CPoint& where, const long& buttons) {
    mouse_ = where;
    if (observer_)
        observer_->onMouseDown(this, where, buttons);
    // A press anywhere else ends keyboard entry.
    if (focus_ && !viewContains(focus_, getViewAt(where, true)))
        setFocusView(nullptr);
    if (modal_) {
        CView* modal = modal_;
        if (!modal->getMouseEnabled() || !modal->hitTest(where, buttons))
            return kMouseEventNotHandled;
        CPoint p = where;
        const CMouseEventResult result = modal->onMouseDown(p, buttons);
        // The handler may have closed the modal view, so it is remembered for moves and the
        // release only if it is still a child.
        if (result == kMouseEventHandled && isChild(modal))
            mouseDownView_ = modal;
        return result;
    }
    return CViewContainer::onMouseDown(where, buttons);
}

CMouseEventResult CFrame::onMouseUp(CPoint& where, const long& buttons) {
    mouse_ = where;
    return CViewContainer::onMouseUp(where, buttons);
}

CMouseEventResult CFrame::onMouseMoved(CPoint& where, const long& buttons) {
    const bool moved = !(where == mouse_);
    mouse_ = where;
    // A repeated event at the same position still reaches the views, but the observer is not told.
    if (observer_ && moved)
        observer_->onMouseMoved(this, where, buttons);
    return CViewContainer::onMouseMoved(where, buttons);
}

void CFrame::onMouseExited() {
    if (observer_)
        observer_->onMouseExited(this);
}

bool CFrame::onWheel(const CPoint& where, float distance, const long& buttons) {
    mouse_ = where;
    if (modal_) {
        CView* modal = modal_;
        return modal->getMouseEnabled() && modal->hitTest(where, -1) &&
               modal->onWheel(where, distance, buttons);
    }
    return CViewContainer::onWheel(where, distance, buttons);
}

long CFrame::onKeyDown(VstKeyCode& keyCode) {
    // A key the modal view leaves unused is not passed on to the focus view.
    if (modal_)
        return modal_->onKeyDown(keyCode);
    return focus_ ? focus_->onKeyDown(keyCode) : -1;
}

long CFrame::onKeyUp(VstKeyCode& keyCode) {
    if (modal_)
        return modal_->onKeyUp(keyCode);
    return focus_ ? focus_->onKeyUp(keyCode) : -1;
}

long CFrame::onCommand(const CCommand& command) {
    // A command may add or remove views, so the loop runs over a copy, and isChild checks each
    // pointer before it is used.
    const std::vector<CView*> snapshot = children_;
    for (CView* view : snapshot)
        if (isChild(view) && view->getMouseEnabled() && view->onCommand(command) == 0)
            return 0;
    return 1;
}

void CFrame::onExpose(const CRect& r) {
    // Before the first rendering the surface holds no views yet, so everything is drawn; later the
    // stored pixels are enough.
    if (!drawnOnce_) {
        draw();
        return;
    }
    CRect area = r;
    area.bound(bounds());
    if (window_ && !area.isEmpty())
        window_->present(surface_, area);
}

void CFrame::viewWillBeRemoved(CView* view, const CRect& frameRect) {
    // Also covers a focus view nested inside the one leaving. It gets no looseFocus call.
    if (viewContains(view, focus_))
        focus_ = nullptr;
    if (viewContains(view, modal_))
        modal_ = nullptr;
    if (observer_)
        observer_->viewRemoved(this, view);
    invalidRect(frameRect);
}

bool CFrame::isTypeOf(const char* type) const {
    return (type && std::strcmp(type, "CFrame") == 0) || CViewContainer::isTypeOf(type);
}
