// Clicks that the detector finds are repaired whole: up to the last loud sample and over a tail
// the detector let go of, when its flags fall apart into pieces, and next to digital silence.
#include "FftSorvaneProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kLatency = 1154;

// The click remover as users run it: threshold 0.20 and sensitivity 0.80, past its warm-up.
struct Engine {
    FftSorvane e{1, 1024, 16};
    FftSorvaneProbe probe{e};
    Engine() {
        e.setThreshold(std::pow(10.0f, -20.0f * 0.20f));
        e.setDetectionFactor(0.28f * 10.0f + 1.8f);
        probe.setWarmUp(10);
    }
    // The output lined up with the input.
    std::vector<float> run(std::vector<float> x) {
        x.resize(x.size() + kLatency, 0.0f);
        for (std::size_t at = 0; at < x.size(); at += 1000) {
            float* p = x.data() + at;
            e.process(&p, static_cast<int>(std::min<std::size_t>(1000, x.size() - at)));
        }
        return {x.begin() + kLatency, x.end()};
    }
};

float tone(int n) {
    return 0.3f * static_cast<float>(std::sin(0.031 * n)) +
           0.1f * static_cast<float>(std::sin(0.177 * n + 1.0));
}

// Error energy of y against the clean signal over [from, to).
double error(const std::vector<float>& y, const std::vector<float>& clean, int from, int to) {
    double e = 0.0;
    for (int i = from; i < to; ++i) {
        const double d = y[static_cast<std::size_t>(i)] - clean[static_cast<std::size_t>(i)];
        e += d * d;
    }
    return e;
}

} // namespace

TEST(FftSorvaneCoverage, ClickWithADecayingTailIsRepairedToItsLastLoudSample) {
    // A sharp click whose last samples decay smoothly: their differences fall below the
    // detector's thresholds, so the flags end with the difference into the first of them.
    const float body[] = {0.4f, -0.4f, 0.4f, 0.05f, 0.03f, 0.015f};
    for (int at : {6100, 7013}) {
        std::vector<float> clean(14000);
        for (int n = 0; n < 14000; ++n)
            clean[static_cast<std::size_t>(n)] = tone(n);
        std::vector<float> in = clean;
        for (int j = 0; j < 6; ++j)
            in[static_cast<std::size_t>(at + j)] += body[j];
        Engine eng;
        const std::vector<float> y = eng.run(in);
        const double before = error(in, clean, at - 2, at + 8);
        const double after = error(y, clean, at - 2, at + 8);
        // Left in the output, the first tail sample alone holds the gain to about 17 dB.
        EXPECT_GE(10.0 * std::log10(before / after), 20.0) << "click at " << at;
    }
}

TEST(FftSorvaneCoverage, RunsCloseTogetherAreOneClick) {
    struct Case {
        std::vector<int> flagged; // mask entries set
        std::vector<int> lengths;
    };
    const Case cases[] = {
        {{10, 11, 12, 13, 16, 17, 18}, {9}},        // two clean entries between: one click
        {{10, 11, 12, 13, 15, 16}, {7}},            // one between
        {{10, 11, 12, 13, 19, 20, 21}, {12}},       // five, the detector's hold: one click
        {{10, 11, 12, 13, 20, 21, 22}, {4, 3}},     // six between: two clicks
        {{10, 11, 12, 13, 14, 15, 22, 23}, {14}},   // a run of six bridges six
        {{10, 11, 12, 13, 14, 15, 23, 24}, {6, 2}}, // but not seven
        {{10, 12, 14, 16}, {7}},                    // flickering flags
        // A one-sided pulse, let go of at its crest: a long run bridges half its length.
        {{10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 28, 29, 30, 31, 32, 33}, {24}},
        {{10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 29, 30, 31}, {12, 3}}, // seven: two
    };
    for (const Case& tc : cases) {
        FftSorvane e(1, 1024, 16);
        FftSorvaneProbe probe{e};
        probe.setWarmUp(10);
        std::vector<float> ring(1155);
        for (int n = 0; n < 1155; ++n)
            ring[static_cast<std::size_t>(n)] = tone(n);
        probe.ring().writeAt(ring.data(), 0, 1155, 0);
        std::vector<double> x(1024), r(81);
        for (int n = 0; n < 1024; ++n)
            x[static_cast<std::size_t>(n)] = tone(n) + 1e-6 * ((n * 7919) % 101 - 50);
        autocorrelate(x.data(), 1024, r.data(), 80);
        levinsonDurbin(r.data(), probe.predictors(), 80);
        probe.setRingRead(200 + kMaskRingOffset);
        std::vector<int> mask(256, 0);
        for (int i : tc.flagged) {
            mask[static_cast<std::size_t>(i)] = 1;
            ring[static_cast<std::size_t>(200 + i)] += 0.5f;
        }
        probe.ring().writeAt(ring.data(), 0, 1155, 0);
        probe.setMask(0, mask);
        probe.repair(0);
        EXPECT_EQ(probe.lengths(), tc.lengths) << "first flag " << tc.flagged.front();
        // The samples between the pieces are repaired with them: none is left above the tone.
        std::vector<float> now(1155);
        probe.ring().readFrom(now.data(), 0, 1155, 0);
        if (tc.lengths.size() == 1) {
            for (int n = 200 + tc.flagged.front(); n <= 200 + tc.flagged.back(); ++n)
                EXPECT_NEAR(now[static_cast<std::size_t>(n)], tone(n), 0.02f) << "position " << n;
        }
    }
}

TEST(FftSorvaneCoverage, PulsesLetGoOfAtTheirCrestAreRepairedWhole) {
    // A one-sided half sine: its flags break off at the crest, where its differences are
    // smallest, and come back on its way down.
    for (const auto& [at, length] : {std::pair{6100, 21}, std::pair{7013, 17}}) {
        std::vector<float> clean(14000);
        for (int n = 0; n < 14000; ++n)
            clean[static_cast<std::size_t>(n)] = tone(n);
        std::vector<float> in = clean;
        for (int j = 0; j < length; ++j)
            in[static_cast<std::size_t>(at + j)] +=
                0.5f * static_cast<float>(std::sin(3.14159265 * (j + 0.5) / length));
        Engine eng;
        const std::vector<float> y = eng.run(in);
        const int from = at - 1, to = at + length + 1;
        EXPECT_GE(10.0 * std::log10(error(in, clean, from, to) / error(y, clean, from, to)), 20.0)
            << length << " samples at " << at;
    }
}

TEST(FftSorvaneCoverage, ClicksInAndJustBeforeAPauseAreRepaired) {
    // The tone stops at 9000 and digital silence follows. When the stretch holding either click
    // is scanned, the newest hop is already silent.
    constexpr int kPause = 9000;
    std::vector<float> clean(16000, 0.0f);
    for (int n = 0; n < kPause; ++n)
        clean[static_cast<std::size_t>(n)] = tone(n);
    std::vector<float> in = clean;
    const int before = kPause - 400, inside = kPause + 300;
    for (int j = 0; j < 4; ++j)
        in[static_cast<std::size_t>(before + j)] += j % 2 ? -0.9f : 0.9f;
    for (int j = 0; j < 5; ++j)
        in[static_cast<std::size_t>(inside + j)] = j % 2 ? -0.3f : 0.3f;
    Engine eng;
    const std::vector<float> y = eng.run(in);
    EXPECT_GE(10.0 * std::log10(error(in, clean, before - 2, before + 6) /
                                error(y, clean, before - 2, before + 6)),
              20.0);
    for (int n = kPause; n < 16000; ++n)
        ASSERT_EQ(y[static_cast<std::size_t>(n)], 0.0f) << "the pause is silent again at " << n;
}

TEST(FftSorvaneCoverage, AClickWithALongDecayingTailIsRepairedWhole) {
    // The tail decays below the detector's thresholds long before it ends; left in the context,
    // it bends the whole repair. A fast decay outlasts the run's bridge by many samples.
    struct Case {
        int length;
        float up, down, decay;
    };
    for (const Case& tc : {Case{24, 0.3f, -0.2f, 3.0f}, Case{32, 0.3f, -0.2f, 3.0f},
                           Case{26, 0.3f, -0.3f, 5.0f}, Case{34, 0.3f, -0.3f, 5.0f}}) {
        constexpr int kAt = 6100;
        std::vector<float> clean(14000);
        for (int n = 0; n < 14000; ++n)
            clean[static_cast<std::size_t>(n)] = tone(n);
        std::vector<float> in = clean;
        for (int j = 0; j < tc.length; ++j)
            in[static_cast<std::size_t>(kAt + j)] +=
                (j % 2 ? tc.down : tc.up) *
                std::exp(-tc.decay * static_cast<float>(j) / static_cast<float>(tc.length));
        Engine eng;
        const std::vector<float> y = eng.run(in);
        // Without the tail the repair gains 8 to 25 dB.
        EXPECT_GE(10.0 * std::log10(error(in, clean, kAt - 2, kAt + tc.length + 2) /
                                    error(y, clean, kAt - 2, kAt + tc.length + 2)),
                  30.0)
            << "click of " << tc.length << " decaying by " << tc.decay;
    }
}
