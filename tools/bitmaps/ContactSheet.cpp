/*
 * Builds a mock editor at its real size, then a larger sheet showing that mock enlarged above the
 * separate bitmaps, a row of knob frames and three close-ups. The mock takes its positions from
 * the layout, and a decorated control that is not found is simply left out. On the sheet, y moves
 * down row by row, so the height computed beforehand must count the same rows and gaps.
 */
#include "ContactSheet.h"

#include "Shapes.h"

#include <cmath>

namespace bitmaps {

namespace {

constexpr int kZoom = 2;

// Searches only the decorated controls, by the exact name in the decoration table. The pointer
// refers into layout, and callers must handle null.
const Rect* control(const Layout& layout, const char* name) {
    for (const Placed& p : layout.decorations)
        if (std::string_view(p.row.control) == name)
            return &p.rect;
    return nullptr;
}

// Integer division repeats each source pixel over a factor by factor block: at factor 2, columns 0
// and 1 both read column 0. Blending onto the empty canvas keeps the source alpha.
Canvas zoomed(const Canvas& src, int factor) {
    Canvas out(src.width() * factor, src.height() * factor);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            out.blend(x, y, src.pixel(x / factor, y / factor), 1.0);
    return out;
}

// A trace as the editor's trace control draws it: one vertical line per column.
void fakeTrace(Canvas& c, const Canvas& screen, const Rect& r, double amplitude, int seed) {
    c.compose(screen, 0, 0, r.w, r.h, r.x, r.y);
    const int h = r.h / 2;
    for (int x = 0; x < r.w; ++x) {
        const double n = hashNoise(x, seed, 5);
        double level = amplitude * (0.35 + 0.25 * std::sin(x * 0.09 + seed) + 0.3 * n);
        // Seed 1 gives a sparse trace: columns whose noise passes 0.9 get a new level that ignores
        // amplitude, and the others shrink to 15 percent.
        if (seed == 1 && hashNoise(x, 3, 9) > 0.9)
            level = 0.8 * hashNoise(x, 4, 9);
        else if (seed == 1)
            level *= 0.15;
        // Rows count downwards, so yMax is the upper end. With h = 40 and level = 0.5, yMax is 20
        // and yMin is 59, because the cast truncates towards zero. A level that rounds to nothing
        // makes both equal and draws no line.
        const int yMin = h - static_cast<int>(h * -level + 0.5);
        const int yMax = h - static_cast<int>(h * level + 0.5);
        for (int y = yMax; y <= yMin && yMin != yMax; ++y)
            c.blend(r.x + x, r.y + y, rgb(216, 216, 216), 1.0);
    }
}

void fakeButton(Canvas& c, const Font& font, const Rect& r, const char* text, bool box) {
    c.fill(roundedRect(r.x, r.y, r.right(), r.bottom(), 2),
           linear(0, r.y, rgb(88, 90, 96), 0, r.bottom(), rgb(62, 64, 69)));
    if (box)
        c.fill(roundedRect(r.x + 5, r.y + 5, r.x + 15, r.y + 15, 1.5), solid(rgb(24, 24, 26)));
    font.draw(c, text, box ? r.x + 20 : r.centreX(), r.y + 14, {11, 0, rgb(225, 225, 225)},
              box ? Align::Left : Align::Centre);
}

} // namespace

Canvas contactSheet(const Layout& layout, const Fonts& fonts, const Bitmaps& b) {
    Canvas editor(b.background.width(), b.background.height());
    editor.compose(b.background, 0, 0, editor.width(), editor.height(), 0, 0);
    if (const Rect* r = control(layout, "UserInput"))
        fakeTrace(editor, b.trace, *r, 1.0, 1);
    if (const Rect* r = control(layout, "UserOutput"))
        fakeTrace(editor, b.trace, *r, 0.45, 2);
    // Counting frames from the strip keeps this in step with its length; the knob height must not
    // be 0.
    const int frames = b.knob.height() / layout.knob.h;
    const struct {
        const char* knob;
        const char* display;
        double value;
    } knobs[] = {{"ThresholdKnob", "ThresholdDisplay", 0.2},
                 {"SensitivityKnob", "SensitivityDisplay", 0.8}};
    for (const auto& k : knobs) {
        const Rect* r = control(layout, k.knob);
        const Rect* d = control(layout, k.display);
        // A knob and its display are drawn as a pair, so lacking either skips both.
        if (!r || !d)
            continue;
        // With 61 frames, 0.2 picks frame 12 and 0.8 picks frame 48.
        const int frame = static_cast<int>(k.value * (frames - 1));
        editor.compose(b.knob, 0, frame * r->h, r->w, r->h, r->x, r->y);
        editor.fill(roundedRect(d->x, d->y, d->right(), d->bottom(), 0), solid(rgb(24, 24, 24)));
        const std::string text = std::to_string(static_cast<int>(k.value * 100)) + "%";
        fonts.regular.draw(editor, text, d->centreX(), d->y + 11, {9, 0, rgb(216, 216, 216)},
                           Align::Centre);
    }
    if (const Rect* m = control(layout, "EfficiencyVuMeter")) {
        editor.compose(b.meterOff, 0, 0, m->w, m->h, m->x, m->y);
        // Lit segments cover the left 70 percent of the unlit meter. Multiplying first keeps the
        // precision that 7 / 10 would lose as integers.
        editor.compose(b.meterOn, 0, 0, m->w * 7 / 10, m->h, m->x, m->y);
    }
    // The native buttons have no bitmap; stand-ins show where they sit.
    for (const Control& c : layout.controls)
        if (c.type.starts_with("Win"))
            fakeButton(editor, fonts.regular, c.rect, c.buttonText.c_str(),
                       c.type == "WinCheckBox");

    const int gap = 16;
    const Canvas big = zoomed(editor, kZoom);
    const int stripFrames = 11;
    const int knobZoom = 4;
    const Rect& k = layout.knob;
    const int width = big.width() + 2 * gap;
    // Four rows need five gaps: one above, three between and one below.
    const int height = big.height() + b.background.height() + k.h + k.h * knobZoom + 5 * gap;
    Canvas sheet(width, height);
    sheet.fill(roundedRect(0, 0, width, height, 0), solid(rgb(200, 200, 204)));
    sheet.compose(big, 0, 0, big.width(), big.height(), gap, gap);
    int y = big.height() + 2 * gap;
    sheet.compose(b.background, 0, 0, b.background.width(), b.background.height(), gap, y);
    const int x = gap + b.background.width() + gap;
    sheet.compose(b.trace, 0, 0, b.trace.width(), b.trace.height(), x, y);
    sheet.compose(b.meterOff, 0, 0, b.meterOff.width(), b.meterOff.height(), x,
                  y + b.trace.height() + gap);
    // This meter starts one gap below the top of the unlit one, so they stay apart only if the
    // meter is no taller than 16 pixels.
    sheet.compose(b.meterOn, 0, 0, b.meterOn.width(), b.meterOn.height(), x,
                  y + b.trace.height() + 2 * gap);
    y += b.background.height() + gap;
    for (int i = 0; i < stripFrames; ++i) {
        // Spreads the picks evenly and includes both ends: 61 frames give 0, 6, 12 and so on to
        // 60.
        const int frame = i * (frames - 1) / (stripFrames - 1);
        sheet.compose(b.knob, 0, frame * k.h, k.w, k.h, gap + i * (k.w + 4), y);
    }
    y += k.h + gap;
    // Three frames close up, over the panel where the first knob sits.
    const Rect* place = control(layout, "ThresholdKnob");
    for (int i = 0; i < 3 && place; ++i) {
        Canvas frame(k.w, k.h);
        // The patch of panel under the knob goes in first, so the knob's soft shadow is seen
        // against its real surroundings.
        frame.compose(b.background, place->x, place->y, k.w, k.h, 0, 0);
        // Evaluated left to right, this settles on a whole frame (0, 30 and 60 of 61) before
        // scaling by the height, so the cut always starts on a frame boundary.
        frame.compose(b.knob, 0, i * (frames - 1) / 2 * k.h, k.w, k.h, 0, 0);
        const Canvas close = zoomed(frame, knobZoom);
        sheet.compose(close, 0, 0, close.width(), close.height(), gap + i * (close.width() + gap),
                      y);
    }
    return sheet;
}

} // namespace bitmaps
