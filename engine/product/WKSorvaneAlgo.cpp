/*
 * Host audio enters through processSamples, is gathered into blocks of kAlgoBlockSize and handled
 * a block at a time in processCollectedBlock, where the click remover writes the output and the
 * delayed dry copy minus that output gives the removed signal. The extremes of both signals are
 * held across blocks until publishMeters hands them to the store and flags a new hold. resume and
 * suspend restart the remover, the collect blocks, the dry delay and the meters together, since
 * the subtraction relies on their alignment.
 */
#include "engine/product/WKSorvaneAlgo.h"

#include "dsp/Negligible.h"
#include "engine/declick/Sorvane.h"
#include "plugin/product/WKSorvaneOpcodes.h"

#include <algorithm>
#include <stdexcept>

// publishMeters copies the engine's histogram through an array of the store entry's size.
static_assert(kHistogramBins == kClickHistogramBins,
              "the engine's histogram must fill the store's histogram entry exactly");
static_assert(kClickHistogramBytes == kHistogramBins * static_cast<int>(sizeof(float)));

void scaleBlock(int channels, float k, float** src, float** dst, int n) {
    for (int c = 0; c < channels; ++c)
        for (int j = 0; j < n; ++j)
            dst[c][j] = k * src[c][j];
}

void subtractBlock(int channels, float** a, float** b, int n) {
    for (int c = 0; c < channels; ++c)
        for (int j = 0; j < n; ++j)
            b[c][j] = b[c][j] - a[c][j];
}

void minMaxBlock(int channels, float** x, int n, float* min, float* max) {
    if (channels < 1 || n < 1)
        return;
    float lo = x[0][0];
    float hi = x[0][0];
    for (int c = 0; c < channels; ++c) {
        float cLo = x[c][0];
        float cHi = x[c][0];
        // Sample 0 seeds both extremes, so cLo <= cHi holds throughout and a value above cHi needs
        // no test against cLo.
        for (int j = 1; j < n; ++j) {
            const float v = x[c][j];
            if (v > cHi)
                cHi = v;
            else if (v < cLo)
                cLo = v;
        }
        lo = std::min(lo, cLo);
        hi = std::max(hi, cHi);
    }
    if (min)
        *min = lo;
    if (max)
        *max = hi;
}

float mapSensitivity(float x) {
    // 0 gives 1.0, 0.5 gives 0.55 and 1 gives 0.1, so a higher host value hands the remover a
    // smaller number.
    return (1.0f - x) * 0.9f + 0.1f;
}

namespace {

// Called while the first base's arguments are evaluated, so a bad count throws before any buffer,
// delay or remover is built.
int checkedChannels(int nInputs, int nOutputs) {
    if (nInputs < 1)
        throw std::invalid_argument("algorithm object needs at least one channel");
    if (nOutputs != 0 && nOutputs != nInputs)
        throw std::invalid_argument("algorithm object needs as many outputs as inputs");
    return nInputs;
}

} // namespace

WKSorvaneAlgo::WKSorvaneAlgo(int nInputs, int sampleRate, int nOutputs, int hostBlockSize)
    : CAlgoBasis(checkedChannels(nInputs, nOutputs), sampleRate, nOutputs, hostBlockSize),
      Collect(nInputs, kAlgoBlockSize, nInputs), m_removed(nInputs, kAlgoBlockSize),
      m_dryDelay(nInputs, kDryDelayMax) {
    m_pSorvane = std::make_unique<Sorvane>(nInputs, static_cast<float>(sampleRate));
    m_pSorvane->setDefaults();
    // The dry copy lines up with the remover's output, so dry minus output is what it changed.
    m_dryDelay.setDelay(m_pSorvane->getLatency());
}

WKSorvaneAlgo::~WKSorvaneAlgo() {
    // The destructor is defined here because deleting Sorvane needs its full type, which the
    // header only forward-declares.
    m_pSorvane.reset();
}

void WKSorvaneAlgo::publishMeters(COpcodesBasis* store) {
    if (!store)
        return;
    float histogram[kClickHistogramBins];
    m_pSorvane->getHistogram(histogram);
    store->setData(kClickHistogram, histogram, 0, 0, sizeof histogram);
    store->setValue(kRemovedMin, m_fRemovedMin);
    store->setValue(kOutputMin, m_fOutputMin);
    store->setValue(kRemovedMax, m_fRemovedMax);
    store->setValue(kOutputMax, m_fOutputMax);
    // Only flagged: the held extremes stay as they are until the next block replaces them, so
    // publishing again before that sends the same four values.
    m_bMeterReset = true;
}

int WKSorvaneAlgo::getLatency() {
    return m_pSorvane->getLatency() + kAlgoBlockSize;
}

int WKSorvaneAlgo::resume() {
    m_pSorvane->reset();
    CAlgoBasis::resume();
    Collect::reset();
    m_dryDelay.reset();
    restartMeters();
    return 0;
}

int WKSorvaneAlgo::suspend() {
    m_pSorvane->clear();
    CAlgoBasis::suspend();
    Collect::reset();
    m_dryDelay.reset();
    restartMeters();
    return 0;
}

int WKSorvaneAlgo::setBypass(bool on) {
    CAlgoBasis::setBypass(on);
    return 0;
}

void WKSorvaneAlgo::setThreshold(float x) {
    m_pSorvane->setThreshold(x);
}

void WKSorvaneAlgo::setSensitivity(float x) {
    m_pSorvane->setSensitivity(mapSensitivity(x));
}

void WKSorvaneAlgo::setListen(bool on) {
    // Kept here as well because processCollectedBlock then takes the output itself as the removed
    // signal instead of subtracting.
    m_bListen = on;
    m_pSorvane->setListen(on);
}

void WKSorvaneAlgo::processSamples(float** in, float** out, int n) {
    Collect::process(in, out, n);
}

void WKSorvaneAlgo::processCollectedBlock(float** in, float** out) {
    const int channels = getNumInputs();
    float** removed = m_removed.data();
    // The block is ours: flushed here, the dry copy and the meters match what the remover sees.
    for (int c = 0; c < channels; ++c)
        standardLib::flushNegligible(in[c], kAlgoBlockSize);
    // Runs in listen mode too, where its result is overwritten, so the delay line holds current
    // audio when listening ends.
    m_dryDelay.process(in, removed, kAlgoBlockSize);
    m_pSorvane->process(in, out, kAlgoBlockSize);
    if (m_bListen)
        for (int c = 0; c < channels; ++c)
            std::copy_n(out[c], kAlgoBlockSize, removed[c]);
    else
        subtractBlock(channels, out, removed, kAlgoBlockSize);
    // Scaled in place after the subtraction: dry 0.5 against output 0.2 leaves 0.3, metered as
    // 0.6. The output keeps its level.
    scaleBlock(channels, kRemovedGain, removed, removed, kAlgoBlockSize);
    updateMeters(removed, out, kAlgoBlockSize);
}

void WKSorvaneAlgo::updateMeters(float** removed, float** output, int n) {
    const int channels = getNumInputs();
    float oMin = 0.0f, oMax = 0.0f, rMin = 0.0f, rMax = 0.0f;
    minMaxBlock(channels, output, n, &oMin, &oMax);
    if (removed)
        minMaxBlock(channels, removed, n, &rMin, &rMax);
    // The first block of a hold replaces the extremes. Merging it with the zeros of a restart
    // would turn a block spanning 0.1 to 0.4 into 0 to 0.4, and merging with published values
    // would carry the old hold on.
    if (m_bMeterReset) {
        m_fRemovedMin = rMin;
        m_fOutputMin = oMin;
        m_fRemovedMax = rMax;
        m_fOutputMax = oMax;
    } else {
        m_fRemovedMin = std::min(m_fRemovedMin, rMin);
        m_fOutputMin = std::min(m_fOutputMin, oMin);
        m_fRemovedMax = std::max(m_fRemovedMax, rMax);
        m_fOutputMax = std::max(m_fOutputMax, oMax);
    }
    m_bMeterReset = false;
}

void WKSorvaneAlgo::restartMeters() {
    // These zeros are what publishMeters sends if no block arrives first.
    m_fRemovedMin = m_fRemovedMax = m_fOutputMin = m_fOutputMax = 0.0f;
    m_bMeterReset = true;
}
