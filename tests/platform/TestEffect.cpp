// A small delay effect built on the layer as a module of its own. It delays both channels by
// kDelay samples and scales them by parameter 0, writes texts longer than any host limit, throws
// from chosen operations and reports its state through a vendor request (see TestEffectProbe.h).
#include "platform/vst/AudioEffectX.h"
#include "platform/vst/VstEntry.h"
#include "tests/platform/TestEffectProbe.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

using namespace testfx;

namespace {

// Keeps what the key, knob, wheel and idle calls brought in public fields, where TestEffect::probe
// reads them back for the tests.
class TestEditor : public AEffEditor {
public:
    TestEditor(AudioEffect* owner, audioMasterCallback host) : AEffEditor(owner), m_host(host) {}
    // Reports its own end to the host with kDestroyedEditor. The effect pointer is null and m_host
    // is the editor's own copy, so the call needs nothing from the effect.
    ~TestEditor() override {
        m_host(nullptr, audioMasterVendorSpecific, kDestroyedIndex, kDestroyedEditor, nullptr,
               0.0f);
    }

    bool getRect(ERect** rect) override {
        *rect = &m_rect;
        return true;
    }
    // Only the character 'a' counts as handled, while onKeyUp handles nothing, so a test can see
    // both answers come back. Both write m_key, and the probe shows the later of the two.
    bool onKeyDown(VstKeyCode& key) override {
        m_key = key;
        return key.character == 'a';
    }
    bool onKeyUp(VstKeyCode& key) override {
        m_key = key;
        return false;
    }
    void idle() override { ++m_nIdles; }
    bool setKnobMode(VstInt32 mode) override {
        m_nKnobMode = mode;
        return true;
    }
    bool onWheel(float distance) override {
        m_fWheel = distance;
        return true;
    }

    bool isOpenNow() { return isOpen(); }
    ERect m_rect{0, 0, 100, 200};
    VstKeyCode m_key{};
    int m_nIdles = 0;
    VstInt32 m_nKnobMode = -1;
    float m_fWheel = 0.0f;

private:
    audioMasterCallback m_host;
};

class TestEffect : public AudioEffectX {
public:
    // The ring holds 2 * 37 = 74 floats, one stretch of 37 per channel. The program names have 33
    // characters each, and getProgramName copies them out whole.
    explicit TestEffect(audioMasterCallback host)
        : AudioEffectX(host, kNumPrograms, kNumParams), m_host(host),
          m_ring(static_cast<std::size_t>(kChannels * kDelay), 0.0f) {
        setNumInputs(kChannels);
        setNumOutputs(kChannels);
        setUniqueID(kUniqueId);
        canProcessReplacing();
        programsAreChunks();
        m_pEditor = new TestEditor(this, host);
        for (int p = 0; p < kNumPrograms; ++p)
            m_names.push_back("Program number " + std::to_string(p) + " with a long name");
    }
    ~TestEffect() override {
        m_host(&cEffect, audioMasterVendorSpecific, kDestroyedIndex, kDestroyedEffect, nullptr,
               0.0f);
    }

    void open() override { ++m_nOpens; }
    // Starts from silence: the ring is cleared and the position goes back to 0, so nothing from
    // before a suspend is heard again. The delay of 37 samples is announced here, at each resume,
    // and not in the constructor.
    void resume() override {
        ++m_nResumes;
        std::fill(m_ring.begin(), m_ring.end(), 0.0f);
        m_nPos = 0;
        setInitialDelay(kDelay);
    }
    void suspend() override { ++m_nSuspends; }

    // Each slot gives out what was written 37 frames earlier and then takes the new sample, which
    // is what makes the delay. The gain is applied on writing, so a change of parameter 0 is heard
    // 37 samples later.
    void processReplacing(float** inputs, float** outputs, VstInt32 frames) override {
        // Throws before the counters and the ring are touched, so a failed block leaves no trace
        // in the probe and the delay line goes on where it stopped.
        if (frames == kThrowingFrames)
            throw std::runtime_error("unlucky block");
        ++m_nProcessCalls;
        m_nLastFrames = frames;
        for (VstInt32 i = 0; i < frames; ++i) {
            for (int c = 0; c < kChannels; ++c) {
                // Read first: the host may pass the same buffer as input and output.
                const float x = inputs[c][i];
                // Channel 0 uses slots 0 to 36 and channel 1 slots 37 to 73; at position 5 the two
                // slots are 5 and 42.
                float& slot = m_ring[static_cast<std::size_t>(c * kDelay + m_nPos)];
                outputs[c][i] = slot;
                slot = x * m_fGain;
            }
            // One step per frame, after both channels have used the position; 36 wraps to 0.
            m_nPos = (m_nPos + 1) % kDelay;
        }
    }

    void setParameter(VstInt32 index, float value) override {
        if (index == kThrowingParam)
            throw std::runtime_error("parameter");
        if (index == kGainParam)
            m_fGain = value;
        if (index == kLevelParam)
            m_fLevel = value;
    }
    // Every index but 0 and 1 reads the level, so an index past the last parameter answers as
    // parameter 2 does.
    float getParameter(VstInt32 index) override {
        if (index == kThrowingParam)
            throw std::runtime_error("parameter");
        return index == kGainParam ? m_fGain : m_fLevel;
    }
    void getParameterName(VstInt32, char* text) override { std::strcpy(text, kParamText); }
    void getParameterLabel(VstInt32, char* text) override { std::strcpy(text, kParamText); }
    void getParameterDisplay(VstInt32 index, char* text) override {
        if (index == kThrowingParam)
            throw std::runtime_error("display");
        std::strcpy(text, kParamText);
    }
    // A null text only asks whether text input is taken, so it answers true and changes nothing.
    // Otherwise strtof gives 0 for text it cannot read, so "abc" sets the parameter to 0, and
    // parameter 1 throws from setParameter.
    bool string2parameter(VstInt32 index, char* text) override {
        if (!text)
            return true;
        setParameter(index, std::strtof(text, nullptr));
        return true;
    }

    void setProgram(VstInt32 program) override { curProgram = program; }
    void setProgramName(char* name) override {
        m_names[static_cast<std::size_t>(curProgram)] = name;
    }
    void getProgramName(char* name) override {
        std::strcpy(name, m_names[static_cast<std::size_t>(curProgram)].c_str());
    }
    bool getProgramNameIndexed(VstInt32, VstInt32 index, char* text) override {
        std::strcpy(text, m_names[static_cast<std::size_t>(index)].c_str());
        return true;
    }
    // The host gets a pointer into this object, which keeps the bytes: all 8 for a bank, the first
    // 4 for a preset.
    VstInt32 getChunk(void** data, bool isPreset) override {
        *data = m_chunk;
        return isPreset ? 4 : 8;
    }
    // The bytes are not read; only the size and the kind are kept, for the probe.
    VstInt32 setChunk(void*, VstInt32 size, bool isPreset) override {
        m_nChunkSize = size;
        m_bChunkIsPreset = isPreset;
        return 0;
    }

    bool setSpeakerArrangement(VstSpeakerArrangement* input,
                               VstSpeakerArrangement* output) override {
        ++m_nArrangements;
        // -1 marks a null arrangement, which keeps it apart from the starting value 0.
        m_nInputChannels = input ? input->numChannels : -1;
        m_nOutputChannels = output ? output->numChannels : -1;
        return true;
    }

    bool getEffectName(char* name) override {
        std::strcpy(name, kEffectName);
        return true;
    }
    bool getVendorString(char* text) override {
        std::strcpy(text, kVendor);
        return true;
    }
    bool getProductString(char* text) override {
        std::strcpy(text, kProduct);
        return true;
    }
    VstInt32 canDo(const char* text) override {
        if (std::strcmp(text, "throw") == 0)
            throw std::runtime_error("canDo");
        return canDoWithoutMidi(text);
    }
    // The throwing index comes first, then the wheel, then the probe; whatever is left goes to the
    // base. A wheel request without an editor is not answered by the wheel branch.
    VstIntPtr vendorSpecific(VstInt32 index, VstIntPtr value, void* ptr, float opt) override {
        if (index == kThrowIndex)
            throw std::logic_error("vendor");
        if (index == kVendorWheelIndex && value == kVendorWheelValue && editor)
            return editor->onWheel(opt) ? 1 : 0;
        if (index == kProbeIndex)
            return probe(value);
        return AudioEffectX::vendorSpecific(index, value, ptr, opt);
    }

private:
    // Counts and flags are answered as they are; fractions are scaled up, since the answer is an
    // integer. An unknown query gives -1, which the chunk size and the channel counts can also
    // hold.
    VstIntPtr probe(VstIntPtr query) {
        switch (query) {
        case kProbeSampleRateMilli:
            return static_cast<VstIntPtr>(sampleRate * 1000.0f);
        case kProbeBlockSize:
            return blockSize;
        case kProbeOpens:
            return m_nOpens;
        case kProbeResumes:
            return m_nResumes;
        case kProbeSuspends:
            return m_nSuspends;
        case kProbeProgram:
            return curProgram;
        case kProbeArrangements:
            return m_nArrangements;
        case kProbeInputChannels:
            return m_nInputChannels;
        case kProbeOutputChannels:
            return m_nOutputChannels;
        case kProbeProcessCalls:
            return m_nProcessCalls;
        case kProbeLastFrames:
            return m_nLastFrames;
        case kProbeLevelMilli:
            // The added 0.5 rounds to the nearest thousandth, where the cast alone would cut off:
            // 0.2996 reads as 300 and not 299.
            return static_cast<VstIntPtr>(m_fLevel * 1000.0f + 0.5f);
        case kProbeChunkSize:
            return m_nChunkSize;
        case kProbeChunkIsPreset:
            return m_bChunkIsPreset ? 1 : 0;
        case kProbeEditorOpen:
            return m_pEditor->isOpenNow() ? 1 : 0;
        case kProbeEditorIdles:
            return m_pEditor->m_nIdles;
        case kProbeKeyChar:
            return m_pEditor->m_key.character;
        case kProbeKeyVirt:
            return m_pEditor->m_key.virt;
        case kProbeKeyModifier:
            return m_pEditor->m_key.modifier;
        case kProbeKnobMode:
            return m_pEditor->m_nKnobMode;
        case kProbeWheelCenti:
            return static_cast<VstIntPtr>(m_pEditor->m_fWheel * 100.0f);
        default:
            return -1;
        }
    }

    audioMasterCallback m_host;
    TestEditor* m_pEditor; // owned by the base as its editor
    std::vector<float> m_ring;
    int m_nPos = 0;
    float m_fGain = 1.0f;
    float m_fLevel = 0.0f;
    std::vector<std::string> m_names;
    unsigned char m_chunk[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    int m_nOpens = 0, m_nResumes = 0, m_nSuspends = 0, m_nArrangements = 0;
    int m_nInputChannels = 0, m_nOutputChannels = 0, m_nProcessCalls = 0, m_nLastFrames = 0;
    VstInt32 m_nChunkSize = -1;
    bool m_bChunkIsPreset = false;
};

} // namespace

AudioEffect* createEffectInstance(audioMasterCallback audioMaster) {
    return new TestEffect(audioMaster);
}
