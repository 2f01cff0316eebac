// Input that fades into the subnormal range, then silence long enough for every decaying state to
// run out: nothing the engine keeps, hands on or publishes may become subnormal, since each
// operation on such a value takes the processor's slow path.
#include "FftSorvaneProbe.h"
#include "TestSignals.h"
#include "engine/declick/ClickLengthHistogram.h"
#include "engine/declick/FftSorvane.h"
#include "engine/product/WKSorvaneAlgo.h"
#include "plugin/product/WKSorvaneOpcodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace engine_signals;
using testing_support::Channels;
using testing_support::pointersAt;

namespace {

constexpr int kChannels = 4;
constexpr int kBlock = 1024;

// Crackly music, then the music fading by 1e-45 over a second, a stretch of subnormal samples
// and silence. The silence is long enough for the click-length histogram, decaying once per hop,
// to pass through the subnormal range.
Channels fadingIntoSubnormals() {
    constexpr int kClicky = 40000, kFade = 48000, kSubnormal = 8192, kSilence = 450000;
    constexpr int total = kClicky + kFade + kSubnormal + kSilence;
    Channels x = music(kChannels, total, 3);
    std::vector<int> lengths;
    for (int i = 0; i < 20; ++i)
        lengths.push_back(2 + i % 30);
    // Lengths 2 to 21, spaced 1800 apart from 2048: the last click falls near 36248, before the
    // fade starts at 40000.
    addClicks(x, lengths, 2048, 1800, 4);
    // About -0.00216 per sample. The gain falls below the smallest normal float, about 1.2e-38,
    // roughly 40500 samples into the fade, so its tail is subnormal as well.
    const double perSample = std::log(1e-45) / kFade;
    for (auto& ch : x)
        for (int i = kClicky; i < total; ++i) {
            // The gain is applied in double and rounded to float once, at the end. The stretch
            // after the fade holds 1 to 5000 times the smallest subnormal, far below the 2^23
            // multiples at which normal floats begin.
            float& v = ch[static_cast<std::size_t>(i)];
            if (i < kClicky + kFade)
                v = static_cast<float>(v * std::exp(perSample * (i - kClicky)));
            else if (i < kClicky + kFade + kSubnormal)
                v = std::numeric_limits<float>::denorm_min() * static_cast<float>(1 + i % 5000);
            else
                v = 0.0f;
        }
    return x;
}

// The first subnormal sample of rows[0..channels)[0..n), or -1.
int firstSubnormal(float* const* rows, int channels, int n) {
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < n; ++i)
            if (std::fpclassify(rows[c][i]) == FP_SUBNORMAL)
                return c * n + i;
    // A hit is one flat index: with n = 1024, 2053 means channel 2, sample 5.
    return -1;
}

} // namespace

TEST(Subnormals, AHistogramLeftAloneDecaysToExactlyZero) {
    ClickLengthHistogram h(16, 0.97f);
    const int lengths[] = {2, 2, 2, 12, 40};
    h.add(lengths, 5);
    // An update without clicks only decays the bins. At 0.97 per update a count of 1 would turn
    // subnormal after about 2870 updates, so 4000 go well past that point. Multiplying alone would
    // never reach zero: in round-to-nearest, 16 times the smallest subnormal times 0.97 rounds
    // back to itself.
    for (int update = 0; update < 4000; ++update) {
        h.add(nullptr, 0);
        for (int b = 0; b < 16; ++b)
            ASSERT_NE(std::fpclassify(h.getBin(b)), FP_SUBNORMAL)
                << "bin " << b << " after " << update << " updates";
    }
    for (int b = 0; b < 16; ++b)
        EXPECT_EQ(h.getBin(b), 0.0f);
}

TEST(Subnormals, TheEngineNeitherKeepsNorPassesThemOn) {
    Channels x = fadingIntoSubnormals();
    FftSorvane e(kChannels, kEngineFftSize, kHistogramBins);
    e.setMaxClickLength(static_cast<float>(kMaxClickLength));
    // These come to a threshold of 1e-4 and a detection factor of 4.6.
    e.setThreshold(std::pow(10.0f, -20.0f * 0.2f));
    e.setDetectionFactor(0.28f * 10.0f + 1.8f);
    FftSorvaneProbe probe{e};
    float bins[kHistogramBins];
    bool counted = false;
    const int total = static_cast<int>(x[0].size());
    // Whole blocks only: the last 400 of the 546192 samples, all silence, are not run.
    for (int at = 0; at + kBlock <= total; at += kBlock) {
        auto io = pointersAt(x, at);
        // Works in place, so from here on this block of x holds output, while later blocks are
        // still untouched input.
        e.process(io.data(), kBlock);
        ASSERT_EQ(firstSubnormal(io.data(), kChannels, kBlock), -1) << "output block at " << at;
        ASSERT_EQ(probe.firstSubnormal(), "") << "after the block at " << at;
        e.getHistogram(bins);
        // Remembered during the run, because the bins must be back at zero by the end and could no
        // longer show that clicks were found.
        counted = counted || bins[0] > 1.0f;
    }
    EXPECT_TRUE(counted) << "the fixture must count clicks";
    e.getHistogram(bins);
    for (float b : bins)
        EXPECT_EQ(b, 0.0f) << "the histogram has run out";
}

TEST(Subnormals, TheAlgorithmObjectNeitherOutputsNorPublishesThem) {
    const Channels x = fadingIntoSubnormals();
    // The histogram is published as a block of data, so its record with a byte size has to be
    // defined before the first publishMeters.
    struct Store : WKSorvaneOpcodes {
        Store() {
            ParameterRecord r;
            r.m_nIndex = kClickHistogram;
            r.size = kClickHistogramBytes;
            defineParameter(r);
        }
    } store;
    constexpr int kHostBlock = 700;
    WKSorvaneAlgo algo(kChannels, 48000, 0, kHostBlock);
    algo.setThreshold(0.2f);
    algo.setSensitivity(0.8f);
    Channels in = x, out = testing_support::zeros(kChannels, static_cast<int>(x[0].size()));
    const int total = static_cast<int>(x[0].size());
    // 700 is no multiple of the engine's hop of 256, so blocks end at varying places within a hop.
    // The last block has only 192 samples.
    for (int at = 0; at < total; at += kHostBlock) {
        const int n = std::min(kHostBlock, total - at);
        auto pi = pointersAt(in, at), po = pointersAt(out, at);
        // The qualified name picks the base's process, whatever WKSorvaneAlgo itself declares
        // under that name.
        algo.CAlgoBasis::process(pi.data(), po.data(), n);
        ASSERT_EQ(firstSubnormal(po.data(), kChannels, n), -1) << "output block at " << at;
        algo.publishMeters(&store);
        float meters[] = {store.getValue(kRemovedMin), store.getValue(kOutputMin),
                          store.getValue(kRemovedMax), store.getValue(kOutputMax)};
        // The meters, and then the bins, pass as a single channel, so a reported index is the
        // position in that array.
        float* row = meters;
        ASSERT_EQ(firstSubnormal(&row, 1, 4), -1) << "meters after the block at " << at;
        float bins[kClickHistogramBins];
        store.getData(kClickHistogram, bins, 0, 0, sizeof bins);
        row = bins;
        ASSERT_EQ(firstSubnormal(&row, 1, kClickHistogramBins), -1)
            << "histogram after the block at " << at;
    }
}
