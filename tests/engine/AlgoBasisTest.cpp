/*
 * Runs CAlgoBasis::process on a minimal subclass whose output is known in advance, so the host's
 * buffers show what the base does around processSamples. A call hands over the host's input and
 * output pointers and the block length and, where the case needs them, an accumulate flag and the
 * number of host outputs. Host outputs beyond the algorithm's own are zeroed unless they overlap
 * processed audio.
 */
#include "engine/framework/AlgoBasis.h"
#include "support/Blocks.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Writes channel c's input plus c + 1, so each host output shows where it came from.
class Tagging : public CAlgoBasis {
public:
    using CAlgoBasis::CAlgoBasis;
    int lastN = -1;

protected:
    // Writes through every out[c] without a null test, so process must hand it a real buffer even
    // for a channel the host left unconnected.
    void processSamples(float** in, float** out, int n) override {
        lastN = n;
        for (int c = 0; c < getNumOutputs(); ++c)
            for (int i = 0; i < n; ++i)
                out[c][i] = in[c][i] + static_cast<float>(c + 1);
    }
};

} // namespace

TEST(AlgoBasis, CopiesItsOutputsAndZeroesTheHostsSpareOutputs) {
    Tagging algo(2, 48000, 0, 8);
    EXPECT_EQ(algo.getNumOutputs(), 2) << "0 outputs means as many as inputs";
    Channels in = randomSignal(6, 8, 1), out = randomSignal(6, 8, 2);
    auto pi = pointersAt(in, 0), po = pointersAt(out, 0);
    algo.process(pi.data(), po.data(), 8, false, 6);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(out[c][i], in[c][i] + static_cast<float>(c + 1));
    for (int c = 2; c < 6; ++c)
        EXPECT_EQ(out[c], std::vector<float>(8, 0.0f)) << "spare output " << c;
}

TEST(AlgoBasis, SkipsNullOutputsAndNeverSilencesOutputsThatShareAProcessedBuffer) {
    // Hosts pass null for unconnected outputs, and some point several outputs at one buffer.
    Tagging algo(2, 48000, 0, 8);
    Channels in = randomSignal(2, 8, 3), buffers = randomSignal(2, 8, 4);
    auto pi = pointersAt(in, 0);
    float* const first = buffers[0].data();
    float* const spare = buffers[1].data();
    // Channel 1 unconnected; spare 2 is channel 0's buffer, spare 3 lies inside it, spare 4 is
    // its own buffer, spare 5 unconnected.
    std::vector<float*> po{first, nullptr, first, first + 3, spare, nullptr};
    // Zeroing first + 3 would wipe samples 3 to 7 of channel 0, so overlap has to be judged by
    // address range and not by equal pointers.
    algo.process(pi.data(), po.data(), 8, false, 6);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(buffers[0][i], in[0][i] + 1.0f) << "processed audio kept at " << i;
    EXPECT_EQ(buffers[1], std::vector<float>(8, 0.0f)) << "a spare output of its own is zeroed";

    algo.process(pi.data(), nullptr, 8, false, 6);
    std::vector<float*> none(6, nullptr);
    algo.process(pi.data(), none.data(), 8, true, 6);
    algo.process(pi.data(), none.data(), 8, false, 6);
    EXPECT_EQ(algo.lastN, 8);
}

TEST(AlgoBasis, AccumulatesAndHandlesEmptyBlocks) {
    Tagging algo(1, 44100, 1, 4);
    std::vector<float> in{1, 2, 3, 4}, out{10, 10, 10, 10};
    float* pi = in.data();
    float* po = out.data();
    // Accumulating adds to what the buffer already holds: 10 + (1 + 1) = 12 for the first sample.
    algo.process(&pi, &po, 4, true);
    EXPECT_EQ(out, (std::vector<float>{12, 13, 14, 15}));
    // An empty block still reaches processSamples, with n = 0, and leaves the buffer as it was.
    algo.process(&pi, &po, 0);
    EXPECT_EQ(algo.lastN, 0);
    EXPECT_EQ(out, (std::vector<float>{12, 13, 14, 15}));
}

TEST(AlgoBasis, DefaultsAndRefusals) {
    Tagging algo(1, 44100, 1, 4);
    EXPECT_EQ(algo.getLatency(), 0);
    EXPECT_EQ(algo.resume(), 0);
    EXPECT_EQ(algo.suspend(), 0);
    EXPECT_EQ(algo.setBypass(true), 0);
    algo.publishMeters(nullptr);
    EXPECT_THROW(Tagging(0, 44100, 0, 4), std::invalid_argument);
    EXPECT_THROW(Tagging(2, 44100, 2, 0), std::invalid_argument);
}
