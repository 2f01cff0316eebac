#include "engine/declick/FftSorvane.h"

#include "dsp/Negligible.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

constexpr std::uint32_t kDitherSeed = 0x2545F491u;

std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}

} // namespace

FftSorvane::FftSorvane(int channels, int N, int histogramBins)
    : m_nFftSize(N), m_nHop(N / 4), m_nChannels(channels), m_nLatency(kEngineLatency),
      m_fThreshold(1e-7f), m_fFactor(3.0f), m_nHopPos(0), m_bListen(0), m_bDetectOnly(0),
      m_pfDetectPrev(at(channels)), m_pfLevelPrev(at(channels)),
      m_pStft(
          std::make_unique<standardLib::CStft>(channels, channels, N, standardLib::CStft::kHann)),
      m_ppfHop(channels, m_nHop), m_ppfRe(channels, N), m_ppfIm(channels, N),
      m_ppnMask(channels, m_nHop), m_nRegisterLength(kDetectorRegister),
      m_ppfDiffReg(channels, kDetectorRegister), m_pnFlagReg(at(channels)),
      m_ppfDiffs(channels, kDetectorRegister - 1 + m_nHop), m_pnHoldCount(at(channels)),
      m_pnDetectState(at(channels)),
      m_pLsar(std::make_unique<LsarInterpolator>(kLpcOrder + 1, kLpcOrder + 1)),
      m_nOrder(kLpcOrder), m_ppdLpcFrame(channels, m_nHop),
      m_predictors(channels, kLpcOrder, m_nHop), m_ppClicks(channels, m_nHop / 2 + 1),
      m_pnClicks(at(channels)), m_pnOrderWanted(at(channels)), m_pfLpcWindow(at(m_nHop)),
      m_pRing(std::make_unique<DelayRing>(channels, kRingLength, kEngineLatency)),
      m_nRingRead(kRingLength - kEngineLatency), m_nMaxClickLength(kMaxClickLength),
      m_pnClickStart(at(channels)), m_nClickLength(0), m_pnClickEnd(at(channels)), m_nContext(0),
      m_pnRepairState(at(channels)), m_pnRunLength(at(channels)), m_pnCleanAfter(at(channels)),
      m_pfWork(at(2 * kLpcOrder + 2)), m_pfLevel(at(channels)), m_pnLengths(at(m_nHop)),
      m_nLengths(0), m_nWarmUp(0),
      m_pHistogram(std::make_unique<ClickLengthHistogram>(histogramBins, kHistogramDecay)),
      m_nDitherState(kDitherSeed), m_pbSilent(at(channels)), m_pfAbsSum(at(channels)),
      m_pdEnergy(at(channels)), m_ppfRows(at(channels)), m_pfDither(at(channels * m_nHop)),
      m_pfStretchBefore(at(m_nHop)), m_pfStretchAfter(at(m_nHop)),
      m_pfReplaced(at(kMaxClickLength)),
      m_pfTailWork(at(kTailReference + kTailOrder + kMaxClickLength / 2)),
      m_nHopDitherState(kDitherSeed), m_dither(channels, m_nHop) {
    // Periodic Hann of the hop length, scaled by 1/hop: w[0] = 0, w[hop/2] = 1/hop.
    for (int k = 0; k < m_nHop; ++k)
        m_pfLpcWindow[at(k)] =
            static_cast<float>((0.5 - 0.5 * std::cos(6.283185307179586 * k / m_nHop)) / m_nHop);
    resetAll();
}

FftSorvane::~FftSorvane() = default;

void FftSorvane::resetAll() {
    m_ppfHop.zero();
    m_ppnMask.zero();
    m_ppfDiffReg.zero();
    m_ppdLpcFrame.zero();
    m_ppfRe.zero();
    m_ppfIm.zero();
    for (int c = 0; c < m_nChannels; ++c) {
        m_pfDetectPrev[at(c)] = 0.0f;
        m_pfLevelPrev[at(c)] = 0.0f;
        m_pnFlagReg[at(c)] = 0;
        m_pnDetectState[at(c)] = 0;
        m_pnHoldCount[at(c)] = 0;
        m_pnRepairState[at(c)] = 0;
        m_pnRunLength[at(c)] = 0;
        m_pnCleanAfter[at(c)] = 0;
        m_pnClickStart[at(c)] = 0;
        m_pnClickEnd[at(c)] = 0;
        m_pfLevel[at(c)] = 1e-8f;
    }
    // The generator goes on from the draws of the samples taken, as if drawn one by one.
    if (m_nHopPos > 0)
        m_nDitherState =
            HopDither::advance(m_nHopDitherState, static_cast<long long>(m_nHopPos) * m_nChannels);
    m_nHopPos = 0;
    m_predictors.clear();
    m_pLsar->clear();
    std::fill(m_pfWork.begin(), m_pfWork.end(), 0.0f);
    m_pHistogram->clear();
}

void FftSorvane::clear() {
    m_ppfHop.zero();
    m_ppnMask.zero();
    m_ppfRe.zero();
    m_ppfIm.zero();
    m_pLsar->clear();
    std::fill(m_pfWork.begin(), m_pfWork.end(), 0.0f);
    m_pHistogram->clear();
    m_pStft->reset();
    m_pRing->clear();
}

int FftSorvane::ringBase() const {
    int base = m_nRingRead - kMaskRingOffset;
    if (base < 0)
        base += kRingLength;
    return base;
}

int FftSorvane::process(const float* const* in, float** out, int n) {
    const int ch = m_nChannels;
    const int hopLen = m_nHop;
    float** rows = m_ppfRows.data();
    for (int i = 0; i < n;) {
        // Up to the end of the current hop; the hop step comes after the ring has taken the
        // hop's last sample.
        const int chunk = std::min(n - i, hopLen - m_nHopPos);
        // Uniform dither of about +-5e-7 keeps the prediction analysis of digital silence and
        // of pure tones well conditioned. The whole hop's is drawn as it starts.
        if (m_nHopPos == 0) {
            m_nHopDitherState = m_nDitherState;
            m_dither.drawHop(m_nDitherState, m_pfDither.data());
        }
        const float* dither = m_pfDither.data() + m_nHopPos;
        const float* w = m_pfLpcWindow.data() + m_nHopPos;
        for (int c = 0; c < ch; ++c) {
            const float* x = in[c] + i;
            float* y = out[c] + i;
            const float* d = dither + c * hopLen;
            float* hop = m_ppfHop[c] + m_nHopPos;
            double* lpc = m_ppdLpcFrame[c] + m_nHopPos;
            // Both the analysis and the delayed output take the flushed samples.
            for (int j = 0; j < chunk; ++j) {
                const float v = standardLib::flushedNegligible(x[j]);
                y[j] = v;
                hop[j] = v;
                lpc[j] = w[j] * v + d[j];
            }
            rows[c] = y;
        }
        m_nRingRead = m_pRing->stepBlock(rows, chunk);
        i += chunk;
        m_nHopPos += chunk;
        if (m_nHopPos == hopLen) {
            hopStep();
            m_nHopPos = 0;
        }
    }
    return n;
}

void FftSorvane::hopStep() {
    const int ch = m_nChannels;
    for (int c = 0; c < ch; ++c) {
        // Silent: all zero, or holding a NaN (what a sum of magnitudes not above 0 would say).
        // On the magnitudes' bits, so that the loop vectorises: NaN is above the infinity's.
        const float* x = m_ppfHop[c];
        std::int32_t any = 0, nan = 0;
        for (int k = 0; k < m_nHop; ++k) {
            const std::int32_t b = std::bit_cast<std::int32_t>(x[k]) & 0x7fffffff;
            any |= b;
            nan |= b > 0x7f800000 ? 1 : 0;
        }
        m_pbSilent[at(c)] = any == 0 || nan != 0;
    }
    double* energy = m_pdEnergy.data();
    std::fill_n(energy, ch, 0.0);
    addInOrder(m_ppdLpcFrame.rows(), ch, 0, m_nHop, energy, [](double v) { return v * v; });
    analyzeHop();
    for (int c = 0; c < ch; ++c) {
        // A frame without energy, or with a value that is not finite, leaves the channel with
        // the table of the channel before it, or of the hop before. The energy is the
        // autocorrelation's zero lag, added in the same order.
        const double r0 = energy[c];
        m_predictors.setFrame(c, r0 > 1e-10 && std::isfinite(r0) ? m_ppdLpcFrame[c] : nullptr);
    }
    // The stretch lies hundreds of samples before the newest hop: a silent newest hop does not
    // keep its clicks from being repaired (see endClick). Every channel's scan comes first, so
    // that the tables its repairs need are fitted together.
    for (int c = 0; c < ch; ++c)
        m_pnOrderWanted[at(c)] = scanChannel(c);
    m_predictors.fitAhead(m_pnOrderWanted.data());
    for (int c = 0; c < ch; ++c) {
        m_predictors.select(c);
        repairClicks(c);
    }
    m_predictors.carryOver();
}
