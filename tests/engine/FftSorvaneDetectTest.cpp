// The spectral gate and the click detector, white box: a residual is set by hand (or produced
// from input) and the mask is read back.
#include "FftSorvaneProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace {

constexpr int kHop = 256;

std::vector<int> flagged(const int* mask) {
    std::vector<int> at;
    for (int k = 0; k < kHop; ++k)
        if (mask[k])
            at.push_back(k);
    return at;
}

// A residual hop whose absolute first differences are given in units of the hop's level: the
// unlisted differences share what is left of the 256 units, so the level is exactly `level`
// up to rounding. Signs alternate to keep the residual bounded.
std::vector<float> residualWithDiffs(const std::map<int, float>& units, float level, float& prev) {
    float listed = 0.0f;
    for (const auto& [k, u] : units)
        listed += u;
    const float filler =
        (256.0f - listed) / static_cast<float>(kHop - static_cast<int>(units.size()));
    std::vector<float> r(kHop);
    float sign = 1.0f;
    for (int k = 0; k < kHop; ++k) {
        const auto it = units.find(k);
        const float u = it == units.end() ? filler : it->second;
        prev += sign * u * level;
        sign = -sign;
        r[static_cast<std::size_t>(k)] = prev;
    }
    return r;
}

} // namespace

TEST(FftSorvaneDetect, SpikeThroughTheGateFlagsItsTwoDifferences29EntriesLater) {
    for (float factor : {3.0f, 11.8f, 100.0f}) {
        FftSorvane e(1, 1024, 16);
        FftSorvaneProbe probe{e};
        e.setThreshold(1e30f); // removes nothing
        e.setDetectionFactor(factor);
        const float h = 1e-3f;
        const int q = 300; // its residual differences fall at hop 3, entries 44 and 45
        std::vector<float> x(kHop);
        for (int hop = 0; hop < 6; ++hop) {
            std::fill(x.begin(), x.end(), 0.0f);
            if (hop == 1)
                x[q - kHop] = h;
            float* io = x.data();
            e.process(&io, kHop);
            if (hop == 3) {
                // Residual entry 44 is input 300: two differences of h over 256 samples.
                EXPECT_NEAR(probe.hop(0)[44], h, h * 1e-5f);
                EXPECT_NEAR(probe.level(0), h / 128.0f, h / 128.0f * 0.01f);
                EXPECT_EQ(flagged(probe.mask(0)), (std::vector<int>{73, 74})) << "F " << factor;
                EXPECT_EQ(probe.detectState(0), 0) << "ends five samples after the second";
            } else {
                EXPECT_TRUE(flagged(probe.mask(0)).empty()) << "hop " << hop << ", F " << factor;
            }
        }
    }
}

TEST(FftSorvaneDetect, GateRemovesTonesSoThatASmallSpikeStandsOut) {
    // A 0.5 sine at an exact bin frequency hides a 0.05 spike from the detector unless the gate
    // takes the sine out.
    for (const auto& [threshold, expectFlags] : {std::pair{1e30f, false}, std::pair{1e-6f, true}}) {
        FftSorvane e(1, 1024, 16);
        FftSorvaneProbe probe{e};
        e.setThreshold(threshold);
        std::vector<float> x(kHop);
        bool any = false;
        for (int hop = 0; hop < 8; ++hop) {
            for (int k = 0; k < kHop; ++k)
                x[static_cast<std::size_t>(k)] =
                    0.5f * static_cast<float>(
                               std::sin(2.0 * 3.14159265358979 * 20.0 * (hop * kHop + k) / 1024.0));
            if (hop == 4)
                x[100] += 0.05f;
            float* io = x.data();
            e.process(&io, kHop);
            if (hop >= 6)
                any = any || !flagged(probe.mask(0)).empty();
        }
        EXPECT_EQ(any, expectFlags) << "threshold " << threshold;
    }
}

TEST(FftSorvaneDetect, BackExtensionAndHoldMarkTheRun) {
    // Level 1e-3 and F = 4: strong above 4 units, back-extension above 2.8, medium above 2.
    // Every case has its strong difference at 100.
    struct Case {
        const char* what;
        std::map<int, float> units;
        std::set<int> expected;
    };
    const std::vector<Case> cases = {
        {"weak predecessors", {{97, 2.5f}, {98, 2.5f}, {99, 2.5f}, {100, 6.0f}}, {100}},
        {"predecessors at 1 and 4", {{96, 3.5f}, {99, 3.5f}, {100, 6.0f}}, {96, 97, 98, 99, 100}},
        {"bridges two weak ones",
         {{94, 3.5f}, {97, 3.5f}, {100, 6.0f}},
         {94, 95, 96, 97, 98, 99, 100}},
        {"stops at the third weak one", {{96, 3.5f}, {100, 6.0f}}, {100}},
        {"medium run ends five after the strong one",
         {{100, 6.0f},
          {101, 3.0f},
          {102, 3.0f},
          {103, 3.0f},
          {104, 3.0f},
          {105, 3.0f},
          {106, 3.0f},
          {107, 3.0f}},
         {100, 101, 102, 103, 104, 105}},
        {"a strong one holds the click open",
         {{100, 6.0f}, {103, 6.0f}, {106, 3.0f}, {108, 3.0f}},
         {100, 101, 102, 103, 104, 105, 106, 107, 108}},
    };
    for (const Case& tc : cases) {
        FftSorvane e(1, 1024, 16);
        FftSorvaneProbe probe{e};
        e.setDetectionFactor(4.0f);
        float prev = 0.0f;
        const std::vector<float> r = residualWithDiffs(tc.units, 1e-3f, prev);
        std::copy(r.begin(), r.end(), probe.hop(0));
        probe.detect(0);
        ASSERT_NEAR(probe.level(0), 1e-3f, 1e-3f * 1e-4f) << tc.what;
        std::vector<int> expected;
        for (int k : tc.expected)
            expected.push_back(k + 29);
        EXPECT_EQ(flagged(probe.mask(0)), expected) << tc.what;
        EXPECT_EQ(probe.detectState(0), 0) << tc.what;
    }
}

TEST(FftSorvaneDetect, RegistersCarryFlagsAndDifferencesAcrossHops) {
    // Hop A leaves a click open (channel 0) and back-extension candidates (channel 1) that hop
    // B's strong difference reaches.
    FftSorvane e(2, 1024, 16);
    FftSorvaneProbe probe{e};
    e.setDetectionFactor(4.0f);
    float prev0 = 0.0f, prev1 = 0.0f;
    // Channel 0: strong at A:252, so its flag appears only in B's mask.
    // Channel 1: extension candidates at A:253 and A:255, strong at B:2.
    const std::vector<float> a0 = residualWithDiffs({{252, 6.0f}}, 1e-3f, prev0);
    const std::vector<float> a1 = residualWithDiffs({{253, 3.5f}, {255, 3.5f}}, 1e-3f, prev1);
    std::copy(a0.begin(), a0.end(), probe.hop(0));
    std::copy(a1.begin(), a1.end(), probe.hop(1));
    probe.detect(0);
    probe.detect(1);
    EXPECT_TRUE(flagged(probe.mask(0)).empty());
    EXPECT_TRUE(flagged(probe.mask(1)).empty());
    EXPECT_EQ(probe.detectState(0), 1) << "the click is still open at the hop's end";

    const std::vector<float> b0 = residualWithDiffs({}, 1e-3f, prev0);
    const std::vector<float> b1 = residualWithDiffs({{2, 6.0f}}, 1e-3f, prev1);
    std::copy(b0.begin(), b0.end(), probe.hop(0));
    std::copy(b1.begin(), b1.end(), probe.hop(1));
    probe.detect(0);
    probe.detect(1);
    // A:k is entry k + 29 - 256 of B's mask; B:k is entry k + 29.
    EXPECT_EQ(flagged(probe.mask(0)), (std::vector<int>{25}));
    EXPECT_EQ(flagged(probe.mask(1)), (std::vector<int>{26, 27, 28, 29, 30, 31}));
}
