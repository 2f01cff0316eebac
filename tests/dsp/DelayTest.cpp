/*
 * Checks that the delay line returns its input unchanged after the set number of samples, whether
 * it is fed in blocks or single frames, in place or into separate arrays. State has to survive
 * from call to call but not a change of delay. The last test covers the bypass, which keeps
 * feeding its line while switched off.
 */
#include "dsp/Delay.h"
#include "support/Blocks.h"

#include <gtest/gtest.h>

using namespace testing_support;
using standardLib::CBypass;
using standardLib::CDelay;

TEST(Delay, DelaysAcrossCalls) {
    // Without a setDelay call the delay is the 4 given here, as the latency check below confirms.
    CDelay<float> d(1, 4);
    std::vector<float> a{1, 2, 3, 4, 5, 6}, b{7, 8};
    float* p = a.data();
    // Six samples go in and only 1 and 2 come out. The line then holds 3 to 6, so the next call
    // starts with 3.
    d.process(&p, &p, 6);
    EXPECT_EQ(a, (std::vector<float>{0, 0, 0, 0, 1, 2}));
    p = b.data();
    d.process(&p, &p, 2);
    EXPECT_EQ(b, (std::vector<float>{3, 4}));
    EXPECT_EQ(d.getLatency(), 4);
}

TEST(Delay, BitExactUnderRandomSplitsAndDelays) {
    constexpr int kChannels = 2, kTotal = 4000;
    const Channels x = randomSignal(kChannels, kTotal, 5);
    // Runs from no delay at all to 100, the full length the line is built with.
    for (int delay : {0, 1, 4, 37, 100}) {
        for (std::uint32_t seed : {7u, 8u}) {
            for (bool inPlace : {false, true}) {
                // A new line for each combination, so no samples remain from the run before.
                CDelay<float> d(kChannels, 100);
                d.setDelay(delay);
                Channels in = x, out = zeros(kChannels, kTotal);
                int pos = 0;
                for (int n : randomSplit(kTotal, 250, seed)) {
                    auto pi = pointersAt(in, pos);
                    auto po = inPlace ? pi : pointersAt(out, pos);
                    d.process(pi.data(), po.data(), n);
                    pos += n;
                }
                EXPECT_EQ(inPlace ? in : out, delayed(x, delay))
                    << "delay " << delay << " seed " << seed << " in place " << inPlace;
                EXPECT_EQ(d.getLatency(), delay);
            }
        }
    }
}

TEST(Delay, FramesMatchBlocks) {
    CDelay<float> d(2, 8);
    d.setDelay(3);
    const Channels x = randomSignal(2, 50, 3);
    Channels y = zeros(2, 50);
    for (int i = 0; i < 50; ++i) {
        // A frame holds one sample per channel and is overwritten with the samples from three
        // frames earlier.
        float frame[2] = {x[0][static_cast<std::size_t>(i)], x[1][static_cast<std::size_t>(i)]};
        d.processFrameInPlace(frame);
        y[0][static_cast<std::size_t>(i)] = frame[0];
        y[1][static_cast<std::size_t>(i)] = frame[1];
    }
    EXPECT_EQ(y, delayed(x, 3));
}

TEST(Delay, SetDelayRestartsFromSilence) {
    CDelay<float> d(1, 4);
    std::vector<float> a{9, 9, 9, 9, 9}, b{1, 2, 3, 4, 5};
    float* p = a.data();
    d.process(&p, &p, 5);
    // The line is full of 9s here. If setDelay kept them, the next two outputs would be 9 instead
    // of 0.
    d.setDelay(2);
    p = b.data();
    d.process(&p, &p, 5);
    EXPECT_EQ(b, (std::vector<float>{0, 0, 1, 2, 3}));
    // Drops the 4 and 5 still in the line; with no delay the input passes straight through.
    d.setDelay(0);
    std::vector<float> c{4, 5, 6};
    p = c.data();
    d.process(&p, &p, 3);
    EXPECT_EQ(c, (std::vector<float>{4, 5, 6}));
}

TEST(Bypass, LineKeepsRunningWhileOff) {
    CBypass<float> b(1, 4, 16);
    b.setDelay(3);
    std::vector<float> x{1, 2, 3, 4, 5}, out(5, -1.0f);
    float* in = x.data();
    float* o = out.data();
    // The switch is still off, yet these five samples must enter the line.
    b.process(&in, &o, 5);
    EXPECT_EQ(out, std::vector<float>(5, -1.0f)) << "switch off: caller's output untouched";
    b.setBypass(true);
    std::vector<float> y{6, 7, 8};
    in = y.data();
    // With a delay of 3 the line holds 3, 4, 5 at this point, and the new samples 6, 7, 8 push
    // them out.
    b.process(&in, &o, 3);
    EXPECT_EQ(out[0], 3.0f) << "samples that entered while off come out";
    EXPECT_EQ(out[1], 4.0f);
    EXPECT_EQ(out[2], 5.0f);
}
