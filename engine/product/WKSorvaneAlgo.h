#pragma once
// The product's algorithm object: re-blocks the host's audio into blocks of kAlgoBlockSize for the
// click remover, derives what the remover took out from a dry copy delayed by the remover's
// latency, and holds the extremes of that removed signal and of the output for the editor.
#include "dsp/Buffer.h"
#include "dsp/Delay.h"
#include "dsp/ProcessSamples.h"
#include "engine/declick/EngineConstants.h"
#include "engine/framework/AlgoBasis.h"

#include <memory>

class Sorvane;

constexpr int kAlgoBlockSize = 1024;
constexpr int kDryDelayMax = 4096;
// The removed signal is shown doubled.
constexpr float kRemovedGain = 2.0f;
// The collect block plus the click remover's delay.
constexpr int kPluginLatency = kAlgoBlockSize + kEngineLatency;
static_assert(kEngineLatency <= kDryDelayMax, "the dry copy must reach the remover's delay");

// Operations over sample blocks of `channels` rows and n samples.
// dst = k * src; src and dst may be the same block.
void scaleBlock(int channels, float k, float** src, float** dst, int n);
// b = b - a.
void subtractBlock(int channels, float** a, float** b, int n);
// Extremes over every channel; a null min or max is not written, and nothing is written without at
// least one channel and one sample.
void minMaxBlock(int channels, float** x, int n, float* min, float* max);

// The sensitivity parameter (0..1) as the click remover's sensitivity, 1.0 down to 0.1.
float mapSensitivity(float x);

class WKSorvaneAlgo : public CAlgoBasis, public standardLib::CCollectSamples<float> {
    using Collect = standardLib::CCollectSamples<float>;

public:
    // Needs at least one channel and as many outputs as inputs (nOutputs 0 means the same);
    // throws std::invalid_argument otherwise.
    WKSorvaneAlgo(int nInputs, int sampleRate, int nOutputs, int hostBlockSize);
    ~WKSorvaneAlgo() override;

    // Driven through its CAlgoBasis part: process there is the host's entry, while the collect
    // part's process is the re-blocking that processSamples runs.
    using CAlgoBasis::getNumInputs;
    using CAlgoBasis::getNumOutputs;

    // Writes the held meters and the click-length histogram into the store; the next block then
    // starts a new hold.
    void publishMeters(COpcodesBasis* store) override;
    int getLatency() override;
    // Both clear the click remover, the collect blocks and the dry delay together, and restart the
    // meters, so nothing from before the switch reaches the output or the meters.
    int resume() override;
    int suspend() override;
    int setBypass(bool on) override;

    // Normalised host values.
    void setThreshold(float x);
    void setSensitivity(float x);
    void setListen(bool on);

protected:
    void processSamples(float** in, float** out, int n) override;
    void processCollectedBlock(float** in, float** out) override;

private:
    void updateMeters(float** removed, float** output, int n);
    void restartMeters();

    std::unique_ptr<Sorvane> m_pSorvane;
    // Per block: the dry signal, then the removed signal times kRemovedGain.
    standardLib::CBuffer2D<float> m_removed;
    standardLib::CDelay<float> m_dryDelay;
    bool m_bListen = false;
    float m_fRemovedMin = 0.0f;
    float m_fRemovedMax = 0.0f;
    float m_fOutputMin = 0.0f;
    float m_fOutputMax = 0.0f;
    bool m_bMeterReset = true;
};
