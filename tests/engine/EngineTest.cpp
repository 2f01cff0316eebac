// The engine through its real entry point: delay, block-split invariance, repair quality,
// listen mode and robustness.
#include "TestSignals.h"
#include "engine/declick/Sorvane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

using namespace engine_signals;
using testing_support::Channels;

namespace {

// Written out as a number, so a change in the engine's delay fails a test instead of moving the
// expected alignment along with it.
constexpr int kLatency = 1154;

// The defaults that users get: normalised threshold 0.20, normalised sensitivity 0.80.
void userDefaults(Sorvane& e) {
    e.setDefaults();
    e.setThreshold(0.20f);
    e.setSensitivity(0.28f);
}

// Compares bytes, so equal NaN patterns match while 0 and -0 differ. The size check must come
// first, because memcmp reads a.size() samples from both vectors.
bool bitEqual(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// Crackly music: five clicks to pass the warm-up, then every length from 2 to 39 twice.
struct Crackly {
    Channels clean, in;
    std::vector<Click> clicks;
    static constexpr int kWarmUp = 5;

    // Builds 5 + 2 * 37 = 79 clicks, one length each. The clean copy is kept as the reference for
    // measuring repairs, and only in receives the clicks. The 4096 samples at either end leave
    // room for the engine's delay after the last click.
    explicit Crackly(int channels, std::uint32_t seed = 7) {
        std::vector<int> lengths(kWarmUp, 3);
        for (int rep = 0; rep < 2; ++rep)
            for (int len = 2; len <= 38; ++len)
                lengths.push_back(len);
        const int spacing = 1500;
        const int total = 4096 + spacing * static_cast<int>(lengths.size()) + 4096;
        clean = music(channels, total, seed);
        in = clean;
        clicks = addClicks(in, lengths, 4096, spacing, seed + 1);
    }
};

} // namespace

TEST(Engine, DelaysBitExactlyWhenNothingIsRepaired) {
    // White noise never has a first difference 11.8 times its mean one: nothing is detected.
    Channels in = testing_support::randomSignal(4, 9000, 3, 0.5f);
    Sorvane e(4, 48000.0f);
    e.setDefaults();
    e.setThreshold(0.0f);
    e.setSensitivity(1.0f);
    // The later tests shift by kLatency without asking the engine, so the two must agree.
    ASSERT_EQ(e.getLatency(), kLatency);
    const Channels out = run(e, in, 1000);
    const Channels expected = testing_support::delayed(in, kLatency);
    for (int c = 0; c < 4; ++c)
        EXPECT_TRUE(
            bitEqual(out[static_cast<std::size_t>(c)], expected[static_cast<std::size_t>(c)]))
            << "channel " << c;
}

TEST(Engine, SameOutputForAnySplitInPlaceOrNotAndForEveryEngine) {
    const Crackly sig(2);
    Sorvane whole(2, 48000.0f);
    userDefaults(whole);
    const Channels reference = run(whole, sig.in, static_cast<int>(sig.in[0].size()));
    // Without a repair on channel 0 the comparisons below would only show that a plain delay
    // survives splitting.
    ASSERT_FALSE(bitEqual(reference[0], testing_support::delayed(sig.in, kLatency)[0]))
        << "the fixture must repair something";

    for (std::uint32_t seed : {1u, 2u, 3u}) {
        // The reference engine runs at 48000 and this one at 44100, so equality also requires that
        // the sample rate does not change the output.
        Sorvane split(2, 44100.0f);
        userDefaults(split);
        Channels x = sig.in; // processed in place
        int at = 0;
        for (int n : testing_support::randomSplit(static_cast<int>(x[0].size()), 700, seed)) {
            // Input and output pointers are the same, so each block overwrites its own source.
            // Advancing at by n makes the blocks follow each other without gap or overlap.
            std::vector<float*> p = testing_support::pointersAt(x, at);
            ASSERT_EQ(split.process(p.data(), p.data(), n), n);
            at += n;
        }
        for (int c = 0; c < 2; ++c)
            EXPECT_TRUE(
                bitEqual(x[static_cast<std::size_t>(c)], reference[static_cast<std::size_t>(c)]))
                << "split seed " << seed << ", channel " << c;
    }
}

TEST(Engine, ThresholdParameterAtItsDefaultMatchesTheBuiltInThreshold) {
    const Crackly sig(1);
    Sorvane builtIn(1, 48000.0f), mapped(1, 48000.0f);
    builtIn.setDefaults();
    mapped.setDefaults();
    // 0.35 must map to exactly the threshold that setDefaults leaves in place. Changing either one
    // alone breaks the bit comparison.
    mapped.setThreshold(0.35f);
    EXPECT_TRUE(bitEqual(run(builtIn, sig.in)[0], run(mapped, sig.in)[0]));

    float bins[16];
    // Only the returned pointer is checked, not the bin contents. The next line requires that an
    // empty block accepts null channel arrays and reports 0 samples.
    EXPECT_EQ(mapped.getHistogram(bins), bins);
    EXPECT_EQ(mapped.process(nullptr, nullptr, 0), 0);
}

TEST(Engine, RepairsShortClicksOnMusicAtLeast20dBBelowTheClick) {
    const Crackly sig(2);
    Sorvane e(2, 48000.0f);
    userDefaults(e);
    const Channels out = run(e, sig.in);
    // The first kWarmUp clicks are left out, since they are there only to get the engine past its
    // warm-up.
    for (std::size_t i = Crackly::kWarmUp; i < sig.clicks.size(); ++i) {
        const Click& k = sig.clicks[i];
        const auto c = static_cast<std::size_t>(k.channel);
        // The repair spans the click and the sample before it.
        const int from = k.start - 1, n = k.length + 2;
        // The window runs from one sample before the click to one after it. A click of length 3
        // starting at 5596 is measured over 5595 to 5599.
        const double click = energy(sig.in[c], &sig.clean[c], from, n);
        // Dropping the first kLatency outputs lets the output, the input and the clean signal
        // share the same indices.
        std::vector<float> outAligned(out[c].begin() + kLatency, out[c].end());
        const double error = energy(outAligned, &sig.clean[c], from, n);
        // 20 dB on energies means that the remaining error is at most a hundredth of the click. A
        // perfect repair divides by 0, which gives infinity and passes.
        EXPECT_GE(10.0 * std::log10(click / error), 20.0)
            << "click " << i << " of length " << k.length << " at " << k.start << " on channel "
            << k.channel;
    }
}

TEST(Engine, LeavesLongerBurstsAlone) {
    // Bursts of 40 to 90 samples, each inside one hop of 256 so that one level governs it.
    Channels clean = music(1, 60000, 11);
    Channels in = clean;
    std::mt19937 rng(5);
    std::vector<Click> bursts;
    for (int i = 0; i < 12; ++i) {
        // Lengths rise by 5 from 40 to 90, and the twelfth burst starts again at 40. The starts
        // are 3000 samples apart, which keeps the 40-sample margins checked below well clear of
        // the next burst.
        const Click b{0, 4096 + 3000 * i + 256 + 60, 40 + 5 * (i % 11)};
        const std::vector<float> shape = clickShape(b.length, rng);
        for (int j = 0; j < b.length; ++j)
            in[0][static_cast<std::size_t>(b.start + j)] += shape[static_cast<std::size_t>(j)];
        bursts.push_back(b);
    }
    Sorvane e(1, 48000.0f);
    userDefaults(e);
    const Channels out = run(e, in);
    // The comparison is exact and takes in 40 samples on either side, so a repair that only
    // touches the edge of a burst fails as well.
    for (const Click& b : bursts)
        for (int i = b.start - 40; i < b.start + b.length + 40; ++i)
            ASSERT_EQ(out[0][static_cast<std::size_t>(i + kLatency)],
                      in[0][static_cast<std::size_t>(i)])
                << "burst of " << b.length << " at " << b.start << ", sample " << i;
}

TEST(Engine, ListenGivesWhatWasRemovedAndNothingElse) {
    Crackly sig(2, 21);
    // Digital silence over four whole hops on channel 1: its scans are skipped there.
    const int silentFrom = 20480, silentTo = 20480 + 1024;
    for (int i = silentFrom; i < silentTo; ++i)
        sig.in[1][static_cast<std::size_t>(i)] = sig.clean[1][static_cast<std::size_t>(i)] = 0.0f;

    Sorvane listen(2, 48000.0f), normal(2, 48000.0f);
    userDefaults(listen);
    userDefaults(normal);
    listen.setListen(true);
    const Channels removed = run(listen, sig.in);
    const Channels repaired = run(normal, sig.in);

    // Wherever the normal run repaired nothing, listen gives exactly 0: never dry audio, also
    // where a scan was skipped for silence.
    const Channels dry = testing_support::delayed(sig.in, kLatency);
    // A leak is a sample that the normal run passed unchanged although listen gave something other
    // than 0. The count is raised only when both hold, and the first index is kept for the failure
    // message.
    for (std::size_t c = 0; c < 2; ++c) {
        int leaks = 0, first = -1;
        for (std::size_t i = 0; i < dry[c].size(); ++i)
            if (repaired[c][i] == dry[c][i] && removed[c][i] != 0.0f && leaks++ == 0)
                first = static_cast<int>(i);
        EXPECT_EQ(leaks, 0) << "channel " << c << ", first at output sample " << first;
    }
    int matched = 0;
    for (std::size_t i = Crackly::kWarmUp; i < sig.clicks.size(); ++i) {
        const Click& k = sig.clicks[i];
        const auto c = static_cast<std::size_t>(k.channel);
        const int from = k.start - 1 + kLatency, n = k.length + 2;
        // What the repair removed: the delayed input minus the repaired output, limited to +-1.
        std::vector<float> expected(repaired[c].size());
        // j counts output samples, so the input that belongs to it lies kLatency earlier: output
        // 6750 goes with input 5596.
        for (int j = from; j < from + n; ++j) {
            const float v = sig.in[c][static_cast<std::size_t>(j - kLatency)] -
                            repaired[c][static_cast<std::size_t>(j)];
            expected[static_cast<std::size_t>(j)] = std::clamp(v, -1.0f, 1.0f);
        }
        const double mismatch = energy(removed[c], &expected, from, n);
        const double removedEnergy = energy(expected, nullptr, from, n);
        // A repair whose context reaches into the previously scanned stretch is not made.
        if (energy(removed[c], nullptr, from, n) == 0.0)
            continue;
        // The mismatch may hold at most 1% of the removed energy, as listen and the subtraction
        // need not round alike.
        EXPECT_LE(mismatch, removedEnergy * 0.01) << "click " << i;
        ++matched;
    }
    // The skip above would let a listen mode that is always silent pass, so at least 37 of the 74
    // clicks must really have been compared.
    EXPECT_GE(matched, static_cast<int>(sig.clicks.size() - Crackly::kWarmUp) / 2);
}

TEST(Engine, NonFiniteInputStaysInItsOwnDelayedSample) {
    const Crackly reference(3, 31);
    Sorvane clean(3, 48000.0f);
    userDefaults(clean);
    const Channels expected = run(clean, reference.in);

    const int at = 30000 + 100;
    // Each bad value gets a fresh engine, so nothing left over from the NaN run can affect the
    // infinity run.
    for (float bad :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        Channels in = reference.in;
        in[1][at] = bad;
        Sorvane e(3, 48000.0f);
        userDefaults(e);
        const Channels out = run(e, in);
        // Channels 0 and 2 must match the run without the bad value bit for bit, so channel 1 may
        // not influence their repairs.
        EXPECT_TRUE(bitEqual(out[0], expected[0]));
        EXPECT_TRUE(bitEqual(out[2], expected[2]));
        // The bad sample is due at 30100 + 1154 = 31254, and that one output is not checked. Any
        // other non-finite output would mean that the value had spread through a repair or through
        // state the engine keeps.
        for (std::size_t i = 0; i < out[1].size(); ++i)
            if (static_cast<int>(i) != at + kLatency) {
                ASSERT_TRUE(std::isfinite(out[1][i])) << "channel 1, output sample " << i;
            }
    }
}

TEST(Engine, ClearSilencesTheRingWhileTheStreamCarriesOn) {
    Channels in = testing_support::randomSignal(2, 6000, 9, 0.5f);
    Sorvane e(2, 48000.0f);
    e.setDefaults();
    e.setThreshold(0.0f);
    e.setSensitivity(1.0f);
    Channels first(2), second(2);
    for (int c = 0; c < 2; ++c) {
        first[c].assign(in[c].begin(), in[c].begin() + 3000);
        second[c].assign(in[c].begin() + 3000, in[c].end());
    }
    // This output is dropped; the run only fills the ring. Without the clear, the last 1154
    // samples of this half would open the next run's output.
    run(e, first, 3000);
    EXPECT_EQ(e.clear(), 0);
    const Channels out = run(e, second, 512);
    // After the clear come 1154 zeros, then the second half from its first sample, so clearing
    // neither shortens nor restarts the delay.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 3000; ++i)
            ASSERT_EQ(out[c][i], i < kLatency ? 0.0f : second[c][i - kLatency]) << c << " " << i;
}

TEST(Engine, RepairsClicksWithPredictorsOfTheCurrentSpectrum) {
    // Low partials, then high ones: a click after the change, filled in by a model of the first
    // section, would be smoothed over instead of continuing the waveform.
    constexpr int kRate = 48000, kChange = 40000, kTotal = 110000;
    const double low[] = {180.0, 310.0, 470.0}, high[] = {3100.0, 4700.0, 6900.0};
    Channels clean = testing_support::zeros(1, kTotal);
    std::mt19937 rng(17);
    std::normal_distribution<float> noise(0.0f, 5e-4f);
    for (int n = 0; n < kTotal; ++n) {
        const double* freqs = n < kChange ? low : high;
        double s = 0.0;
        for (int k = 0; k < 3; ++k)
            s += 0.08 * std::sin(2.0 * 3.14159265358979 * freqs[k] * n / kRate + k);
        clean[0][static_cast<std::size_t>(n)] = static_cast<float>(s) + noise(rng);
    }
    Channels in = clean;
    // The warm-up clicks before the change, the measured ones well after it.
    addClicks(in, std::vector<int>(Crackly::kWarmUp + 1, 3), 4096, 5000, 3);
    std::vector<int> lengths;
    for (int len = 4; len <= 30; len += 2)
        lengths.push_back(len);
    const std::vector<Click> clicks = addClicks(in, lengths, kChange + 8192, 4000, 5);

    Sorvane e(1, static_cast<float>(kRate));
    userDefaults(e);
    const Channels out = run(e, in);
    std::vector<float> outAligned(out[0].begin() + kLatency, out[0].end());
    // Fitted to the current section the repairs come out 40 dB and more below the clicks (one
    // of them may escape the detector); a table fitted once, to the first section, gives 10 dB.
    int good = 0;
    std::ostringstream report;
    for (const Click& k : clicks) {
        const int from = k.start - 1, n = k.length + 2;
        const double click = energy(in[0], &clean[0], from, n);
        const double error = energy(outAligned, &clean[0], from, n);
        const double gain = 10.0 * std::log10(click / error);
        good += gain >= 25.0;
        report << ' ' << k.length << ':' << static_cast<int>(gain);
    }
    EXPECT_GE(good, static_cast<int>(clicks.size()) - 1) << "length:dB" << report.str();
}
