// The repair scan, white box: a hand-set mask and ring, a predictor table fitted to the ring's
// signal, and the ring read back after the scan.
#include "FftSorvaneProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

constexpr int kRing = 1155;
constexpr int kHop = 256;

// The amplitudes add up to at most 0.5, so a click of 0.9 lies above any tone sample and a repair
// that brings the tone back must change the stored value.
float tone(int n) {
    return 0.3f * static_cast<float>(std::sin(0.05 * n)) +
           0.2f * static_cast<float>(std::sin(0.13 * n + 1.0));
}

// A slow sine: a gap over one of its crests is filled with a peak above the gap's context.
float slowSine(int n) {
    return 0.5f * static_cast<float>(std::cos(2.0 * 3.14159265358979 * n / 60.0));
}

// Deterministic noise of about +-0.1.
float hashNoise(int n) {
    std::uint32_t h = static_cast<std::uint32_t>(n) * 2654435761u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return 0.2f * (static_cast<float>(h >> 8) / 16777216.0f - 0.5f);
}

struct Fixture {
    FftSorvane e{2, 1024, 16};
    FftSorvaneProbe probe{e};
    std::vector<std::vector<float>> clean; // the tones, per channel
    std::vector<std::vector<float>> ring;  // what was written, per channel

    // base is where mask entry 0 lands. The tones run on in ring order from base, with their
    // seam far from the stretch and the contexts around it.
    explicit Fixture(int base, float (*signal)(int) = tone) {
        probe.setRingRead((base + kMaskRingOffset) % kRing);
        clean.assign(2, std::vector<float>(kRing));
        for (int c = 0; c < 2; ++c)
            for (int n = 0; n < kRing; ++n)
                clean[c][static_cast<std::size_t>(n)] =
                    signal((n - base + 555 + kRing) % kRing + 1000 * c);
        ring = clean;
        for (int c = 0; c < 2; ++c)
            probe.ring().writeAt(ring[c].data(), c, kRing, 0);
        // Predictors of the ring's tones, slightly noisy so the fit is well conditioned.
        std::vector<double> x(2048), r(81);
        unsigned seed = 1;
        for (int n = 0; n < 2048; ++n) {
            seed = seed * 1664525u + 1013904223u;
            x[static_cast<std::size_t>(n)] =
                signal(n) + 1e-5 * (static_cast<double>(seed >> 8) / (1 << 24) - 0.5);
        }
        autocorrelate(x.data(), 2048, r.data(), 80);
        levinsonDurbin(r.data(), probe.predictors(), 80);
    }

    int base() const { return probe.base(); }

    // Marks ring positions start..start+len-1 as a click of `value` and sets the mask.
    void click(int c, int start, int len, float value, std::vector<int>& mask) {
        // Resizing keeps the entries already set, so several calls with one vector collect their
        // clicks in a single mask.
        mask.resize(kHop);
        for (int j = 0; j < len; ++j) {
            const int pos = (start + j) % kRing;
            ring[c][static_cast<std::size_t>(pos)] = value;
            // Position 5 with base 1100 gives entry 5 - 1100 + 1155 = 60. The click must lie
            // within 256 positions of base in ring order, or the index runs past the mask.
            const int i = (pos - base() + kRing) % kRing;
            mask[static_cast<std::size_t>(i)] = 1;
        }
        // The whole channel is written again, which also undoes earlier repairs in it, so clicks
        // are placed before the scan runs.
        probe.ring().writeAt(ring[c].data(), c, kRing, 0);
    }

    std::vector<float> now(int c) {
        std::vector<float> v(kRing);
        probe.ring().readFrom(v.data(), c, kRing, 0);
        return v;
    }

    // Ring positions that differ from what was written.
    std::vector<int> changed(int c) {
        // The comparison is exact, so even a tiny rewrite counts. A NaN differs from itself and
        // would be listed although nothing touched it.
        const std::vector<float> v = now(c);
        std::vector<int> at;
        for (int n = 0; n < kRing; ++n)
            if (v[static_cast<std::size_t>(n)] != ring[c][static_cast<std::size_t>(n)])
                at.push_back(n);
        return at;
    }
};

std::vector<int> positions(int start, int len) {
    std::vector<int> p;
    for (int j = 0; j < len; ++j)
        p.push_back((start + j) % kRing);
    // Sorting matches the ascending order of changed(): seven positions from 1150 become 0, 1,
    // 1150 to 1154.
    std::sort(p.begin(), p.end());
    return p;
}

} // namespace

TEST(FftSorvaneRepair, RepairsClicksOfTwoTo39SamplesAcrossTheRingsEnd) {
    struct Case {
        int base, start, length;
    };
    // The first click itself crosses the ring's end. The 39-sample one starts at 5, so its
    // 78-sample context reaches back to 1082, before base 1100, which is accepted while listening
    // is off.
    for (const Case& tc :
         {Case{1100, 1150, 7}, Case{1100, 1120, 2}, Case{1100, 5, 39}, Case{0, 100, 20}}) {
        Fixture f(tc.base);
        // A count above five puts the warm-up behind, so the very first click qualifies for
        // repair.
        f.probe.setWarmUp(10);
        std::vector<int> mask;
        f.click(0, tc.start, tc.length, 0.9f, mask);
        f.probe.setMask(0, mask);
        f.probe.repair(0);
        EXPECT_EQ(f.probe.lengths(), (std::vector<int>{tc.length})) << "start " << tc.start;
        EXPECT_EQ(f.changed(0), positions(tc.start, tc.length)) << "start " << tc.start;
        // The tones come back: the fit is far better than the click was.
        const std::vector<float> v = f.now(0);
        for (int j = 0; j < tc.length; ++j) {
            const int pos = (tc.start + j) % kRing;
            EXPECT_NEAR(v[static_cast<std::size_t>(pos)], f.clean[0][static_cast<std::size_t>(pos)],
                        0.01f)
                << "start " << tc.start << " +" << j;
        }
        EXPECT_EQ(f.probe.repairState(0), 0);
    }
}

TEST(FftSorvaneRepair, FirstFiveEndedClicksOverAllChannelsAreLeftAlone) {
    Fixture f(200);
    std::vector<int> m0, m1;
    for (int k = 0; k < 3; ++k) {
        f.click(0, 200 + 20 + 40 * k, 3, 0.9f, m0);
        f.click(1, 200 + 20 + 40 * k, 3, 0.9f, m1);
    }
    f.probe.setMask(0, m0);
    f.probe.setMask(1, m1);
    // The count is shared by the channels, so the order of the scans matters: channel 0 uses up
    // three of the five, and channel 1 loses only its first two clicks.
    f.probe.repair(0);
    EXPECT_TRUE(f.changed(0).empty());
    EXPECT_EQ(f.probe.warmUp(), 3);
    f.probe.repair(1);
    EXPECT_EQ(f.changed(1), positions(200 + 20 + 80, 3)) << "only the sixth is repaired";
    // The count reads 10 after the first repair, not 6.
    EXPECT_EQ(f.probe.warmUp(), 10);
}

TEST(FftSorvaneRepair, WarmUpCountStopsJustPastFive) {
    Fixture f(200);
    std::vector<int> ones(kHop);
    for (int i = 0; i < kHop; i += 8)
        ones[static_cast<std::size_t>(i)] = 1; // runs of one entry, not bridged: never qualify
    for (int scan = 0; scan < 3; ++scan) {
        f.probe.setMask(0, ones);
        f.probe.repair(0);
    }
    EXPECT_EQ(f.probe.warmUp(), 6);
    std::vector<int> mask;
    f.click(0, 300, 3, 0.9f, mask);
    f.probe.setMask(0, mask);
    f.probe.repair(0);
    EXPECT_EQ(f.changed(0), positions(300, 3));
    EXPECT_EQ(f.probe.warmUp(), 10);
}

TEST(FftSorvaneRepair, CountsButDoesNotRepairOneSampleAndLongClicks) {
    Fixture f(100);
    f.probe.setWarmUp(10);
    std::vector<int> mask;
    f.click(0, 101, 1, 0.9f, mask); // six clean entries before the next: not bridged
    f.click(0, 108, 40, 0.9f, mask);
    f.click(0, 169, 45, 0.9f, mask); // just past the last one's wide bridge
    f.click(0, 290, 39, 0.9f, mask); // its context clear of the others
    f.probe.setMask(0, mask);
    f.probe.repair(0);
    EXPECT_EQ(f.probe.lengths(), (std::vector<int>{1, 40, 45, 39}));
    EXPECT_EQ(f.changed(0), positions(290, 39));
    float bins[16];
    f.e.getHistogram(bins);
    EXPECT_FLOAT_EQ(bins[0], 0.97f);
    EXPECT_FLOAT_EQ(bins[15], 3.0f * 0.97f);

    // Channel 1's clicks are repaired but do not reach the histogram.
    std::vector<int> mask1;
    f.click(1, 130, 3, 0.9f, mask1);
    f.probe.setMask(1, mask1);
    f.probe.repair(1);
    EXPECT_EQ(f.changed(1), positions(130, 3));
    float after[16];
    f.e.getHistogram(after);
    EXPECT_EQ(after[0], bins[0]);
    EXPECT_EQ(after[15], bins[15]);
}

TEST(FftSorvaneRepair, RunAsLongAsTheRingIsTooLongNotWrapped) {
    // 1160 flagged positions would wrap into a length of 5.
    Fixture f(0);
    f.probe.setWarmUp(10);
    std::vector<int> ones(kHop, 1);
    for (int scan = 0; scan < 4; ++scan) {
        f.probe.setRingRead((kMaskRingOffset + scan * kHop) % kRing);
        f.probe.setMask(0, ones);
        f.probe.repair(0);
    }
    std::vector<int> tail(kHop, 0);
    std::fill(tail.begin(), tail.begin() + 136, 1);
    f.probe.setRingRead((kMaskRingOffset + 4 * kHop) % kRing);
    f.probe.setMask(0, tail);
    f.probe.repair(0);
    ASSERT_EQ(f.probe.lengths().size(), 1u);
    EXPECT_GE(f.probe.lengths()[0], 1155);
    EXPECT_TRUE(f.changed(0).empty());
}

TEST(FftSorvaneRepair, NotFiniteContextLeavesTheClick) {
    Fixture f(100);
    f.probe.setWarmUp(10);
    std::vector<int> mask;
    f.click(0, 150, 5, 0.9f, mask);
    // Five samples take a context of 10 on each side, so 145 falls within 140 to 149.
    f.ring[0][145] = std::numeric_limits<float>::quiet_NaN();
    f.probe.ring().writeAt(f.ring[0].data(), 0, kRing, 0);
    f.probe.setMask(0, mask);
    f.probe.repair(0);
    const std::vector<float> v = f.now(0);
    // The click is read directly because changed() would list the NaN at 145.
    for (int j = 0; j < 5; ++j)
        EXPECT_EQ(v[static_cast<std::size_t>(150 + j)], 0.9f);
}

TEST(FftSorvaneRepair, RepairThatWouldOvershootClickAndContextIsNotWritten) {
    // A gap of 6 over the sine's crest: the model puts the crest back, above its context.
    for (const auto& [clickValue, written] : {std::pair{0.1f, false}, std::pair{0.9f, true}}) {
        Fixture f(100, slowSine);
        f.probe.setWarmUp(10);
        // A hundred positions hold a full period of 60, so a crest is found, at 205. The gap is
        // then 202 to 207, and the highest context sample is about 0.476 at 208, below the
        // restored 0.5. Only the 0.9 click is higher than the repair.
        int crest = 150; // ring position where the sine peaks, well inside the stretch
        for (int n = 150; n < 250; ++n)
            if (f.clean[0][static_cast<std::size_t>(n)] >
                f.clean[0][static_cast<std::size_t>(crest)])
                crest = n;
        std::vector<int> mask;
        f.click(0, crest - 3, 6, clickValue, mask);
        f.probe.setMask(0, mask);
        f.probe.repair(0);
        // The click's length is recorded whether or not its repair is written.
        EXPECT_EQ(f.probe.lengths(), (std::vector<int>{6}));
        EXPECT_EQ(f.changed(0).empty(), !written) << "click of " << clickValue;
        if (written) {
            EXPECT_NEAR(f.now(0)[static_cast<std::size_t>(crest)], 0.5f, 0.01f);
        }
    }
}

TEST(FftSorvaneRepair, ASilentHopEndsTheClickBeingScannedLikeAnyOther) {
    // The stretch lies hundreds of samples before the silent hop: the click under way there is
    // measured, and listen shows that nothing was removed from a stretch that held none.
    for (bool listen : {false, true}) {
        FftSorvane e(1, 1024, 16);
        FftSorvaneProbe probe{e};
        std::vector<float> half(kRing, 0.5f);
        probe.ring().writeAt(half.data(), 0, kRing, 0);
        if (listen)
            e.enableListen();
        probe.setRepairState(0, 1, 500, 3);
        std::vector<float> zeros(kHop, 0.0f);
        float* io = zeros.data();
        e.process(&io, kHop);
        EXPECT_EQ(probe.repairState(0), 0);
        EXPECT_EQ(probe.lengths(), (std::vector<int>{3})) << "listen " << listen;
        std::vector<float> stretch(kHop);
        probe.ring().readFrom(stretch.data(), 0, kHop, probe.base());
        for (float v : stretch)
            ASSERT_EQ(v, listen ? 0.0f : 0.5f) << "listen " << listen;
    }
}

TEST(FftSorvaneRepair, ListenLeavesOnlyTheClampedRemovedSignal) {
    Fixture plain(300), listen(300);
    listen.e.enableListen();
    for (Fixture* f : {&plain, &listen}) {
        f->probe.setWarmUp(10);
        std::vector<int> mask;
        f->click(0, 400, 5, 3.0f, mask);
        // This click sits close to the tone, so what is removed stays within the limits, while the
        // click of 3.0 leaves at least 2.5 and is clamped.
        f->click(0, 450, 3, 0.05f + f->clean[0][450], mask);
        f->probe.setMask(0, mask);
        f->probe.repair(0);
    }
    const std::vector<float> repaired = plain.now(0);
    const std::vector<float> removed = listen.now(0);
    for (int k = 0; k < kHop; ++k) {
        const auto n = static_cast<std::size_t>(300 + k);
        // Where nothing was repaired the difference is zero, so listening mutes those samples.
        const float expected = std::clamp(plain.ring[0][n] - repaired[n], -1.0f, 1.0f);
        EXPECT_EQ(removed[n], expected) << "position " << n;
    }
    EXPECT_EQ(removed[400], 1.0f) << "limited to +-1";
    EXPECT_NE(removed[451], 0.0f);
    EXPECT_EQ(removed[299], listen.ring[0][299]) << "outside the stretch nothing changes";
}

TEST(FftSorvaneRepair, ListenRejectsContextsFromBeforeTheStretchInRingOrder) {
    // The context has to start after base: with base 1100, start 1106 takes it from 1100 and is
    // refused, while 1107 takes it from 1101 and passes. Start 20 passes too, because its context
    // at 14 is entry 69 in ring order, though its position is below base.
    struct Case {
        int base, start;
        bool repaired;
    };
    // Clicks of 3 take a context of 6 on each side.
    for (const Case& tc :
         {Case{1100, 20, true}, Case{1100, 1106, false}, Case{1100, 1107, true}, Case{2, 4, false},
          Case{2, 9, true}, Case{300, 306, false}, Case{300, 307, true}}) {
        Fixture f(tc.base);
        f.e.enableListen();
        f.probe.setWarmUp(10);
        std::vector<int> mask;
        f.click(0, tc.start, 3, 0.9f, mask);
        f.probe.setMask(0, mask);
        f.probe.repair(0);
        const std::vector<float> v = f.now(0);
        // While listening, a repaired click leaves its removed part and a refused one leaves zero,
        // so the middle sample tells them apart.
        EXPECT_EQ(v[static_cast<std::size_t>((tc.start + 1) % kRing)] != 0.0f, tc.repaired)
            << "base " << tc.base << ", start " << tc.start;
    }
}

TEST(FftSorvaneRepair, AnAcceptedRepairStaysNearItsContextsSwing) {
    // Predictors of a tone, a ring of noise: over a long gap the model swings past the noise
    // around it, though far less than the click did. Checked over gaps at many positions.
    int bounded = 0;
    for (int start = 120; start < 300; start += 12) {
        Fixture f(100, hashNoise);
        std::vector<double> x(2048), r(81);
        for (int n = 0; n < 2048; ++n)
            x[static_cast<std::size_t>(n)] = std::sin(0.1 * n) + 1e-4 * hashNoise(n);
        autocorrelate(x.data(), 2048, r.data(), 80);
        levinsonDurbin(r.data(), f.probe.predictors(), 80);
        f.probe.setWarmUp(10);
        std::vector<int> mask;
        f.click(0, start, 30, 3.0f, mask);
        f.probe.setMask(0, mask);
        f.probe.repair(0);
        const std::vector<float> v = f.now(0);
        // The context: 60 samples either side.
        float context = 0.0f, repaired = 0.0f;
        for (int n = start - 60; n < start + 90; ++n)
            if (n < start || n >= start + 30)
                context = std::max(context, std::fabs(v[static_cast<std::size_t>(n)]));
        for (int n = start; n < start + 30; ++n)
            repaired = std::max(repaired, std::fabs(v[static_cast<std::size_t>(n)]));
        ASSERT_EQ(f.changed(0), positions(start, 30)) << "gap at " << start;
        EXPECT_LE(repaired, 1.25f * context) << "gap at " << start;
        bounded += repaired > 1.2f * context;
    }
    EXPECT_GT(bounded, 0) << "the fixture must make the model overshoot";
}
