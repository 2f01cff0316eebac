/*
 * Connects the host's callbacks to the click remover. Parameter changes wait as flags in the store
 * until applyChangedParameters hands them to the algorithm, before a block is processed or after a
 * rebuild, and meter values go back through the same store once the block is done. A rebuild
 * replaces the whole algorithm for the current channel count and sample rate. Blocks that cannot
 * be processed are answered with silence.
 */
#include "plugin/product/WKSorvanePlugIn.h"

#include "engine/product/WKSorvaneAlgo.h"
#include "plugin/framework/DescriptionDefinitions.h"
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
} // namespace

// The base is given kNumControlsVST, not kNumControls, so the meters and the histogram stay out of
// the host's parameter count.
WKSorvanePlugIn::WKSorvanePlugIn(audioMasterCallback host)
    : CPluginBasis(host, kMaxChannels, kMaxChannels, kSorvaneUniqueID, kNumControlsVST,
                   kNumControlsVST, kNumPrograms) {
    const std::string expected = standardLib::formatVersion(kExpectedPluginLib);
    char message[128];
    std::snprintf(message, sizeof message, "Please use version: %s", expected.c_str());
    assertBox(isPluginLibVersion(kExpectedPluginLib), message, "PluginLib");
}

WKSorvanePlugIn::~WKSorvanePlugIn() {
    releaseOpcodes();
    m_pAlgo.reset();
}

void WKSorvanePlugIn::createComponents() {
    // An existing store is kept when this runs again; its definitions are loaded again.
    if (!m_pOpcodes)
        setOpcodes(std::make_unique<WKSorvaneOpcodes>());
    // Until the effect has its editor, the definitions come straight from the description.
    loadDescriptionDefinitions(*m_pOpcodes, kDescriptionResource);
    initPrograms();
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
    // Once this succeeds, endRebuild must follow. A failed creation gets there too, because
    // createAlgorithm turns a std::exception into an empty pointer.
    if (!beginRebuild())
        return; // another rebuild is running; this block is answered with silence
    // Destroying the old algorithm first means the two never hold memory together, and a failed
    // creation cannot leave one of the wrong shape behind.
    m_pAlgo.reset();
    // A request of -1 means that no arrangement was set, so the input count decides. Eight inputs
    // are cut to 6 and zero becomes 1.
    m_nChannels = std::clamp(m_nRequestedChannels == -1 ? m_nInputChannels : m_nRequestedChannels,
                             1, kMaxChannels);
    createAlgorithm(m_nChannels, static_cast<VstInt32>(sampleRate), m_nChannels);
    if (m_pAlgo) {
        setInitialDelay(m_pAlgo->getLatency());
        applyChangedParameters();
    }
    endRebuild(m_pAlgo != nullptr);
    // The new algorithm has received at most the parameters that were flagged. Flagging the
    // entries again lets the next block hand over the others as well.
    if (m_pOpcodes)
        m_pOpcodes->markAllChanged();
}

void WKSorvanePlugIn::resume() {
    // The rebuild comes first so that the algorithm resumed below is the new one.
    if (needsRebuild())
        rebuildAlgorithm();
    if (m_pAlgo)
        m_pAlgo->resume();
}

void WKSorvanePlugIn::suspend() {
    if (m_pAlgo)
        m_pAlgo->suspend();
}

void WKSorvanePlugIn::processIntern(float** inputs, float** outputs, VstInt32 sampleFrames,
                                    bool accumulate) {
    // A block longer than the algorithm was built for (its rebuild lost to another) is not
    // processed: the algorithm's buffers hold one host block.
    if (!enterProcessing()) {
        // No leaveProcessing here, since processing was not entered. Past this check m_pAlgo is
        // used without a null test, so entering has to imply that an algorithm exists.
        writeSilence(outputs, sampleFrames);
        return;
    }
    if (sampleFrames > m_pAlgo->getHostBlockSize()) {
        leaveProcessing();
        writeSilence(outputs, sampleFrames);
        return;
    }
    applyChangedParameters();
    // The qualified name selects the process of CAlgoBasis, whatever WKSorvaneAlgo declares under
    // that name.
    m_pAlgo->CAlgoBasis::process(inputs, outputs, sampleFrames, accumulate, cEffect.numOutputs);
    publishMeters();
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
    // Only the output side counts. A request for 8 channels is stored as 6, and it takes effect at
    // the next rebuild, not here.
    if (!pluginOutput || pluginOutput->numChannels < 1)
        return false;
    m_nRequestedChannels = std::min(pluginOutput->numChannels, kMaxChannels);
    // Set after the count, so that whoever sees the flag finds the new count.
    m_bArrangementChanged.store(true);
    return true;
}

bool WKSorvanePlugIn::getEffectName(char* name) {
    vst_strncpy(name, "Sorvane", kVstMaxEffectNameLen - 1);
    return true;
}
