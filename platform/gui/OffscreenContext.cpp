/*
 * Gives a drawing context its own surface, to be copied or blended into another context.
 */
#include "platform/gui/DrawContext.h"

// A member would be constructed only after CDrawContext, so owned sits in a base.
COffscreenContext::COffscreenContext(CFrame* frame, CCoord width, CCoord height, CColor background)
    : gui::detail::OwnedSurface{Surface(width, height, background)}, CDrawContext(owned),
      frame_(frame) {}

void COffscreenContext::copyFrom(CDrawContext* dest, CRect destRect, CPoint srcOffset) {
    if (dest)
        dest->drawSurface(owned, destRect, srcOffset, Blit::copy);
}

void COffscreenContext::copyTransparent(CDrawContext* dest, CRect destRect, CPoint srcOffset) {
    if (dest)
        dest->drawSurface(owned, destRect, srcOffset, Blit::blend);
}
