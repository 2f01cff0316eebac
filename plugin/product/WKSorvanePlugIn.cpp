#include "plugin/product/WKSorvanePlugIn.h"

#include "editor/product/WKSorvaneEditor.h"
#include "engine/product/WKSorvaneAlgo.h"
#include "plugin/product/WKSorvaneOpcodes.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <stdexcept>
#include <string>

namespace {
// The framework version this product was built against.
constexpr standardLib::LibraryVersion kExpectedPluginLib{2003, 4, 30, 0};
// The enciphered description among the module's resources.
constexpr int kDescriptionResource = 2001;
const UIResourceDescriptor kDescriptor{kDescriptionResource, kDescriptionResource,
                                       kDescriptionResource, "ui.bin"};
} // namespace

WKSorvanePlugIn::WKSorvanePlugIn(audioMasterCallback host)
    : CPluginBasis(host, kMaxChannels, kMaxChannels, kSorvaneUniqueID, kNumControlsVST,
                   kNumControlsVST, kNumPrograms) {
    checkPluginLibVersion(kExpectedPluginLib);
}

void WKSorvanePlugIn::checkPluginLibVersion(const standardLib::LibraryVersion& expected) {
    char message[128];
    std::snprintf(message, sizeof message, "Please use version: %s",
                  standardLib::formatVersion(expected).c_str());
    assertBox(isPluginLibVersion(expected), message, "PluginLib");
}

WKSorvanePlugIn::~WKSorvanePlugIn() {
    releaseOpcodes();
    m_pAlgo.reset();
}

void WKSorvanePlugIn::createComponents() {
    if (!m_pOpcodes)
        setOpcodes(std::make_unique<WKSorvaneOpcodes>());
    // The editor registers itself as the effect's editor, which owns it from then on; its preload
    // gives the store the description's definitions at their defaults.
    auto* editor_ = new WKSorvaneEditor(this, m_pOpcodes.get(), &kDescriptor);
    editor_->preloadResources();
    initPrograms();
}

void WKSorvanePlugIn::editorParameterChanged(VstInt32 index, float value) {
    if (auto* productEditor = dynamic_cast<CEditorBasis*>(editor))
        productEditor->setParameter(index, value);
}

void WKSorvanePlugIn::editorSampleRateChanged(float rate) {
    if (auto* productEditor = dynamic_cast<CEditorBasis*>(editor))
        productEditor->sampleRateChanged(rate);
}

void WKSorvanePlugIn::createAlgorithm(VstInt32 numInputs, VstInt32 rate, VstInt32 numOutputs) {
    try {
        m_pAlgo = std::make_unique<WKSorvaneAlgo>(numInputs, rate, numOutputs, blockSize);
    } catch (const std::exception&) {
        // Out of memory or a shape the algorithm refuses: no algorithm, silence out.
        m_pAlgo.reset();
    }
}

void WKSorvanePlugIn::rebuildAlgorithm() {
    const AlgorithmHandOver held(*this);
    rebuildHeld();
}

void WKSorvanePlugIn::rebuildHeld() {
    m_pAlgo.reset();
    const int requested = m_nRequestedChannels.load();
    m_nChannels = std::clamp(requested == -1 ? m_nInputChannels : requested, 1, kMaxChannels);
    // The dispatcher refuses rates outside a range that fits an int, so the cast is defined.
    createAlgorithm(m_nChannels, static_cast<VstInt32>(sampleRate), m_nChannels);
    if (m_pAlgo) {
        setInitialDelay(m_pAlgo->getLatency());
        applyChangedParameters();
        try {
            m_silence.assign(static_cast<std::size_t>(m_pAlgo->getHostBlockSize()), 0.0f);
        } catch (const std::bad_alloc&) {
            m_pAlgo.reset(); // no silence to stand in for a missing input: no algorithm
        }
    }
    // Before the hand-over raises `ready`: the first block must hand every parameter over.
    if (m_pOpcodes)
        m_pOpcodes->markAllChanged();
}

void WKSorvanePlugIn::resume() {
    const bool rebuild = needsRebuild();
    const AlgorithmHandOver held(*this);
    if (rebuild)
        rebuildHeld();
    if (m_pAlgo)
        m_pAlgo->resume();
}

void WKSorvanePlugIn::suspend() {
    const AlgorithmHandOver held(*this);
    if (m_pAlgo)
        m_pAlgo->suspend();
}

namespace {
// The host's channel pointers advanced by `offset` frames, into `slice`; null ones become
// `silence` (inputs) or stay null (outputs). Answers the host's own array when nothing changes.
float** slicePointers(float** host, int channels, int offset, float** slice, float* silence) {
    if (!host)
        return host;
    bool same = offset == 0;
    for (int c = 0; c < channels && same; ++c)
        same = host[c] || !silence;
    if (same)
        return host;
    for (int c = 0; c < channels; ++c)
        slice[c] = host[c] ? host[c] + offset : silence;
    return slice;
}
} // namespace

void WKSorvanePlugIn::processIntern(float** inputs, float** outputs, VstInt32 sampleFrames,
                                    bool accumulate) {
    if (!enterProcessing()) {
        writeSilence(outputs, sampleFrames);
        return;
    }
    // A host block longer than announced goes through in slices of the algorithm's block: the
    // same samples, parameters and meters as if the host had split it, with no rebuild here.
    const int slice = m_pAlgo->getHostBlockSize();
    const int inputCount = std::min<int>(cEffect.numInputs, kMaxChannels);
    const int outputCount = std::min<int>(cEffect.numOutputs, kMaxChannels);
    for (int pos = 0; pos < sampleFrames; pos += slice) {
        const int n = std::min(slice, sampleFrames - pos);
        // Hosts pass null for unconnected inputs: those read as silence.
        float** in = slicePointers(inputs, inputCount, pos, m_sliceInputs.data(), m_silence.data());
        float** out = slicePointers(outputs, outputCount, pos, m_sliceOutputs.data(), nullptr);
        applyChangedParameters();
        m_pAlgo->CAlgoBasis::process(in, out, n, accumulate, outputCount);
        publishMeters();
    }
    leaveProcessing();
}

void WKSorvanePlugIn::applyChangedParameters() {
    COpcodesBasis* store = m_pOpcodes.get();
    // An early return clears no flag, so changes made during a recall are picked up by a later
    // call.
    if (!store || !m_pAlgo || store->isRecallBusy() || store->getChangedCount() <= 0)
        return;
    if (store->isChanged(kThreshold))
        m_pAlgo->setThreshold(store->getNormalizedAndClear(kThreshold));
    if (store->isChanged(kSensitivity))
        m_pAlgo->setSensitivity(store->getNormalizedAndClear(kSensitivity));
    // The switch is a normalized float: exactly 0.5 still counts as off, the same limit
    // getParameterDisplay uses.
    if (store->isChanged(kListen))
        m_pAlgo->setListen(store->getNormalizedAndClear(kListen) > 0.5f);
}

void WKSorvanePlugIn::publishMeters() {
    COpcodesBasis* store = m_pOpcodes.get();
    // A successful canPublish must be matched by endPublication, so nothing may return between the
    // two.
    if (!store || !m_pAlgo || !store->canPublish())
        return;
    m_pAlgo->publishMeters(store);
    store->endPublication();
}

void WKSorvanePlugIn::getParameterDisplay(VstInt32 index, char* text) {
    // Without a store the text is that of value 0, which reads "off" for kListen. The first two
    // parameters are rounded to whole numbers, so 7.6 shows as 8 with a leading space.
    const float v = m_pOpcodes ? m_pOpcodes->getValue(index) : 0.0f;
    if (index == kThreshold || index == kSensitivity)
        std::snprintf(text, kScratchStringSize, "%2.0f", static_cast<double>(v));
    else if (index == kListen)
        std::snprintf(text, kScratchStringSize, "%s", v > 0.5f ? "on" : "off");
    else
        std::snprintf(text, kScratchStringSize, "%2.2f", static_cast<double>(v));
}

bool WKSorvanePlugIn::setSpeakerArrangement(VstSpeakerArrangement* /*pluginInput*/,
                                            VstSpeakerArrangement* pluginOutput) {
    if (!pluginOutput || pluginOutput->numChannels < 1)
        return false;
    m_nRequestedChannels.store(std::min(pluginOutput->numChannels, kMaxChannels));
    m_bArrangementChanged.store(true);
    return true;
}

bool WKSorvanePlugIn::getEffectName(char* name) {
    vst_strncpy(name, "Sorvane", kVstMaxEffectNameLen - 1);
    return true;
}
