/*
 * Runs the audio callback, guards the algorithm against being replaced in the middle of a block,
 * and records the host's rate, block size and channel layout. A block raises m_bProcessing and
 * then tests m_bAlgoReady; an AlgorithmHandOver lowers m_bAlgoReady and then waits for
 * m_bProcessing to fall, so a block and a replacement do not overlap. The setters keep the earlier
 * value beside the new one, and needsRebuild compares the two.
 */
#include "plugin/framework/PluginBasis.h"

#include "platform/FloatingPoint.h"

#include <algorithm>
#include <thread>

void CPluginBasis::processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) {
    if (sampleFrames <= 0)
        return;
    const platform::ScopedFlushDenormals flush;
    processIntern(inputs, outputs, sampleFrames, false);
}

bool CPluginBasis::enterProcessing() {
    // Raised before the test, so a holder that lowered `ready` either is seen here or sees us.
    m_bProcessing.store(true);
    if (m_bAlgoReady.load())
        return true;
    // Lowered again on refusal, or a waiting hand-over would spin for ever.
    m_bProcessing.store(false);
    return false;
}

CPluginBasis::AlgorithmHandOver::AlgorithmHandOver(CPluginBasis& effect) : m_effect(effect) {
    bool expected = false;
    while (!m_effect.m_bHandOverHeld.compare_exchange_weak(expected, true)) {
        // A failed exchange writes the current value, true, into `expected`; without this reset
        // the next try would match a flag that another holder has raised.
        expected = false;
        std::this_thread::yield();
    }
    m_effect.m_bAlgoReady.store(false);
    while (m_effect.m_bProcessing.load())
        std::this_thread::yield();
}

CPluginBasis::AlgorithmHandOver::~AlgorithmHandOver() {
    // Raised before m_bHandOverHeld is released: in the other order the next holder could lower
    // the flag first and then have it raised in the middle of its rebuild.
    if (m_effect.hasAlgorithm())
        m_effect.m_bAlgoReady.store(true);
    m_effect.m_bHandOverHeld.store(false);
}

void CPluginBasis::writeSilence(float** outputs, VstInt32 sampleFrames) {
    if (!outputs)
        return;
    for (VstInt32 c = 0; c < cEffect.numOutputs; ++c)
        if (outputs[c])
            std::fill_n(outputs[c], sampleFrames, 0.0f);
}

// A hand-over lowers m_bAlgoReady, so asking while holding one would answer true every time.
bool CPluginBasis::needsRebuild() {
    const VstInt32 inputs = getNumInputChannels();
    const VstInt32 outputs = getNumOutputChannels();
    if (m_bAlgoReady.load() && inputs == m_nInputChannels && outputs == m_nOutputChannels &&
        !m_bArrangementChanged.load() && sampleRate == m_fLastSampleRate &&
        blockSize == m_nLastBlockSize)
        return false;
    m_nInputChannels = inputs;
    m_nOutputChannels = outputs;
    m_fLastSampleRate = sampleRate;
    m_nLastBlockSize = blockSize;
    m_bArrangementChanged.store(false);
    return true;
}

void CPluginBasis::setSampleRate(float newSampleRate) {
    // The algorithm is built for the rate as a whole number: anything outside the sane range
    // (NaN included) keeps the previous rate.
    if (!isSaneSampleRate(newSampleRate))
        return;
    m_fLastSampleRate = sampleRate;
    if (newSampleRate != sampleRate) {
        sampleRate = newSampleRate;
        rebuildAlgorithm();
    }
    if (editor)
        editorSampleRateChanged(newSampleRate);
}

void CPluginBasis::setBlockSize(VstInt32 newBlockSize) {
    if (newBlockSize < 1 || newBlockSize == blockSize)
        return;
    // After a change from 512 to 256 this holds 512, so the next needsRebuild sees a difference;
    // nothing is rebuilt here.
    m_nLastBlockSize = blockSize;
    blockSize = newBlockSize;
}

bool CPluginBasis::setSpeakerArrangement(VstSpeakerArrangement* pluginInput,
                                         VstSpeakerArrangement* pluginOutput) {
    if (!pluginInput || !pluginOutput)
        return false;
    bool answer = true;
    if (pluginInput->numChannels <= cEffect.numInputs)
        matchArrangement(&m_pInputArrangement, pluginInput);
    else
        answer = false;
    if (m_pInputArrangement && pluginOutput->numChannels == m_pInputArrangement->numChannels &&
        pluginOutput->numChannels <= cEffect.numOutputs) {
        matchArrangement(&m_pOutputArrangement, pluginOutput);
    } else {
        // The output has to match the input's channel count: with 2 channels in and 6 out
        // requested, the output follows the input's layout and the answer is false.
        matchArrangement(&m_pOutputArrangement, m_pInputArrangement);
        answer = false;
    }
    m_nInputChannels = getNumInputChannels();
    m_nOutputChannels = getNumOutputChannels();
    // The counts were refreshed just above, so needsRebuild would find them equal; this flag is
    // what reports the new layout.
    m_bArrangementChanged.store(true);
    return answer;
}

VstInt32 CPluginBasis::getNumInputChannels() {
    return m_pInputArrangement ? m_pInputArrangement->numChannels : cEffect.numInputs;
}

VstInt32 CPluginBasis::getNumOutputChannels() {
    return m_pOutputArrangement ? m_pOutputArrangement->numChannels : cEffect.numOutputs;
}
