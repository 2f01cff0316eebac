#pragma once
// Drawing onto a surface: pens, fills, text and bitmap copies, all clipped.
//
// Every coordinate given to a context is shifted by its offset before it reaches the surface.
// setClipRect takes its rect in the same (unshifted) coordinates and keeps it shifted, so a clip
// stays where it was on the surface when the offset changes later; getClipRect shifts it back.
#include "platform/gui/Font.h"
#include "platform/gui/GuiTypes.h"
#include "platform/gui/Surface.h"

#include <cstdint>

class CFrame;

class CDrawContext {
public:
    explicit CDrawContext(Surface& surface);
    virtual ~CDrawContext() = default;
    CDrawContext(const CDrawContext&) = delete;
    CDrawContext& operator=(const CDrawContext&) = delete;

    void setFrameColor(CColor c) { frameColor_ = c; }
    CColor getFrameColor() const { return frameColor_; }
    void setFillColor(CColor c) { fillColor_ = c; }
    CColor getFillColor() const { return fillColor_; }
    void setFontColor(CColor c) { fontColor_ = c; }
    CColor getFontColor() const { return fontColor_; }

    // A size or style of 0 takes the font's own. A null font means kSystemFont.
    void setFont(CFontRef font, int size = 0, int style = 0);
    CFontRef getFont() const { return font_; }
    int getFontSize() const { return fontSize_; }
    int getFontStyle() const { return fontStyle_; }

    // At least 1.
    void setLineWidth(int width);
    int getLineWidth() const { return lineWidth_; }

    // Lines include both end points and are lineWidth() pixels thick, in the frame colour.
    void moveTo(CPoint p) { pen_ = p; }
    void lineTo(CPoint p);
    CPoint getPenPosition() const { return pen_; }
    void drawLine(CPoint from, CPoint to);
    void drawPoint(CPoint p, CColor c);

    // Rects and ellipses cover the pixels of the half-open rect; strokes lie inside it.
    void drawRect(const CRect& r, CDrawStyle style = kDrawStroked);
    void fillRect(const CRect& r);
    void drawEllipse(const CRect& r, CDrawStyle style = kDrawStroked);

    // UTF-8 text, vertically centred in r and clipped to it; opaque fills r with the fill colour
    // first.
    void drawString(const char* utf8, const CRect& r, bool opaque = false,
                    CHoriTxtAlign align = kCenterText);
    CCoord getStringWidth(const char* utf8) const;

    void setClipRect(const CRect& clip);
    CRect getClipRect() const;
    void resetClipRect();

    void setOffset(CPoint offset) { offset_ = offset; }
    CPoint getOffset() const { return offset_; }

    Surface& surface() { return *surface_; }
    const Surface& surface() const { return *surface_; }

    enum class Blit { copy, blend };
    // Draws src's pixels into dest: the pixel at dest's top-left comes from srcOffset in src.
    // Pixels that src does not have are left alone. alpha scales src's alpha when blending.
    void drawSurface(const Surface& src, const CRect& dest, CPoint srcOffset, Blit mode,
                     uint8_t alpha = 255);

protected:
    // Where the context draws on its surface: the clip rect within the surface, shifted.
    CRect deviceClip() const;
    CRect toDevice(CRect r) const { return r.offset(offset_.x, offset_.y); }
    CPoint toDevice(CPoint p) const { return p.offset(offset_.x, offset_.y); }

private:
    void plot(CCoord x, CCoord y, CColor c, const CRect& clip);
    void stamp(CCoord x, CCoord y, CColor c, const CRect& clip);
    void strokeRect(const CRect& device, CColor c, const CRect& clip);

    Surface* surface_;
    CColor frameColor_ = kBlackCColor;
    CColor fillColor_ = kWhiteCColor;
    CColor fontColor_ = kWhiteCColor;
    CFontRef font_ = kSystemFont;
    int fontSize_ = 12;
    int fontStyle_ = 0;
    int lineWidth_ = 1;
    CPoint pen_;
    CPoint offset_;
    CRect clip_; // device coordinates
};

namespace gui::detail {
// Lets the offscreen own its surface before its CDrawContext base binds to it.
struct OwnedSurface {
    Surface owned;
};
} // namespace gui::detail

// A context that draws into a surface of its own, for copying into another context afterwards.
class COffscreenContext : private gui::detail::OwnedSurface, public CDrawContext {
public:
    COffscreenContext(CFrame* frame, CCoord width, CCoord height, CColor background = kBlackCColor);

    CFrame* getFrame() const { return frame_; }
    CCoord getWidth() const { return owned.width(); }
    CCoord getHeight() const { return owned.height(); }

    // Copies this context's pixels into dest at destRect, starting at srcOffset in this one:
    // copyFrom replaces dest's pixels, copyTransparent blends over them.
    void copyFrom(CDrawContext* dest, CRect destRect, CPoint srcOffset = {});
    void copyTransparent(CDrawContext* dest, CRect destRect, CPoint srcOffset = {});

private:
    CFrame* frame_;
};
