// The whole product behind a recording host: audio with clicks through the real effect while the
// editor idles on a set clock, as a host's UI thread would drive it.
#include "editor/controls/PellixPlot.h"
#include "editor/product/WKSorvaneEditor.h"
#include "platform/gui/Clock.h"
#include "platform/gui/Frame.h"
#include "platform/gui/PngCodec.h"
#include "plugin/framework/OpcodesBasis.h"
#include "plugin/product/WKSorvaneOpcodes.h"
#include "plugin/product/WKSorvanePlugIn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<VstInt32, float>> g_automated;

VstIntPtr automationHost(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr, void*, float opt) {
    if (opcode == audioMasterAutomate)
        g_automated.emplace_back(index, opt);
    return opcode == audioMasterVersion ? 2400 : 0;
}

class ClockGuard {
public:
    ClockGuard() { gui::setTestClock(0); }
    ~ClockGuard() { gui::setTestClock(std::nullopt); }
    void advance(std::uint32_t ms) { gui::setTestClock(now += ms); }

    std::uint32_t now = 0;
};

// Music-like material with short clicks every 1500 samples, on every channel.
std::vector<float> crackly(int total) {
    std::vector<float> x(static_cast<std::size_t>(total));
    for (int i = 0; i < total; ++i)
        x[static_cast<std::size_t>(i)] =
            0.2f * static_cast<float>(std::sin(0.031 * i) + 0.5 * std::sin(0.0071 * i));
    for (int at = 3000; at + 3 < total; at += 1500) {
        x[static_cast<std::size_t>(at)] += 0.7f;
        x[static_cast<std::size_t>(at + 1)] -= 0.6f;
    }
    return x;
}

struct Product {
    Product() {
        EXPECT_TRUE(fx.initialize());
        editor = dynamic_cast<WKSorvaneEditor*>(fx.getEditor());
        fx.setSampleRate(44100.0f);
        fx.setBlockSize(512);
        fx.resume();
    }
    // One host block of the signal at pos, every channel the same.
    void process(const std::vector<float>& x, int pos) {
        float* in[kMaxChannels];
        float* out[kMaxChannels];
        for (int c = 0; c < kMaxChannels; ++c) {
            in[c] = const_cast<float*>(x.data()) + pos;
            out[c] = output[static_cast<std::size_t>(c)].data();
        }
        fx.processReplacing(in, out, 512);
    }

    WKSorvanePlugIn fx{automationHost};
    WKSorvaneEditor* editor = nullptr;
    std::vector<std::vector<float>> output{kMaxChannels, std::vector<float>(512)};
};

} // namespace

TEST(ProductEditor, ClicksMoveTheTracesAndTheEfficiencyMeter) {
    ClockGuard clock;
    Product p;
    ASSERT_TRUE(p.editor->open(nullptr));
    CPellixPlot* removed = p.editor->getUserInputPlot();
    CPellixPlot* output = p.editor->getUserOutputPlot();
    ASSERT_NE(removed, nullptr);
    ASSERT_NE(output, nullptr);
    ASSERT_NE(p.editor->getEfficiencyMeter(), nullptr);
    EXPECT_EQ(removed->getWriteIndex(), -1) << "a new opening starts empty";

    const std::vector<float> x = crackly(512 * 200);
    int columns = 0, lastIndex = -1;
    float removedPeak = 0.0f, efficiency = 0.0f;
    for (int block = 0; block < 200; ++block) {
        p.process(x, block * 512);
        // About 11.6 ms of audio per block: the editor idles every 10 ms.
        clock.advance(10);
        p.editor->idle();
        if (removed->getWriteIndex() != lastIndex) {
            ++columns;
            lastIndex = removed->getWriteIndex();
            removedPeak = std::max(removedPeak, removed->getColumnMax(lastIndex));
        }
        efficiency = std::max(efficiency, p.editor->getEfficiencyMeter()->getValue());
    }
    // 2000 ms of idling at one column per more than 50 ms: about 33 columns, never more than 40.
    EXPECT_GE(columns, 25);
    EXPECT_LE(columns, 40);
    EXPECT_GT(removedPeak, 0.1f) << "the removed clicks show, doubled";
    EXPECT_GT(output->getWriteIndex(), -1);
    EXPECT_GT(efficiency, 0.0f) << "the histogram's first bin moves the meter";

    // A headless render after processing, written to a PNG and read back: the editor's size,
    // opaque, and the removed trace has light columns on its dark screen.
    p.editor->idle();
    const std::string path = std::string(TEST_OUTPUT_DIR) + "/editor-processing.png";
    ASSERT_TRUE(writePngFile(p.editor->getFrame()->getSurface(), path));
    std::ifstream file(path, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file),
                                           std::istreambuf_iterator<char>()};
    const std::optional<Surface> image = decodePng(bytes);
    ASSERT_TRUE(image) << path << " is no PNG";
    ERect* rect = nullptr;
    ASSERT_TRUE(p.editor->getRect(&rect) && rect);
    EXPECT_EQ(image->width(), rect->right - rect->left);
    EXPECT_EQ(image->height(), rect->bottom - rect->top);
    EXPECT_GT(image->width(), 0);
    long opaque = 0;
    for (int y = 0; y < image->height(); ++y)
        for (int xx = 0; xx < image->width(); ++xx)
            opaque += image->pixel(xx, y).alpha == 255;
    EXPECT_EQ(opaque, long{image->width()} * image->height()) << "a panel, not a see-through one";
    const CRect trace = removed->getViewSize();
    int lit = 0;
    for (int y = trace.top; y < trace.bottom; ++y)
        for (int xx = trace.left; xx < trace.right; ++xx)
            lit += image->pixel(xx, y) == CPellixPlot::kTraceColor;
    EXPECT_GT(lit, 2 * columns);

    p.editor->close();
    ASSERT_TRUE(p.editor->open(nullptr));
    EXPECT_EQ(p.editor->getUserInputPlot()->getWriteIndex(), -1) << "reopened: empty again";
    p.editor->close();
}

TEST(ProductEditor, ResetSendsTheThreeDefaultsInOrder) {
    Product p;
    p.fx.setParameter(kThreshold, 0.9f);
    p.fx.setParameter(kSensitivity, 0.1f);
    p.fx.setParameter(kListen, 1.0f);
    ASSERT_TRUE(p.editor->open(nullptr));
    g_automated.clear();
    p.editor->resetParameters();
    // Listen has two steps: the host hears its old value before the new one.
    const std::vector<std::pair<VstInt32, float>> expected{
        {kThreshold, 0.2f}, {kSensitivity, 0.75f}, {kListen, 1.0f}, {kListen, 0.0f}};
    ASSERT_EQ(g_automated.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(g_automated[i].first, expected[i].first) << i;
        EXPECT_NEAR(g_automated[i].second, expected[i].second, 1e-6f) << i;
    }
    EXPECT_NEAR(p.fx.getParameter(kThreshold), 0.2f, 1e-6f);
    p.editor->close();
}

TEST(ProductEditor, WholePercentDisplays) {
    Product p;
    char text[32];
    struct Case {
        float value;
        const char* text;
    };
    for (const Case c : {Case{42.4f, "42%"}, Case{5.0f, " 5%"}, Case{100.0f, "100%"}}) {
        p.editor->valueToString(c.value, text, 0);
        EXPECT_STREQ(text, c.text);
    }
}
