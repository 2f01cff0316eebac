// The panel: brushed graphite under a dark header strip, recessed bezels where the traces, value
// displays and meter sit, engraved scales around the knobs and the captions.
#include "Drawings.h"
#include "Shapes.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace bitmaps {

namespace {

const TextStyle kCaptionStyle{9, 1.4, color(palette::kCaption)};
// Used for the note at the right end of a trace panel, at the same size as the captions so that
// both share a baseline.
const TextStyle kNoteStyle{9, 0.4, color(palette::kSubtitle)};
const TextStyle kScaleStyle{8, 0.0, color(palette::kTick, 0.8)};

// Holds references, so the canvas, fonts and layout must outlive it. Its methods are const and
// still draw, because the canvas it refers to is not const. Each call paints over what is already
// there, which makes the order of the calls part of the picture.
struct Painter {
    Canvas& canvas;
    const Fonts& fonts;
    const Layout& layout;

    // Light letters with a dark edge under them, as paint filled into an engraving; refuses a
    // caption that a control would cover.
    void caption(const Font& font, const std::string& text, double x, double baseline,
                 const TextStyle& style, Align align) const {
        // The alignment has to be resolved here as well as in the font's own drawing, because the
        // overlap test needs the real left edge of the text.
        const double width = font.measure(text, style);
        const double left = align == Align::Left     ? x
                            : align == Align::Centre ? x - width / 2
                                                     : x - width;
        // Rounds outwards to whole pixels: a left edge of 10.4 and a width of 20.2 give 10 to 31,
        // 21 pixels wide. For a 9 pixel style on baseline 100 the rows run from 91 up to 103, with
        // room under the baseline for descenders and the shadow.
        const Rect box{
            static_cast<int>(std::floor(left)), static_cast<int>(baseline) - style.pixelSize,
            static_cast<int>(std::ceil(left + width) - std::floor(left)), style.pixelSize + 3};
        // Runs before anything is drawn. Controls with an empty rectangle cover nothing and are
        // skipped; overlaps with other captions or decorations are not checked.
        for (const Control& c : layout.controls)
            if (c.rect.w > 0 && c.rect.h > 0 && c.rect.overlaps(box))
                throw std::runtime_error("the caption \"" + text + "\" lies under " + c.name);
        // A copy with another colour, drawn one pixel lower and first, so that the letters cover
        // it except along their lower edges.
        TextStyle shadow = style;
        shadow.color = rgb(0, 0, 0, 0.55);
        font.draw(canvas, text, x, baseline + 1, shadow, align);
        font.draw(canvas, text, x, baseline, style, align);
    }

    // A plate sunk into the panel: a light lip below it, shadow along its upper inside edge.
    void recess(const Shape& shape, Color fillColour) const {
        // Moved down by 1 and grown by 0.5, the light shape reaches 1.5 pixels below the plate but
        // stays inside its upper edge. The fill that follows hides the rest, so a lip remains
        // mainly at the bottom.
        canvas.fill(inflate(moved(shape, 0, 1.0), 0.5), solid(rgb(255, 255, 255, 0.075)));
        canvas.shadow(shape, rgb(0, 0, 0, 0.35), 1.5, 0, -0.5);
        canvas.fill(shape, solid(fillColour));
        // Has to follow the fill, which would otherwise cover it. The downward offset gathers the
        // shadow along the upper edge.
        canvas.innerShadow(shape, rgb(0, 0, 0, 0.75), 2.2, 0, 1.6);
    }

    void panel() const {
        const double w = canvas.width();
        const double h = canvas.height();
        // The gradient starts under the header, since the header strip is painted over the rows
        // above it later.
        const Paint base =
            linear(0, kHeaderHeight, color(palette::kPanelTop), 0, h, color(palette::kPanelBottom));
        // Brushed grain: long streaks along each row, a little fine grit.
        canvas.fill(roundedRect(0, 0, w, h, 0), [&](double x, double y) {
            const auto row = static_cast<std::int32_t>(y);
            // The weights add up to 1, so the mix stays within the range of the two noises.
            const double streak =
                0.6 * rowNoise(x, row, 97.0, 11) + 0.4 * rowNoise(x, row, 19.0, 23);
            const double grit = hashNoise(static_cast<std::int32_t>(x), row, 37);
            // Centred on 0.5 so that the grain lightens as well as darkens. Noise values of 1
            // would give 0.025 + 0.009 = 0.034. The same amount goes to all three channels, which
            // changes the brightness and leaves the tint nearly alone.
            const double n = (streak - 0.5) * 0.05 + (grit - 0.5) * 0.018;
            Color c = base(x, y);
            c.r += n;
            c.g += n;
            c.b += n;
            return c;
        });
        // Darker towards the corners.
        canvas.fill(roundedRect(0, 0, w, h, 0), [=](double x, double y) {
            // Both distances run from -1 to 1 across the panel. The middle gives a negative value,
            // clamped to 0; the centre of an edge gives (1 - 0.35) * 0.16 = 0.104 and a corner (2
            // - 0.35) * 0.16 = 0.264, just under the limit of 0.3.
            const double dx = (x - w / 2) / (w / 2);
            const double dy = (y - h / 2) / (h / 2);
            return rgb(0, 0, 0, std::clamp((dx * dx + dy * dy - 0.35) * 0.16, 0.0, 0.3));
        });
    }

    // Must come after panel, whose grain and corner shading cover the whole canvas. The header
    // texts are drawn directly, not through caption, so they get no shadow and no overlap check.
    void header() const {
        const double w = canvas.width();
        canvas.fill(roundedRect(0, 0, w, kHeaderHeight, 0),
                    linear(0, 0, color(palette::kHeaderTop), 0, kHeaderHeight,
                           color(palette::kHeaderBottom)));
        canvas.fill(roundedRect(0, kHeaderHeight, w, kHeaderHeight + 1, 0),
                    solid(rgb(0, 0, 0, 0.7)));
        canvas.fill(roundedRect(0, kHeaderHeight + 1, w, kHeaderHeight + 2, 0),
                    solid(rgb(255, 255, 255, 0.07)));
        canvas.fill(roundedRect(20, 12, 23, 29, 1.2), solid(color(palette::kAccent)));
        const TextStyle title{19, 0.2, color(palette::kTitle)};
        fonts.bold.draw(canvas, "Sorvane", 31, 27, title);
        // The second text starts 12 pixels after the measured end of the title, so it follows when
        // the title or its style changes.
        const double after = 31 + fonts.bold.measure("Sorvane", title) + 12;
        fonts.regular.draw(canvas, "Click & crackle removal", after, 27,
                           {11, 0.2, color(palette::kSubtitle)});
        fonts.regular.draw(canvas, "OSTREL INTERNATIONAL", w - 20, 25,
                           {9, 1.3, color(palette::kSubtitle, 0.8)}, Align::Right);
    }

    // The recess reaches 5 pixels beyond the control on each side, and a black frame 1 pixel wider
    // than the control is laid into it. separators relies on the same 5 pixels.
    void tracePanel(const Placed& p) const {
        const Rect& r = p.rect;
        recess(roundedRect(r.x - 5, r.y - 5, r.right() + 5, r.bottom() + 5, 5),
               color(palette::kRecess));
        canvas.fill(roundedRect(r.x - 1, r.y - 1, r.right() + 1, r.bottom() + 1, 1.5),
                    solid(rgb(0, 0, 0)));
        caption(fonts.bold, p.row.caption, r.x - 2, r.y - 11, kCaptionStyle, Align::Left);
        // The note is optional and may be null; the caption is drawn without such a test.
        if (p.row.note)
            caption(fonts.regular, p.row.note, r.right() + 2, r.y - 11, kNoteStyle, Align::Right);
    }

    void knobDial(const Placed& p) const {
        const Rect& r = p.rect;
        const double cx = r.centreX();
        const double cy = r.centreY();
        // The smaller side decides, so the dial stays round in a rectangle that is not square.
        const double radius = std::min(r.w, r.h) / 2.0;
        canvas.fill(circle(cx, cy, radius - 1.0), solid(rgb(0, 0, 0, 0.18)));
        const int ticks = 11;
        for (int i = 0; i < ticks; ++i) {
            // Dividing by one less than the number of ticks puts the first tick exactly on the
            // start angle and the last on the end angle: i = 0 gives 0, i = 10 gives 1.
            const double t = static_cast<double>(i) / (ticks - 1);
            const Direction d =
                knobDirection(kKnobFirstAngle + (kKnobLastAngle - kKnobFirstAngle) * t);
            // True for 0, 5 and 10: both ends and the middle of the scale.
            const bool major = i % 5 == 0;
            const double from = radius + 3.0;
            const double to = radius + (major ? 9.0 : 6.5);
            const double half = major ? 0.75 : 0.6;
            // The dark copy lies one pixel lower and is drawn before the tick, so that it shows
            // just below it.
            canvas.fill(segment(cx + d.x * from, cy + d.y * from + 1, cx + d.x * to,
                                cy + d.y * to + 1, half),
                        solid(rgb(0, 0, 0, 0.5)));
            canvas.fill(
                segment(cx + d.x * from, cy + d.y * from, cx + d.x * to, cy + d.y * to, half),
                solid(color(palette::kTick, major ? 0.95 : 0.7)));
        }
        const Direction low = knobDirection(kKnobFirstAngle);
        const Direction high = knobDirection(kKnobLastAngle);
        // The end labels sit beside the ends of the scale, clear of the knob's own square.
        const double labelRadius = radius + 12.0;
        // The radius of 12 leaves the labels outside the long ticks, which end at 9. Right
        // alignment here and left alignment for the other label make the texts grow in opposite
        // directions from their anchor points.
        caption(fonts.regular, "0", cx + low.x * labelRadius, cy + low.y * labelRadius + 5,
                kScaleStyle, Align::Right);
        caption(fonts.regular, "100", cx + high.x * labelRadius + 1, cy + high.y * labelRadius + 5,
                kScaleStyle, Align::Left);
        caption(fonts.bold, p.row.caption, cx, r.bottom() + 17, kCaptionStyle, Align::Centre);
    }

    void valueBezel(const Placed& p) const {
        const Rect& r = p.rect;
        // Draws no caption of its own, unlike the other decorations.
        recess(roundedRect(r.x - 2, r.y - 2, r.right() + 2, r.bottom() + 2, 3),
               color(palette::kDisplayBack));
    }

    void meterPanel(const Placed& p) const {
        const Rect& r = p.rect;
        recess(roundedRect(r.x - 3, r.y - 3, r.right() + 3, r.bottom() + 3, 3.5), rgb(8, 8, 10));
        caption(fonts.bold, p.row.caption, r.centreX(), r.y - 11, kCaptionStyle, Align::Centre);
    }

    void screw(double cx, double cy, double degrees) const {
        canvas.shadow(circle(cx, cy, 3.6), rgb(0, 0, 0, 0.5), 1.2, 0, 1.0);
        canvas.fill(circle(cx, cy, 3.8),
                    linear(cx - 3, cy - 3, rgb(150, 153, 158), cx + 3, cy + 3, rgb(58, 60, 64)));
        const Direction d = knobDirection(degrees);
        // The slot runs through the centre to both sides, so angles 180 degrees apart look the
        // same. Its reach of 2.8 stays inside the head of radius 3.8.
        canvas.fill(segment(cx - d.x * 2.8, cy - d.y * 2.8, cx + d.x * 2.8, cy + d.y * 2.8, 0.6),
                    solid(rgb(20, 20, 22, 0.9)));
    }

    // Thin grooves between the trace row and the controls, and around the centre column.
    void separators() const {
        // Start values that the first match of each kind replaces. With no trace panel the upper
        // limit stays at 0, and with no knob the lower one stays at the canvas height.
        int traceBottom = 0;
        int controlsTop = canvas.height();
        for (const Placed& p : layout.decorations) {
            if (p.row.kind == Decoration::TracePanel)
                traceBottom = std::max(traceBottom, p.rect.bottom() + 5);
            // The 9 matches the length of the long ticks in knobDial, so the groove is centred on
            // the visible gap and not on the bare rectangles.
            if (p.row.kind == Decoration::KnobDial)
                controlsTop = std::min(controlsTop, p.rect.y - 9);
        }
        // Where the two rows touch or overlap there is no gap, and no groove is drawn.
        if (traceBottom >= controlsTop)
            return;
        const int y = (traceBottom + controlsTop) / 2;
        groove(20, y, canvas.width() - 20, y + 1);
    }

    // A dark line and the same line in faint white one pixel lower. For a groove one pixel high,
    // such as y 220 to 221, the light row is the next one, 221 to 222.
    void groove(int x0, int y0, int x1, int y1) const {
        canvas.fill(roundedRect(x0, y0, x1, y1, 0), solid(rgb(0, 0, 0, 0.45)));
        canvas.fill(roundedRect(x0, y0 + 1, x1, y1 + 1, 0), solid(rgb(255, 255, 255, 0.07)));
    }
};

} // namespace

// Palette entries carry no opacity, so it is given here at the point of use.
Color color(const palette::Rgb8& c, double alpha) {
    return rgb(c.r, c.g, c.b, alpha);
}

// Paints from back to front: surface, header, groove, decorations, screws. A caption that would
// lie under a control throws from here, and no canvas is returned.
Canvas drawBackground(const Layout& layout, const Fonts& fonts) {
    Canvas canvas(kBackgroundWidth, kBackgroundHeight);
    const Painter p{canvas, fonts, layout};
    p.panel();
    p.header();
    p.separators();
    // Decorations are painted in layout order, so a later one would cover an earlier one where
    // they meet.
    for (const Placed& d : layout.decorations) {
        switch (d.row.kind) {
        case Decoration::TracePanel:
            p.tracePanel(d);
            break;
        case Decoration::KnobDial:
            p.knobDial(d);
            break;
        case Decoration::ValueBezel:
            p.valueBezel(d);
            break;
        case Decoration::MeterPanel:
            p.meterPanel(d);
            break;
        }
    }
    const double inset = 10.0;
    // The upper pair is measured from the bottom of the header, the lower pair from the bottom of
    // the canvas. The four angles are 45 degrees apart, so no two slots are parallel.
    p.screw(inset, kHeaderHeight + inset, 30);
    p.screw(kBackgroundWidth - inset, kHeaderHeight + inset, 75);
    p.screw(inset, kBackgroundHeight - inset, 120);
    p.screw(kBackgroundWidth - inset, kBackgroundHeight - inset, 165);
    return canvas;
}

} // namespace bitmaps
