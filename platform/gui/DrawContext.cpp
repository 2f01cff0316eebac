/*
 * Software drawing onto a surface, pixel by pixel. Each call shifts its coordinates by the offset,
 * cuts the area to the clip and the surface, and then blends or copies what is left. Shapes decide
 * coverage by testing pixel centres, and visit a pixel once per fill or stroke so that translucent
 * colours do not build up. Colours, font, line width, pen, offset and clip persist between calls,
 * so set them before drawing.
 */
#include "platform/gui/DrawContext.h"

#include "platform/gui/FontEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace {

CRect intersect(CRect a, const CRect& b) {
    return a.bound(b);
}

// Squared distance from (px, py) to the segment from a to b.
double segmentDistance2(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax;
    const double dy = by - ay;
    const double len2 = dx * dx + dy * dy;
    // The projection onto the line, 0 at a and 1 at b; clamping it makes the nearest point an end
    // point beyond the ends, which rounds the caps of thick lines. A zero-length segment would
    // divide by zero, so it counts as the point a.
    double t = len2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = ax + t * dx - px;
    const double ey = ay + t * dy - py;
    return ex * ex + ey * ey;
}

bool insideEllipse(double px, double py, double cx, double cy, double rx, double ry) {
    // Also reached with the inner ellipse of a thick border, whose radii can drop to zero or
    // below: then nothing is inside and the whole shape is border.
    if (rx <= 0 || ry <= 0)
        return false;
    const double u = (px - cx) / rx;
    const double v = (py - cy) / ry;
    return u * u + v * v <= 1.0;
}

} // namespace

CDrawContext::CDrawContext(Surface& surface) : surface_(&surface), clip_(surface.bounds()) {}

void CDrawContext::setFont(CFontRef font, int size, int style) {
    font_ = font ? font : kSystemFont;
    fontSize_ = size > 0 ? size : font_->size;
    fontStyle_ = style != 0 ? style : font_->style;
}

void CDrawContext::setLineWidth(int width) {
    lineWidth_ = std::max(1, width);
}

// The stored clip may reach beyond the surface, so it is cut here at each use rather than when it
// is set.
CRect CDrawContext::deviceClip() const {
    return intersect(clip_, surface_->bounds());
}

void CDrawContext::setClipRect(const CRect& clip) {
    clip_ = toDevice(clip);
}

CRect CDrawContext::getClipRect() const {
    CRect r = clip_;
    return r.offset(-offset_.x, -offset_.y);
}

void CDrawContext::resetClipRect() {
    clip_ = surface_->bounds();
}

void CDrawContext::plot(CCoord x, CCoord y, CColor c, const CRect& clip) {
    if (clip.pointInside({x, y}))
        surface_->blendPixel(x, y, c);
}

// The pen is kept unshifted and moves even when the line is fully clipped, so a chain of lineTo
// calls continues correctly from outside the clip.
void CDrawContext::lineTo(CPoint p) {
    drawLine(pen_, p);
    pen_ = p;
}

void CDrawContext::drawLine(CPoint from, CPoint to) {
    const CRect clip = deviceClip();
    const CPoint a = toDevice(from);
    const CPoint b = toDevice(to);
    const CColor c = frameColor_;
    if (clip.isEmpty() || c.alpha == 0)
        return;

    if (lineWidth_ == 1) {
        // Bresenham, both end points included.
        const int dx = std::abs(b.x - a.x);
        const int dy = -std::abs(b.y - a.y);
        const int sx = a.x < b.x ? 1 : -1;
        const int sy = a.y < b.y ? 1 : -1;
        // The error term decides which axis steps. From (0,0) to (3,1), dx = 3, dy = -1 and err
        // starts at 2; the points are (0,0), (1,0), (2,1), (3,1), with y stepping once, when e2
        // has fallen to 2.
        int err = dx + dy;
        CPoint p = a;
        while (true) {
            plot(p.x, p.y, c, clip);
            if (p == b)
                break;
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                p.x += sx;
            }
            if (e2 <= dx) {
                err += dx;
                p.y += sy;
            }
        }
        return;
    }

    // Thick lines: every pixel whose centre lies within half the width of the segment, once, so
    // translucent colours blend evenly. Odd widths centre on pixel centres, even ones on edges.
    const double half = lineWidth_ / 2.0;
    // A horizontal line at y = 10 of width 3 has its axis at 10.5 and covers rows 9 to 11; of
    // width 2 its axis is at 10 and it covers rows 9 and 10.
    const double shift = lineWidth_ % 2 != 0 ? 0.5 : 0.0;
    const double ax = a.x + shift, ay = a.y + shift, bx = b.x + shift, by = b.y + shift;
    // Only limits the search: the box must hold every pixel the distance test can accept, and the
    // extra 1 on the right and bottom is for the half-open rect.
    const int reach = lineWidth_ / 2 + 1;
    CRect box{std::min(a.x, b.x) - reach, std::min(a.y, b.y) - reach,
              std::max(a.x, b.x) + reach + 1, std::max(a.y, b.y) + reach + 1};
    box.bound(clip);
    for (CCoord y = box.top; y < box.bottom; ++y)
        for (CCoord x = box.left; x < box.right; ++x)
            if (segmentDistance2(x + 0.5, y + 0.5, ax, ay, bx, by) <= half * half)
                surface_->blendPixel(x, y, c);
}

void CDrawContext::drawPoint(CPoint p, CColor c) {
    const CPoint d = toDevice(p);
    plot(d.x, d.y, c, deviceClip());
}

void CDrawContext::strokeRect(const CRect& device, CColor c, const CRect& clip) {
    CRect inner = device;
    inner.inset(lineWidth_, lineWidth_);
    const CRect area = intersect(device, clip);
    // One pass over the area instead of four edge fills, so corners are blended once. When the
    // rect is too small to have an interior, all of it is stroke.
    for (CCoord y = area.top; y < area.bottom; ++y)
        for (CCoord x = area.left; x < area.right; ++x)
            if (inner.isEmpty() || !inner.pointInside({x, y}))
                surface_->blendPixel(x, y, c);
}

void CDrawContext::drawRect(const CRect& r, CDrawStyle style) {
    // Fill first: the stroke lies inside the same rect and must end up on top, so a translucent
    // frame colour blends over the fill.
    if (style != kDrawStroked)
        fillRect(r);
    if (style != kDrawFilled)
        strokeRect(toDevice(r), frameColor_, deviceClip());
}

void CDrawContext::fillRect(const CRect& r) {
    surface_->blendFill(intersect(toDevice(r), deviceClip()), fillColor_);
}

void CDrawContext::drawEllipse(const CRect& r, CDrawStyle style) {
    const CRect device = toDevice(r);
    const CRect area = intersect(device, deviceClip());
    if (area.isEmpty())
        return;
    // Taken from the unclipped rect, so clipping hides part of the ellipse without changing its
    // shape.
    const double cx = (device.left + device.right) / 2.0;
    const double cy = (device.top + device.bottom) / 2.0;
    const double rx = device.width() / 2.0;
    const double ry = device.height() / 2.0;
    const double irx = rx - lineWidth_;
    const double iry = ry - lineWidth_;
    for (CCoord y = area.top; y < area.bottom; ++y)
        for (CCoord x = area.left; x < area.right; ++x) {
            const double px = x + 0.5;
            const double py = y + 0.5;
            if (!insideEllipse(px, py, cx, cy, rx, ry))
                continue;
            const bool border = !insideEllipse(px, py, cx, cy, irx, iry);
            // Filled style paints the border pixels too, in the fill colour. With both fill and
            // stroke, a pixel gets just one of the two colours, unlike drawRect, where the stroke
            // goes over the fill.
            if (style != kDrawStroked && (!border || style == kDrawFilled))
                surface_->blendPixel(x, y, fillColor_);
            if (style != kDrawFilled && border)
                surface_->blendPixel(x, y, frameColor_);
        }
}

void CDrawContext::drawString(const char* utf8, const CRect& r, bool opaque, CHoriTxtAlign align) {
    const CRect device = toDevice(r);
    const CRect area = intersect(device, deviceClip());
    // Done before the text check, so a null string still clears the background.
    if (opaque)
        surface_->blendFill(area, fillColor_);
    if (!utf8 || area.isEmpty())
        return;
    const std::string_view text(utf8);
    const int width = gui::textWidth(text, fontSize_, fontStyle_);
    const gui::FontMetrics m = gui::fontMetrics(fontSize_, fontStyle_);
    CCoord x = device.left;
    if (align == kCenterText)
        x = device.left + (device.width() - width) / 2;
    else if (align == kRightText)
        x = device.right - width;
    // Centres ascent plus descent, then goes down by the ascent to the baseline: top 10, height
    // 20, ascent 9 and descent 3 give 10 + 4 + 9 = 23.
    const CCoord baseline = device.top + (device.height() - (m.ascent + m.descent)) / 2 + m.ascent;
    gui::drawText(*surface_, text, {x, baseline}, fontSize_, fontStyle_, fontColor_, area);
}

CCoord CDrawContext::getStringWidth(const char* utf8) const {
    return utf8 ? gui::textWidth(utf8, fontSize_, fontStyle_) : 0;
}

void CDrawContext::drawSurface(const Surface& src, const CRect& dest, CPoint srcOffset, Blit mode,
                               uint8_t alpha) {
    const CRect device = toDevice(dest);
    // Where src has pixels, in device coordinates.
    CRect available = src.bounds();
    // With dest's left at 10 and a source offset of 4, source column 0 would fall on 6, so the
    // source covers the surface from 6 on. Bounding the area by this keeps the reads below within
    // src.
    available.offset(device.left - srcOffset.x, device.top - srcOffset.y);
    CRect area = intersect(device, deviceClip());
    area.bound(available);
    if (area.isEmpty() || (mode == Blit::blend && alpha == 0))
        return;
    // The way back from surface to source: in that example dx = 4 - 10 = -6, so column 10 reads
    // source column 4.
    const CCoord dx = srcOffset.x - device.left;
    const CCoord dy = srcOffset.y - device.top;
    for (CCoord y = area.top; y < area.bottom; ++y)
        for (CCoord x = area.left; x < area.right; ++x) {
            CColor c = src.pixel(x + dx, y + dy);
            if (mode == Blit::copy) {
                surface_->setPixel(x, y, c);
                continue;
            }
            if (alpha != 255)
                c.alpha = static_cast<uint8_t>((c.alpha * unsigned{alpha} + 127) / 255);
            surface_->blendPixel(x, y, c);
        }
}
