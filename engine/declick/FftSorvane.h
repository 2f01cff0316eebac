#pragma once
// The click remover: delays every channel through a ring while a spectral gate and a click
// detector look at each new hop, and repairs short clicks in the ring by autoregressive
// interpolation before they are read out.
#include "dsp/Stft.h"
#include "engine/declick/ChannelRows.h"
#include "engine/declick/ClickLengthHistogram.h"
#include "engine/declick/DelayRing.h"
#include "engine/declick/EngineConstants.h"
#include "engine/declick/HopDither.h"
#include "engine/declick/Lsar.h"
#include "engine/declick/MetaSorvane.h"
#include "engine/declick/PredictorTables.h"

#include <cstdint>
#include <memory>
#include <vector>

constexpr int kDetectorRegister = 30;
constexpr int kLpcOrder = 80;
constexpr int kMaxClickLength = 80;
// From the last read position back to the ring position of mask entry 0: the transform and
// register delays, so that each flag lands on the sample it was computed for.
constexpr int kMaskRingOffset = 797;
// The detector lets go of a click after this many differences in a row below its strong
// threshold.
constexpr int kDetectorHold = 5;
// Runs of flags no more than the hold apart are one click that the detector lost for a moment,
// as it does at the smooth crest of a one-sided pulse: left in two pieces, the samples between
// would bend the repair. A run longer than the hold bridges one entry more, and a long run up to
// half its length: the longer the pulse, the longer its crest.
constexpr int kClickBridge = kDetectorHold;
constexpr int kWideBridgeMost = kMaxClickLength / 4;

// The tail search, for runs of kTailFrom or more: a short prediction filter, its error over
// kTailReference samples before the click, and how far above that error a tail sample stands.
constexpr int kTailFrom = 12;
constexpr int kTailOrder = 8;
constexpr int kTailReference = 32;
constexpr double kTailFactor = 5.0;

constexpr int kWarmUpClicks = 5;
constexpr float kHistogramDecay = 0.97f;

class FftSorvane final : public MetaSorvane {
public:
    // Only N = 1024 is supported: the ring, the latency and the mask alignment assume it.
    FftSorvane(int channels, int N, int histogramBins);
    ~FftSorvane() override;
    FftSorvane(const FftSorvane&) = delete;
    FftSorvane& operator=(const FftSorvane&) = delete;

    int process(float** io, int n) override { return process(io, io, n); }
    int process(const float* const* in, float** out, int n) override;
    void resetAll() override;
    void clear() override;
    void setThreshold(float t) override { m_fThreshold = t; }
    void setMaxClickLength(float len) override { m_nMaxClickLength = static_cast<int>(len); }
    void setDetectionFactor(float f) override { m_fFactor = f; }
    void enableListen() override { m_bListen = 1; }
    void disableListen() override { m_bListen = 0; }
    void enableDetectOnly() override { m_bDetectOnly = 1; }
    void disableDetectOnly() override { m_bDetectOnly = 0; }
    float getLevel() override { return 3.0f * m_pfLevel[0]; }
    void getHistogram(float* out) override { m_pHistogram->copyTo(out); }
    int getLatency() override { return m_nLatency; }

private:
    friend struct FftSorvaneProbe;

    void hopStep();
    // Gate, level and detector of every channel's newest hop; fills m_ppnMask.
    void analyzeHop();
    void detectChannel(int c);
    void detectChannels(int first, int end);
    // The detector over the differences in m_ppfDiffs, at the level in m_pfLevel.
    void runDetector(int c);
    // A click whose run ended in the scan of a stretch: ring positions of its first entry and
    // of the entry after the run, the run's length, and the entries after the run known to hold
    // no flag.
    struct EndedClick {
        int start, end, length, free;
    };
    // Walks channel's mask over its ring stretch, measuring and repairing the clicks that end.
    void repairChannel(int channel);
    // The walk alone: records the clicks that end (and their lengths) and answers the highest
    // prediction order their repairs will ask at least.
    int scanChannel(int channel);
    // The repairs of the clicks the scan recorded, with the selected prediction table.
    void repairClicks(int channel);
    void endClick(int channel, int base, const EndedClick& click);
    // Whether a run of this length is one to repair: shorter than the limit, which a click and
    // its tail stay below too.
    bool repairable(int length) const;
    int repairLimit() const;
    // How many of the (at most `most`) samples after a run still belong to its click.
    int tailOf(int channel, int base, int start, int end, int most);
    int ringBase() const;

    int m_nFftSize;
    int m_nHop;
    int m_nChannels;
    int m_nLatency;
    float m_fThreshold;
    float m_fFactor;
    int m_nHopPos;
    int m_bListen;
    int m_bDetectOnly;
    std::vector<float> m_pfDetectPrev;
    std::vector<float> m_pfLevelPrev;
    std::unique_ptr<standardLib::CStft> m_pStft;
    ChannelRows<float> m_ppfHop;
    ChannelRows<float> m_ppfRe;
    ChannelRows<float> m_ppfIm;
    ChannelRows<int> m_ppnMask;
    int m_nRegisterLength;
    // Between hops, entry j of the difference register belongs to the sample j before the
    // newest. The flag register is a word per channel with entry j in bit j, so a shift is one
    // instruction.
    ChannelRows<float> m_ppfDiffReg;
    std::vector<std::uint32_t> m_pnFlagReg;
    // Per channel: the register's differences, oldest first, then those of the hop.
    ChannelRows<float> m_ppfDiffs;
    std::vector<int> m_pnHoldCount;
    std::vector<int> m_pnDetectState;
    std::unique_ptr<LsarInterpolator> m_pLsar;
    int m_nOrder;
    ChannelRows<double> m_ppdLpcFrame;
    // Fitted from the newest frames with energy, only as far as the repairs need.
    PredictorTables m_predictors;
    // What the scan of each channel's stretch found, for its repairs. A click ends only after
    // more clean entries than the bridge, so a stretch ends far fewer than hop / 2 + 1.
    ChannelRows<EndedClick> m_ppClicks;
    std::vector<int> m_pnClicks;
    std::vector<int> m_pnOrderWanted;
    std::vector<float> m_pfLpcWindow;
    std::unique_ptr<DelayRing> m_pRing;
    int m_nRingRead;
    int m_nMaxClickLength;
    std::vector<int> m_pnClickStart;
    int m_nClickLength;
    std::vector<int> m_pnClickEnd;
    int m_nContext;
    std::vector<int> m_pnRepairState;
    // Counted as the run grows, so a run as long as the ring cannot wrap into a short length.
    std::vector<int> m_pnRunLength;
    // Clean mask entries since the run's last flag, while deciding whether the click goes on.
    std::vector<int> m_pnCleanAfter;
    std::vector<float> m_pfWork;
    std::vector<float> m_pfLevel;
    std::vector<int> m_pnLengths;
    int m_nLengths;
    int m_nWarmUp;
    std::unique_ptr<ClickLengthHistogram> m_pHistogram;

    // Dither generator: deterministic per engine, so equal input gives equal output.
    std::uint32_t m_nDitherState;
    // Scratch of the audio path, sized here so that process never allocates.
    std::vector<int> m_pbSilent;
    std::vector<float> m_pfAbsSum;
    std::vector<double> m_pdEnergy;
    std::vector<float*> m_ppfRows;
    std::vector<float> m_pfDither;
    std::vector<float> m_pfStretchBefore;
    std::vector<float> m_pfStretchAfter;
    std::vector<float> m_pfReplaced;
    std::vector<float> m_pfTailWork;
    // The generator's state when the current hop's dither was drawn, and the drawing.
    std::uint32_t m_nHopDitherState;
    HopDither m_dither;
};
