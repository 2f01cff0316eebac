/*
 * Checks that CCollectSamples turns host calls of varying length into fixed blocks, one block
 * late, without losing or misplacing samples. Doubler supplies the block hook with a simple
 * formula, and expectedDoubled works out the same result from the whole signal at once for an
 * exact comparison. The other tests use small numbers worked by hand for null output, reset,
 * single frames and refused block sizes.
 */
#include "dsp/ProcessSamples.h"
#include "support/Blocks.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace testing_support;
using standardLib::CCollectSamples;

namespace {

// A hook that makes each block's output a known function of its input, so misrouted samples show.
class Doubler : public CCollectSamples<float> {
public:
    Doubler(int channels, int block) : CCollectSamples<float>(channels, block, channels) {}
    int blocks = 0;

protected:
    void processCollectedBlock(float** in, float** out) override {
        ++blocks;
        // Adding the channel number tells channels apart even where their inputs are equal: an
        // input of 3 gives 6 on channel 0 and 8 on channel 2.
        for (int c = 0; c < m_nOutputs; ++c)
            for (int i = 0; i < m_nBlockSize; ++i)
                out[c][i] = 2.0f * in[c][i] + static_cast<float>(c);
    }
};

Channels expectedDoubled(const Channels& x, int block) {
    Channels y = delayed(x, block);
    // The first block is forced to 0 because no hook result exists for it yet: the formula applied
    // to a delayed zero would give c instead.
    for (std::size_t c = 0; c < y.size(); ++c)
        for (std::size_t i = 0; i < y[c].size(); ++i)
            y[c][i] =
                i < static_cast<std::size_t>(block) ? 0.0f : 2.0f * y[c][i] + static_cast<float>(c);
    return y;
}

} // namespace

TEST(CollectSamples, ReblocksWithOneBlockOfLatency) {
    Doubler d(1, 4);
    std::vector<float> x{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, y(10, -1.0f);
    int pos = 0;
    // The second call brings the sample that fills the first block, so it returns 0, 2, 4, and the
    // last call returns 6, 8, 10, 12.
    for (int n : {3, 3, 4}) {
        float* in = x.data() + pos;
        float* out = y.data() + pos;
        d.process(&in, &out, n);
        pos += n;
    }
    const std::vector<float> expected{0, 0, 0, 0, 2, 4, 6, 8, 10, 12};
    EXPECT_EQ(y, expected);
    EXPECT_EQ(d.getLatency(), 4);
}

TEST(CollectSamples, BitExactUnderRandomHostSplits) {
    constexpr int kChannels = 3, kBlock = 64, kTotal = 5000;
    const Channels x = randomSignal(kChannels, kTotal, 11);
    const Channels expected = expectedDoubled(x, kBlock);
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        for (bool inPlace : {false, true}) {
            Doubler d(kChannels, kBlock);
            Channels in = x, out = zeros(kChannels, kTotal);
            int pos = 0;
            for (int n : randomSplit(kTotal, 3 * kBlock, seed)) {
                auto pi = pointersAt(in, pos);
                // In place, each output lands on an input slot, so a sample must be collected
                // before it is overwritten.
                auto po = inPlace ? pi : pointersAt(out, pos);
                d.process(pi.data(), po.data(), n);
                pos += n;
            }
            EXPECT_EQ(inPlace ? in : out, expected) << "seed " << seed << " in place " << inPlace;
        }
    }
}

TEST(CollectSamples, CallLengthsAndResets) {
    Doubler d(1, 4);
    std::vector<float> x(10, 1.0f), y(10, -1.0f);
    float* in = x.data();
    float* out = y.data();
    d.process(&in, &out, 0);
    EXPECT_EQ(d.blocks, 0);
    d.process(&in, &out, 10); // 2.5 blocks: two processed in this call
    EXPECT_EQ(d.blocks, 2);
    EXPECT_EQ(y[4], 2.0f);
    // Two samples are still pending from the call of 10, so these two fill the third block.
    d.process(&in, nullptr, 2); // completes a block, writes nothing
    EXPECT_EQ(d.blocks, 3);
    // The third block's result, all 2s, is still waiting here; without the reset the next call
    // would deliver it.
    d.reset();
    d.process(&in, &out, 4);
    EXPECT_EQ(y[0], 0.0f) << "after reset the next output block is silence";
    EXPECT_EQ(y[3], 0.0f);
}

TEST(CollectSamples, FrameVariantTakesOneSamplePerChannel) {
    Doubler d(3, 2);
    float f1[3] = {1, 2, 3}, f2[3] = {4, 5, 6}, f3[3] = {7, 8, 9}, f4[3] = {0, 0, 0};
    d.processFrameInPlace(f1);
    d.processFrameInPlace(f2);
    d.processFrameInPlace(f3);
    d.processFrameInPlace(f4);
    // With blocks of 2, the third frame receives the first one's result: 2*1+0, 2*2+1 and 2*3+2.
    // The fourth receives the second's, so its last channel is 2*6+2 = 14.
    EXPECT_EQ(f3[0], 2.0f);
    EXPECT_EQ(f3[1], 5.0f);
    EXPECT_EQ(f3[2], 8.0f);
    EXPECT_EQ(f4[2], 14.0f);
}

TEST(CollectSamples, RefusesABlockThatCouldNeverFill) {
    // A block of 0 would make process loop for ever on the first sample.
    for (int block : {0, -1, -1024})
        EXPECT_THROW(Doubler(1, block), std::invalid_argument) << "block " << block;
    EXPECT_NO_THROW(Doubler(1, 1));
}
