/*
 * Images that draw themselves by handing their pixels to a context's drawSurface, where offset and
 * clip are applied; the draw methods differ only in blit mode and alpha, and do nothing without a
 * context.
 */
#include "platform/gui/Bitmap.h"

#include "platform/gui/DrawContext.h"
#include "platform/gui/PngCodec.h"

#include <new>
#include <utility>

CBitmap::CBitmap(CCoord width, CCoord height) : pixels_(width, height), loaded_(true) {}

CBitmap::CBitmap(Surface image) : pixels_(std::move(image)), loaded_(true) {}

CBitmap* CBitmap::fromPng(std::span<const unsigned char> data) {
    std::optional<Surface> image = decodePng(data);
    if (!image)
        return nullptr;
    // The caller owns the single starting reference and gives it up with forget(). A failed
    // allocation also answers null, like bad data.
    return new (std::nothrow) CBitmap(std::move(*image));
}

void CBitmap::draw(CDrawContext* context, const CRect& dest, const CPoint& offset) {
    if (context)
        context->drawSurface(pixels_, dest, offset,
                             noAlpha_ ? CDrawContext::Blit::copy : CDrawContext::Blit::blend);
}

// Blends even when no-alpha is set.
void CBitmap::drawTransparent(CDrawContext* context, const CRect& dest, const CPoint& offset) {
    if (context)
        context->drawSurface(pixels_, dest, offset, CDrawContext::Blit::blend);
}

void CBitmap::drawAlphaBlend(CDrawContext* context, const CRect& dest, const CPoint& offset,
                             uint8_t alpha) {
    if (context)
        context->drawSurface(pixels_, dest, offset, CDrawContext::Blit::blend, alpha);
}
