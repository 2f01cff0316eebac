// The traces in a headless frame, on the module's own screen and panel bitmaps, as the editor
// places them: the frame's idle shows what the trace draws, and a render goes to a PNG file.
#include "TraceReference.h"

#include "editor/controls/PellixPlot.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/DrawContext.h"
#include "platform/gui/EditorInterface.h"
#include "platform/gui/Frame.h"
#include "platform/gui/PngCodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using tracetest::expectedTrace;
using tracetest::Pair;

namespace {

constexpr int kBackgroundId = 1001;
constexpr int kScreenId = 1005;
const CRect kRemovedRect = CRect::fromSize(24, 66, 208, 80);
const CRect kOutputRect = CRect::fromSize(248, 66, 208, 80);

// Deterministic stand-ins for the meters: music-like output, and a removed signal that is mostly
// quiet with a few clicks (already doubled, as the editor shows it).
struct Signals {
    uint32_t state = 12345;
    float noise() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
    Pair output(int i) {
        const float envelope =
            0.25f + 0.2f * std::sin(static_cast<float>(i) * 0.05f) * std::sin(i * 0.013f + 1.0f);
        const float peak = envelope * (0.8f + 0.4f * noise());
        return {-peak * (0.85f + 0.3f * noise()), peak};
    }
    Pair removed(int i) {
        if (i % 23 == 7 || noise() > 0.96f)
            return {-0.3f - 0.5f * noise(), 0.2f + 0.6f * noise()};
        const float hiss = 0.02f + 0.03f * noise();
        return {-hiss, hiss};
    }
};

struct Editor {
    Editor() {
        background = new CBitmap(kBackgroundId);
        screen = new CBitmap(kScreenId);
        frame = std::make_unique<CFrame>(
            CRect(0, 0, background->getWidth(), background->getHeight()), nullptr, &editor);
        frame->setBackground(background);
        removed = new CPellixPlot(CRect(kRemovedRect), nullptr, 0, screen);
        output = new CPellixPlot(CRect(kOutputRect), nullptr, 1, screen);
        frame->addView(removed);
        frame->addView(output);
    }
    ~Editor() {
        frame.reset();
        screen->forget();
        background->forget();
    }
    // What the frame shows at r, as a surface of r's size.
    Surface shown(const CRect& r) const {
        Surface out(r.width(), r.height());
        for (CCoord y = 0; y < r.height(); ++y)
            for (CCoord x = 0; x < r.width(); ++x)
                out.setPixel(x, y, frame->getSurface().pixel(r.left + x, r.top + y));
        return out;
    }

    VSTGUI::VSTGUIEditorInterface editor;
    CBitmap* background;
    CBitmap* screen;
    std::unique_ptr<CFrame> frame;
    CPellixPlot* removed;
    CPellixPlot* output;
};

} // namespace

TEST(TraceFrame, ModuleScreenIsTheTraceSize) {
    CBitmap screen(kScreenId);
    ASSERT_TRUE(screen.isLoaded());
    EXPECT_EQ(screen.getWidth(), kRemovedRect.width());
    EXPECT_EQ(screen.getHeight(), kRemovedRect.height());
}

// Each idle after a new value shows the trace exactly as the model has it, and leaves the panel
// around the traces as it was.
TEST(TraceFrame, IdleShowsEachNewColumn) {
    Editor e;
    ASSERT_TRUE(e.screen->isLoaded() && e.background->isLoaded());
    e.frame->idle();
    const Surface screen = e.screen->pixels();
    EXPECT_EQ(e.shown(kRemovedRect), screen);
    const Surface panel = e.frame->getSurface();

    Signals s;
    std::vector<Pair> removed, output;
    for (int i = 0; i < 230; ++i) {
        removed.push_back(s.removed(i));
        output.push_back(s.output(i));
        e.removed->addValue(removed.back().min, removed.back().max);
        e.output->addValue(output.back().min, output.back().max);
        e.frame->idle();
        if (i % 37 != 0 && i != 229)
            continue;
        ASSERT_EQ(e.shown(kRemovedRect), expectedTrace(screen, removed)) << i;
        ASSERT_EQ(e.shown(kOutputRect), expectedTrace(screen, output)) << i;
    }
    CRect bothTraces = kRemovedRect;
    bothTraces.unite(kOutputRect);
    for (CCoord y = 0; y < panel.height(); ++y)
        for (CCoord x = 0; x < panel.width(); ++x)
            if (!bothTraces.pointInside({x, y})) {
                ASSERT_EQ(e.frame->getSurface().pixel(x, y), panel.pixel(x, y)) << x << ", " << y;
            }
}

// The editor's look with both traces full, for a person to check: teal screens, light bars.
TEST(TraceFrame, RenderToPng) {
    Editor e;
    Signals s;
    for (int i = 0; i < 300; ++i) {
        const Pair r = s.removed(i);
        const Pair o = s.output(i);
        e.removed->addValue(r.min, r.max);
        e.output->addValue(o.min, o.max);
    }
    e.frame->idle();
    const std::string path = std::string(TEST_OUTPUT_DIR) + "/trace_render.png";
    ASSERT_TRUE(writePngFile(e.frame->getSurface(), path)) << path;
    // Bars in the trace colour in both traces, none elsewhere on the panel.
    int lit = 0;
    for (CCoord y = 0; y < e.frame->getSurface().height(); ++y)
        for (CCoord x = 0; x < e.frame->getSurface().width(); ++x)
            if (e.frame->getSurface().pixel(x, y) == CPellixPlot::kTraceColor) {
                ASSERT_TRUE(kRemovedRect.pointInside({x, y}) || kOutputRect.pointInside({x, y}))
                    << x << ", " << y;
                ++lit;
            }
    EXPECT_GT(lit, 208 * 10);
}
