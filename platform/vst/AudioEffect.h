#pragma once
// The effect object a host drives through its AEffect. Static trampolines in the AEffect route each
// host call to a virtual operation of this class; nothing thrown inside an operation reaches the
// host (the trampoline answers 0 instead). An operation a derived effect does not override keeps a
// conservative default: it declines, answers 0 or does nothing.
#include "platform/vst/AEffEditor.h"
#include "platform/vst/VstAbi.h"
#include "platform/vst/VstStrings.h"

class AudioEffect {
public:
    AudioEffect(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams);
    // Deletes the editor last, after every derived destructor has run.
    virtual ~AudioEffect();
    AudioEffect(const AudioEffect&) = delete;
    AudioEffect& operator=(const AudioEffect&) = delete;

    // Every host request, already checked by the trampoline for a live effect. Answers 0 for
    // requests it does not know.
    virtual VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                 float opt);

    // Called by effOpen and effClose; effClose then deletes the effect.
    virtual void open() {}
    virtual void close() {}

    // The dispatcher passes only finite positive rates and block sizes of at least 1.
    virtual void setSampleRate(float newSampleRate) { sampleRate = newSampleRate; }
    virtual void setBlockSize(VstInt32 newBlockSize) { blockSize = newBlockSize; }
    virtual void suspend() {}
    virtual void resume() {}

    // The dispatcher passes only sample counts of at least 1.
    virtual void processReplacing(float** /*inputs*/, float** /*outputs*/,
                                  VstInt32 /*sampleFrames*/) {}
    virtual void processDoubleReplacing(double** /*inputs*/, double** /*outputs*/,
                                        VstInt32 /*sampleFrames*/) {}

    virtual void setParameter(VstInt32 /*index*/, float /*value*/) {}
    virtual float getParameter(VstInt32 /*index*/) { return 0.0f; }
    // Sets the value and tells the host, which records it as automation.
    virtual void setParameterAutomated(VstInt32 index, float value);

    // The dispatcher calls setProgram only with 0 .. numPrograms - 1.
    virtual VstInt32 getProgram() { return curProgram; }
    virtual void setProgram(VstInt32 program) { curProgram = program; }
    virtual void setProgramName(char* /*name*/) {}
    virtual void getProgramName(char* name) { name[0] = '\0'; }

    // Text requests get a scratch buffer of kScratchStringSize zeroed bytes; the dispatcher then
    // copies the text into the host's buffer within the host's nominal limit.
    virtual void getParameterLabel(VstInt32 /*index*/, char* label) { label[0] = '\0'; }
    virtual void getParameterDisplay(VstInt32 /*index*/, char* text) { text[0] = '\0'; }
    virtual void getParameterName(VstInt32 /*index*/, char* text) { text[0] = '\0'; }

    // isPreset: the current program only, else the whole bank. The data stay the effect's and
    // must remain valid until the next call.
    virtual VstInt32 getChunk(void** /*data*/, bool /*isPreset*/ = false) { return 0; }
    virtual VstInt32 setChunk(void* /*data*/, VstInt32 /*byteSize*/, bool /*isPreset*/ = false) {
        return 0;
    }

    // Host callbacks.
    virtual VstInt32 getMasterVersion();

    // Effect identity and configuration, written into the AEffect the host reads.
    virtual void setUniqueID(VstInt32 iD) { cEffect.uniqueID = iD; }
    virtual void setNumInputs(VstInt32 inputs) { cEffect.numInputs = inputs; }
    virtual void setNumOutputs(VstInt32 outputs) { cEffect.numOutputs = outputs; }
    virtual void setInitialDelay(VstInt32 delay) { cEffect.initialDelay = delay; }
    virtual void setEffectVersion(VstInt32 version) { cEffect.version = version; }
    virtual void canProcessReplacing(bool state = true) { setFlag(effFlagsCanReplacing, state); }
    virtual void programsAreChunks(bool state = true) { setFlag(effFlagsProgramChunks, state); }
    // Takes ownership; the editor flag follows whether there is one.
    virtual void setEditor(AEffEditor* newEditor);

    AEffect* getAeffect() { return &cEffect; }
    AEffEditor* getEditor() { return editor; }
    float getSampleRate() const { return sampleRate; }
    VstInt32 getBlockSize() const { return blockSize; }

    // Size of the scratch buffer that text operations write into.
    static constexpr int kScratchStringSize = 256;
    // Sample rates the dispatcher passes on; others (and non-finite ones) keep the previous rate.
    static constexpr float kMinSampleRate = 8000.0f;
    static constexpr float kMaxSampleRate = 1536000.0f;
    static bool isSaneSampleRate(float rate) {
        return rate >= kMinSampleRate && rate <= kMaxSampleRate;
    }

protected:
    void setFlag(VstInt32 flag, bool state);
    // Runs a text operation on a zeroed scratch buffer, then copies at most hostSize - 1
    // characters and a NUL into the host's buffer. A null host buffer is answered 0 and the
    // operation is not run.
    template <typename Op>
    static VstIntPtr textToHost(void* hostBuffer, VstInt32 hostSize, Op op) {
        if (!hostBuffer)
            return 0;
        char scratch[kScratchStringSize + 1] = {};
        const bool answer = op(scratch);
        scratch[kScratchStringSize] = '\0';
        vst_strncpy(static_cast<char*>(hostBuffer), scratch,
                    static_cast<std::size_t>(hostSize - 1));
        return answer ? 1 : 0;
    }
    // Calls the host; 0 when there is no host callback.
    VstIntPtr callHost(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                       void* ptr = nullptr, float opt = 0.0f);

    float sampleRate = 44100.0f;
    AEffEditor* editor = nullptr;
    audioMasterCallback audioMaster;
    VstInt32 blockSize = 1024;
    VstInt32 numPrograms;
    VstInt32 numParams;
    VstInt32 curProgram = 0;
    AEffect cEffect;
    // The rectangle some hosts send with request 1025; kept, not used.
    ERect hostRect{};

private:
    static constexpr VstInt32 kHostRectRequest = 1025;
};
