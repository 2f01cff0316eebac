#pragma once
// Something that watches the pointer over a frame and may paint over it (the tooltips). The frame
// owns its observer: it adopts the reference of the one it is given.
#include "platform/gui/Bitmap.h"
#include "platform/gui/GuiTypes.h"

class CDrawContext;
class CFrame;
class CView;

class CMouseObserver : public CReferenceCounter {
public:
    // where: frame coordinates; buttons: the CButton flags held.
    virtual void onMouseMoved(CFrame* /*frame*/, const CPoint& /*where*/, long /*buttons*/) {}
    virtual void onMouseDown(CFrame* /*frame*/, const CPoint& /*where*/, long /*buttons*/) {}
    // The pointer left the frame's window.
    virtual void onMouseExited(CFrame* /*frame*/) {}
    virtual void onIdle(CFrame* /*frame*/) {}
    // Paints over the views; updateRect in frame coordinates, the context clipped to it.
    virtual void drawOverlay(CDrawContext* /*context*/, const CRect& /*updateRect*/) {}
    // view (and everything inside it) is leaving the frame: forget pointers to it.
    virtual void viewRemoved(CFrame* /*frame*/, CView* /*view*/) {}
};
