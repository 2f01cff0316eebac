/*
 * Pins down a multichannel delay ring from two sides: frames stepped through it, and direct reads
 * and writes at ring positions. Stepping swaps each input sample for the one that went in a full
 * delay earlier and returns the read position, while the accessors reach samples still waiting in
 * the ring. The tests compare both with simple modulo arithmetic, then combine them by patching
 * waiting samples and stepping until they come out. Step numbers keep counting across calls,
 * because the ring keeps its positions between them.
 */
#include "engine/declick/DelayRing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

constexpr int kLength = 1155;
constexpr int kDelay = 1154;

// Values differ for every step and for up to eight channels, and none is 0 for s >= 0, so a zero
// output can only mean that no input has arrived yet. They stay far below 2^24, so the float
// conversion is exact.
float inputAt(int s, int c) {
    return static_cast<float>(s * 8 + c + 1);
}

// Steps frames from..to-1 of inputAt through the ring; returns the outputs and read positions.
struct Stepped {
    std::vector<std::vector<float>> out; // [step][channel]
    std::vector<int> readPos;
};

// Overwrites frame with the ring's output on each step, so the copy pushed into out is the delayed
// frame and not the input. To continue a stream, from must equal the number of frames the ring has
// already taken, or the expected positions no longer line up.
Stepped stepFrames(DelayRing& ring, int from, int to) {
    Stepped run;
    std::vector<float> frame(static_cast<std::size_t>(ring.getChannels()));
    for (int s = from; s < to; ++s) {
        for (int c = 0; c < ring.getChannels(); ++c)
            frame[static_cast<std::size_t>(c)] = inputAt(s, c);
        run.readPos.push_back(ring.step(frame.data()));
        run.out.push_back(frame);
    }
    return run;
}

std::vector<float> wholeRing(const DelayRing& ring, int channel) {
    std::vector<float> v(static_cast<std::size_t>(ring.getLength()));
    ring.readFrom(v.data(), channel, ring.getLength(), 0);
    return v;
}

} // namespace

TEST(DelayRing, DelaysEveryChannelByExactlyTheDelay) {
    struct Case {
        int channels, length, delay, effective;
    };
    // A delay of 0 or below selects half the length, rounded down: length 10 gives 5 and length 9
    // gives 4. The other rows use the delay as given, up to length - 1.
    const Case cases[] = {{2, kLength, kDelay, kDelay},
                          {1, 8, 3, 3},
                          {3, 10, 0, 5},
                          {1, 10, -4, 5},
                          {2, 9, 0, 4},
                          {1, 2, 1, 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "length " << k.length << " delay " << k.delay);
        DelayRing ring(k.channels, k.length, k.delay);
        EXPECT_EQ(ring.getDelay(), k.effective);
        // Three turns of the ring and a few steps more, so both positions wrap several times.
        const int steps = 3 * k.length + 5;
        std::vector<float> one(1);
        for (int s = 0; s < steps; ++s) {
            std::vector<float> frame(static_cast<std::size_t>(k.channels));
            for (int c = 0; c < k.channels; ++c)
                frame[static_cast<std::size_t>(c)] = inputAt(s, c);
            const int read = ring.step(frame.data());
            // The read position starts at length - delay and moves one place per step. With length
            // 8 and delay 3 it begins at 5 and wraps to 0 at step 3, just when the sample written
            // at position 0 is due.
            ASSERT_EQ(read, (k.length - k.effective + s) % k.length) << "step " << s;
            for (int c = 0; c < k.channels; ++c) {
                const float want = s >= k.effective ? inputAt(s - k.effective, c) : 0.0f;
                ASSERT_EQ(frame[static_cast<std::size_t>(c)], want) << "step " << s << " ch " << c;
                // The sample just taken waits at its input index modulo the length.
                ring.readFrom(one.data(), c, 1, s % k.length);
                ASSERT_EQ(one[0], inputAt(s, c));
            }
        }
    }
}

TEST(DelayRing, AccessorsWrapAtTheEndOfTheRing) {
    DelayRing ring(2, kLength, kDelay);
    std::vector<float> ramp(kLength), negRamp(kLength);
    for (int i = 0; i < kLength; ++i) {
        ramp[static_cast<std::size_t>(i)] = static_cast<float>(i);
        negRamp[static_cast<std::size_t>(i)] = static_cast<float>(-i);
    }
    ring.writeAt(ramp.data(), 0, kLength, 0);
    ring.writeAt(negRamp.data(), 1, kLength, 0);

    std::vector<float> three(3);
    // The end position is exclusive, and 0 and the full length name the same place, so both must
    // give the last three samples of the ring.
    for (int end : {0, kLength}) {
        ring.readBefore(three.data(), 0, 3, end);
        EXPECT_EQ(three, (std::vector<float>{1152, 1153, 1154})) << "end " << end;
    }
    // Starting on the last position, the read takes one sample there and continues at 0 and 1.
    ring.readFrom(three.data(), 0, 3, 1154);
    EXPECT_EQ(three, (std::vector<float>{1154, 0, 1}));
    ring.readFrom(three.data(), 1, 3, kLength);
    EXPECT_EQ(three, (std::vector<float>{0, -1, -2}));

    const float patch[3] = {-7, -8, -9};
    // The patch lands at 1154, 0 and 1. Channel 1 is compared afterwards to show that a wrapping
    // write stays in its own channel.
    ring.writeAt(patch, 0, 3, 1154);
    std::vector<float> expected = ramp;
    expected[1154] = -7;
    expected[0] = -8;
    expected[1] = -9;
    EXPECT_EQ(wholeRing(ring, 0), expected);
    EXPECT_EQ(wholeRing(ring, 1), negRamp);
}

TEST(DelayRing, AccessorsMatchAModuloReference) {
    DelayRing ring(2, kLength, kDelay);
    std::vector<std::vector<float>> model(2, std::vector<float>(kLength, 0.0f));
    std::vector<float> src(kLength), got(kLength), want(kLength);
    // Each written sample gets a new number that is never reused, so stale data from an earlier
    // round cannot pass for the current write.
    float next = 1.0f;
    for (int start : {0, 1, 577, 1153, 1154, kLength}) {
        for (int count : {0, 1, 2, 600, 1154, kLength}) {
            SCOPED_TRACE(testing::Message() << "position " << start << " count " << count);
            // Odd counts go to channel 1 and even ones to channel 0, so both channels get wrapping
            // writes and each also serves as the one that must not change.
            const int ch = count % 2;
            for (int i = 0; i < count; ++i)
                src[static_cast<std::size_t>(i)] = next++;
            ring.writeAt(src.data(), ch, count, start);
            for (int i = 0; i < count; ++i)
                model[static_cast<std::size_t>(ch)]
                     [static_cast<std::size_t>((start + i) % kLength)] =
                         src[static_cast<std::size_t>(i)];
            EXPECT_EQ(wholeRing(ring, 0), model[0]);
            EXPECT_EQ(wholeRing(ring, 1), model[1]);

            for (int c = 0; c < 2; ++c) {
                const auto& m = model[static_cast<std::size_t>(c)];
                // The -1 fill lies outside the written values, so an accessor that stores more
                // than count samples is caught by the comparison of the full vectors.
                got.assign(kLength, -1.0f);
                want.assign(kLength, -1.0f);
                ring.readFrom(got.data(), c, count, start);
                for (int i = 0; i < count; ++i)
                    want[static_cast<std::size_t>(i)] =
                        m[static_cast<std::size_t>((start + i) % kLength)];
                EXPECT_EQ(got, want) << "readFrom ch " << c;

                got.assign(kLength, -1.0f);
                ring.readBefore(got.data(), c, count, start);
                // Adding 2 * kLength keeps the left side of % from going negative, as C++ would
                // then return a negative remainder. For start 0, count 2 and i 0 the position is
                // 2308 % 1155 = 1153.
                for (int i = 0; i < count; ++i)
                    want[static_cast<std::size_t>(i)] =
                        m[static_cast<std::size_t>((start - count + i + 2 * kLength) % kLength)];
                EXPECT_EQ(got, want) << "readBefore ch " << c;
            }
        }
    }
}

TEST(DelayRing, WritesWhileWaitingReachTheOutput) {
    // The repair's pattern: overwrite samples already in the ring, across its end, and read
    // them out a full delay after they went in.
    DelayRing ring(2, kLength, kDelay);
    const int first = kLength + 1154; // lies at position 1154; the next two wrap to 0 and 1
    // Stops right after the third sample to be patched has gone in. The next write position is
    // then 2312 % 1155 = 2, and reading three samples back from there crosses the end of the ring.
    stepFrames(ring, 0, first + 3);
    std::vector<float> before(3);
    ring.readBefore(before.data(), 1, 3, (first + 3) % kLength);
    EXPECT_EQ(before, (std::vector<float>{inputAt(first, 1), inputAt(first + 1, 1),
                                          inputAt(first + 2, 1)}));
    const float repair[3] = {0.25f, 0.5f, 0.75f};
    ring.writeAt(repair, 1, 3, first % kLength);

    // Runs one step past the last patched sample, so the output is seen to return to the plain
    // input. The patch goes in at frames 2309 to 2311 and comes out at steps 3463 to 3465, on
    // channel 1 only.
    const Stepped run = stepFrames(ring, first + 3, first + kDelay + 4);
    for (int s = first + 3; s < first + kDelay + 4; ++s) {
        const auto& out = run.out[static_cast<std::size_t>(s - first - 3)];
        const int q = s - kDelay;
        EXPECT_EQ(out[0], inputAt(q, 0)) << "step " << s;
        const bool repaired = q >= first && q < first + 3;
        EXPECT_EQ(out[1], repaired ? repair[q - first] : inputAt(q, 1)) << "step " << s;
    }
}

TEST(DelayRing, ClearZeroesSamplesAndKeepsPositions) {
    DelayRing ring(2, kLength, kDelay);
    const int cleared = 500;
    stepFrames(ring, 0, cleared);
    ring.clear();
    EXPECT_EQ(wholeRing(ring, 0), std::vector<float>(kLength, 0.0f));
    EXPECT_EQ(wholeRing(ring, 1), std::vector<float>(kLength, 0.0f));

    const Stepped run = stepFrames(ring, cleared, cleared + 2 * kLength);
    for (int s = cleared; s < cleared + 2 * kLength; ++s) {
        const std::size_t i = static_cast<std::size_t>(s - cleared);
        // Step 500 must read position 501; a clear that also reset the positions would give 1.
        ASSERT_EQ(run.readPos[i], (s + 1) % kLength) << "step " << s;
        for (int c = 0; c < 2; ++c) {
            // The first frame after the clear comes out at step 500 + 1154 = 1654. Until then the
            // output is the cleared zeros.
            const float want = s - kDelay >= cleared ? inputAt(s - kDelay, c) : 0.0f;
            ASSERT_EQ(run.out[i][static_cast<std::size_t>(c)], want) << "step " << s;
        }
    }
}

TEST(DelayRing, BlockStepsEqualSingleStepsUnderAnySplit) {
    // The engine steps the ring a span at a time; any split must give what frame-by-frame
    // stepping gives, including the returned read position.
    constexpr int kChannels = 3, kTotal = 4 * kLength + 17;
    std::mt19937 rng(4);
    std::uniform_int_distribution<int> len(0, 300);
    for (int trial = 0; trial < 4; ++trial) {
        DelayRing single(kChannels, kLength, kDelay), block(kChannels, kLength, kDelay);
        // Both arrays begin as the same input and are overwritten in place, one by single steps
        // and the other by blocks, so they must end up equal.
        std::vector<std::vector<float>> want(kChannels, std::vector<float>(kTotal)), got = want;
        for (int s = 0; s < kTotal; ++s)
            for (int c = 0; c < kChannels; ++c)
                want[static_cast<std::size_t>(c)][static_cast<std::size_t>(s)] =
                    got[static_cast<std::size_t>(c)][static_cast<std::size_t>(s)] = inputAt(s, c);
        for (int pos = 0; pos < kTotal;) {
            // The draw can be 0, which tests an empty span, and the last span is cut to the
            // samples that remain.
            const int n = std::min(len(rng), kTotal - pos);
            int lastRead = -1;
            for (int s = pos; s < pos + n; ++s) {
                float frame[kChannels];
                for (int c = 0; c < kChannels; ++c)
                    frame[c] = want[static_cast<std::size_t>(c)][static_cast<std::size_t>(s)];
                lastRead = single.step(frame);
                for (int c = 0; c < kChannels; ++c)
                    want[static_cast<std::size_t>(c)][static_cast<std::size_t>(s)] = frame[c];
            }
            float* io[kChannels];
            for (int c = 0; c < kChannels; ++c)
                io[c] = got[static_cast<std::size_t>(c)].data() + pos;
            // The block call returns the read position of its last frame. An empty span has no
            // last frame, so its return value is not compared.
            const int read = block.stepBlock(io, n);
            if (n > 0) {
                ASSERT_EQ(read, lastRead) << "at " << pos;
            }
            pos += n;
        }
        ASSERT_EQ(got, want) << "trial " << trial;
    }
}
