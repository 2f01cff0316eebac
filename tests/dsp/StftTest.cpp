#include "dsp/Stft.h"
#include "dsp/Fft.h"
#include "support/Blocks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <vector>

using namespace testing_support;
using standardLib::CStft;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kN = 1024, kHop = 256, kM = 512; // the engine's configuration
// Full scale is 1. The forward and inverse transforms leave about 9e-8 rms of rounding on a
// sample and up to about 4.2e-7 (7 ulps just below 1) over these runs.
constexpr double kTolerance = 5e-7;

// Called between analyze and synthesize with the hop index and each channel's spectrum.
using SpectrumEdit = std::function<void(int hop, std::vector<float*>& re, std::vector<float*>& im)>;

// Feeds x hop by hop the way the engine does (the same frames arrays to both calls, so the
// output replaces the input); the spectrum arrays hold N floats each.
Channels run(CStft& stft, const Channels& x, const SpectrumEdit& edit = {}) {
    const int hop = stft.getHop(), N = stft.getSize();
    const int channels = static_cast<int>(x.size()), hops = static_cast<int>(x[0].size()) / hop;
    Channels y = x, re = zeros(channels, N), im = zeros(channels, N);
    auto pr = pointersAt(re, 0), pi = pointersAt(im, 0);
    for (int t = 0; t < hops; ++t) {
        auto frames = pointersAt(y, t * hop);
        EXPECT_EQ(stft.analyze(frames.data(), pr.data(), pi.data()), 0);
        if (edit)
            edit(t, pr, pi);
        EXPECT_EQ(stft.synthesize(frames.data(), pr.data(), pi.data()), 0);
    }
    return y;
}

double maxDifference(const std::vector<float>& a, const std::vector<float>& b, std::size_t from,
                     std::size_t to) {
    double worst = 0.0;
    for (std::size_t n = from; n < to; ++n)
        worst = std::max(worst, std::abs(static_cast<double>(a[n]) - b[n]));
    return worst;
}

} // namespace

TEST(Stft, GivesBackItsInputDelayed) {
    struct Case {
        int N, window, padFront, padBack;
        int delay; // padFront + hop
    };
    const Case cases[] = {
        {kN, CStft::kHann, -1, -1, 512},    {kN, CStft::kRectangular, -1, -1, 512},
        {kN, CStft::kHamming, -1, -1, 512}, {kN, CStft::kBlackman, -1, -1, 512},
        {kN, CStft::kHann, 0, 512, 256},    {kN, CStft::kHann, 512, 0, 768},
        {kN, CStft::kHann, 128, 384, 384},  {kN, CStft::kHann, 256, 512, 384}, // 4 x hop < N
        {64, CStft::kHann, -1, -1, 32},     {16, CStft::kHamming, -1, -1, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "N " << c.N << " window " << c.window << " pads "
                                        << c.padFront << "/" << c.padBack);
        CStft stft(2, 2, c.N, c.window, c.padFront, c.padBack);
        EXPECT_EQ(stft.getLatency(), c.delay);
        const int hop = stft.getHop(), M = stft.getWindowLength();
        const Channels x = randomSignal(2, 40 * hop, 11);
        const Channels y = run(stft, x);
        for (std::size_t ch = 0; ch < 2; ++ch) {
            double worst = 0.0;
            for (int n = 0; n < 40 * hop; ++n) {
                const int from = n - c.delay;
                // Gain at the sample's place k in its hop: N (w[k] + w[k + hop]).
                const int k = ((from % hop) + hop) % hop;
                const double gain =
                    c.window == CStft::kBlackman ? 0.84 + 0.16 * std::cos(4.0 * kPi * k / M) : 1.0;
                const double expected =
                    from < 0 ? 0.0 : gain * x[ch][static_cast<std::size_t>(from)];
                worst = std::max(worst, std::abs(y[ch][static_cast<std::size_t>(n)] - expected));
            }
            EXPECT_LT(worst, kTolerance) << "channel " << ch;
        }
    }
}

TEST(Stft, AnalysisSpectrumCarriesTheWindowOverN) {
    // A constant 1 gives X[0] = sum of the window / N = 0.25; a cosine of amplitude A on bin
    // 100 gives |X[100]| = A / 8 (the window's mean, 1/4 of the frame, times A / 2).
    CStft stft(2, 2, kN, CStft::kHann);
    Channels x = zeros(2, 3 * kHop);
    for (int n = 0; n < 3 * kHop; ++n) {
        x[0][static_cast<std::size_t>(n)] = 1.0f;
        x[1][static_cast<std::size_t>(n)] =
            static_cast<float>(0.5 * std::cos(2.0 * kPi * 100 * n / kN));
    }
    float X0 = 0.0f, X0im = 1.0f, X100 = 0.0f;
    run(stft, x, [&](int hop, std::vector<float*>& re, std::vector<float*>& im) {
        if (hop != 2)
            return;
        X0 = re[0][0];
        X0im = im[0][0];
        X100 = std::hypot(re[1][100], im[1][100]);
    });
    EXPECT_NEAR(X0, 0.25, 1e-7);
    EXPECT_EQ(X0im, 0.0f);
    EXPECT_NEAR(X100, 0.5 / 8, 1e-7);
}

TEST(Stft, ChangingOneHopsSpectrumTouchesExactlyItsFourOutputHops) {
    constexpr int kHops = 16, kChanged = 6;
    const Channels x = randomSignal(1, kHops * kHop, 21);
    // A frame that fills all N samples, pads included, and its spectrum.
    const std::vector<float> g = randomSignal(1, kN, 22, 1.0f / kN)[0];
    std::vector<float> gRe(kN / 2 + 1), gIm(kN / 2 + 1);
    standardLib::CFft<float>(kN).forward(g.data(), gRe.data(), gIm.data());

    auto unchanged = [&] {
        CStft stft(1, 1, kN, CStft::kHann);
        return run(stft, x)[0];
    }();
    auto replaced = [&](bool byG) {
        CStft stft(1, 1, kN, CStft::kHann);
        return run(stft, x, [&](int hop, std::vector<float*>& re, std::vector<float*>& im) {
            if (hop != kChanged)
                return;
            for (int k = 0; k <= kN / 2; ++k) {
                re[0][k] = byG ? gRe[static_cast<std::size_t>(k)] : 0.0f;
                im[0][k] = byG ? gIm[static_cast<std::size_t>(k)] : 0.0f;
            }
        })[0];
    };
    const std::vector<float> zeroed = replaced(false), byFrame = replaced(true);

    const auto hopStart = [](int t) { return static_cast<std::size_t>(t * kHop); };
    for (int t = 0; t < kHops; ++t) {
        SCOPED_TRACE(testing::Message() << "output hop " << t);
        const int j = t - kChanged; // which quarter of the changed frame this hop reads
        if (j < 0 || j > 3) {
            for (std::size_t n = hopStart(t); n < hopStart(t + 1); ++n) {
                ASSERT_EQ(zeroed[n], unchanged[n]) << n;
                ASSERT_EQ(byFrame[n], unchanged[n]) << n;
            }
            continue;
        }
        double worst = 0.0, worstFrame = 0.0;
        for (int k = 0; k < kHop; ++k) {
            const std::size_t n = hopStart(t) + static_cast<std::size_t>(k);
            // Without the changed frame, hops 1 and 2 keep only the neighbouring frame's half
            // of the Hann window: 0.5 + 0.5 cos and 0.5 - 0.5 cos of the input two hops back.
            double expected = unchanged[n];
            if (j == 1 || j == 2) {
                const double c = 0.5 * std::cos(2.0 * kPi * k / kM);
                expected = (j == 1 ? 0.5 + c : 0.5 - c) * x[0][n - 2 * kHop];
            }
            worst = std::max(worst, std::abs(zeroed[n] - expected));
            // The replacement adds N g, a quarter of it to each of the four hops.
            const double added =
                kN * static_cast<double>(g[static_cast<std::size_t>(j * kHop + k)]);
            worstFrame = std::max(worstFrame, std::abs(byFrame[n] - zeroed[n] - added));
        }
        EXPECT_LT(worst, kTolerance);
        EXPECT_LT(worstFrame, kTolerance);
    }
}

TEST(Stft, SynthesisReadsOnlyBinsUpToHalfAndNotTheirImaginaryEnds) {
    const Channels x = randomSignal(2, 12 * kHop, 31);
    CStft plain(2, 2, kN, CStft::kHann), poisoned(2, 2, kN, CStft::kHann);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Channels expected = run(plain, x);
    const Channels y = run(poisoned, x, [&](int, std::vector<float*>& re, std::vector<float*>& im) {
        for (std::size_t c = 0; c < re.size(); ++c) {
            for (int k = kN / 2 + 1; k < kN; ++k)
                re[c][k] = im[c][k] = nan;
            im[c][0] = im[c][kN / 2] = nan;
        }
    });
    EXPECT_EQ(y, expected);
}

TEST(Stft, EachChannelGetsWhatAOneChannelRunGets) {
    // Three channels: two share the paired transforms, the third takes the single ones. Their
    // spectra and outputs must be what each would get alone, so no channel's data or overlap
    // slot ends up in another's.
    constexpr int kChannels = 3, kHops = 10;
    const Channels x = randomSignal(kChannels, kHops * kHop, 51);
    std::vector<std::vector<float>> spectra(kChannels);
    const auto keep = [&](int channelOffset) {
        return [&spectra, channelOffset](int, std::vector<float*>& re, std::vector<float*>& im) {
            for (std::size_t c = 0; c < re.size(); ++c) {
                auto& kept = spectra[c + static_cast<std::size_t>(channelOffset)];
                kept.insert(kept.end(), re[c], re[c] + kN / 2 + 1);
                kept.insert(kept.end(), im[c], im[c] + kN / 2 + 1);
            }
        };
    };
    CStft together(kChannels, kChannels, kN, CStft::kHann);
    const Channels y = run(together, x, keep(0));
    const std::vector<std::vector<float>> spectraTogether = spectra;
    spectra.assign(kChannels, {});
    for (int c = 0; c < kChannels; ++c) {
        SCOPED_TRACE(testing::Message() << "channel " << c);
        CStft alone(1, 1, kN, CStft::kHann);
        const std::size_t ch = static_cast<std::size_t>(c);
        EXPECT_EQ(run(alone, Channels{x[ch]}, keep(c))[0], y[ch]);
        EXPECT_EQ(spectra[ch], spectraTogether[ch]);
    }
}

TEST(Stft, ResetMidStreamStartsAfresh) {
    // 7 hops in, so the slots have been rotated to an odd place when reset comes.
    constexpr int kBefore = 7, kAfter = 12;
    const Channels before = randomSignal(2, kBefore * kHop, 41),
                   after = randomSignal(2, kAfter * kHop, 42);
    CStft stft(2, 2, kN, CStft::kHann), fresh(2, 2, kN, CStft::kHann);
    run(stft, before);
    stft.reset();
    const Channels y = run(stft, after);
    EXPECT_EQ(y, run(fresh, after));
    const Channels expected = delayed(after, kN / 2);
    for (std::size_t ch = 0; ch < 2; ++ch)
        EXPECT_LT(maxDifference(y[ch], expected[ch], 0, y[ch].size()), kTolerance)
            << "channel " << ch;
}

TEST(Stft, RefusesConfigurationsWhoseFrameDoesNotFit) {
    struct Case {
        int inputs, outputs, N, window, padFront, padBack;
    };
    const Case refused[] = {
        {1, 1, 1000, 1, -1, -1}, {1, 1, 8, 1, -1, -1},    {1, 1, 1 << 21, 1, -1, -1}, // sizes
        {1, 1, kN, 1, -2, -1},   {1, 1, kN, 1, -1, -5},   // negative pads other than -1
        {1, 1, kN, 1, 511, 512}, {1, 1, kN, 1, 512, 512}, // window of 1 or 0 samples
        {1, 1, kN, 1, 255, 256}, {1, 1, kN, 1, 0, 0},     // odd window; 4 x hop > N
        {1, 1, kN, 1, 100, 100}, {1, 1, kN, 1, 0, 510},   // 4 x hop > N
        {1, 1, kN, 1, 384, 384}, {1, 1, kN, 1, 1022, 0},  // window ends past 4 x hop
        {1, 1, kN, -1, -1, -1},  {1, 1, kN, 4, -1, -1},   // window types
        {0, 1, kN, 1, -1, -1},   {1, 0, kN, 1, -1, -1},   {-1, 1, kN, 1, -1, -1},
    };
    for (const Case& c : refused)
        EXPECT_THROW(CStft(c.inputs, c.outputs, c.N, c.window, c.padFront, c.padBack),
                     std::invalid_argument)
            << c.inputs << " " << c.outputs << " " << c.N << " " << c.window << " " << c.padFront
            << " " << c.padBack;

    // The tightest fits: a 2-sample window, and a window of exactly N/2.
    CStft tiny(1, 1, kN, CStft::kHann, 0, 1022);
    EXPECT_EQ(tiny.getHop(), 1);
    CStft half(1, 2, kN, CStft::kBlackman, 0, 512);
    EXPECT_EQ(half.getHop(), 256);
}
