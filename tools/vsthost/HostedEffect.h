#pragma once
// One effect from a VST 2.4 module on disk, loaded through the module's entry point only, with the
// host callback it talks to. Every string the effect writes goes into a generous zeroed buffer, so
// an effect that ignores the usual limits cannot overrun the host.
#include "platform/vst/VstAbi.h"

#include <stdexcept>
#include <string>

class HostError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class HostedEffect {
public:
    // Throws HostError when the module cannot be loaded, has no entry or yields no valid effect.
    explicit HostedEffect(const std::string& path);
    // Switches the effect off when on, closes it and unloads the module.
    ~HostedEffect();
    HostedEffect(const HostedEffect&) = delete;
    HostedEffect& operator=(const HostedEffect&) = delete;

    static constexpr int kTextBufferSize = 256;

    const AEffect& effect() const { return *m_pEffect; }
    const std::string& entryName() const { return m_sEntryName; }

    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                       void* ptr = nullptr, float opt = 0.0f);
    // A text request; answer receives the dispatcher's answer when given.
    std::string text(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                     VstIntPtr* answer = nullptr);

    // The host's own configuration, also answered to the effect's queries.
    void setSampleRate(float rate);
    void setBlockSize(VstInt32 frames);
    float sampleRate() const { return m_fSampleRate; }
    VstInt32 blockSize() const { return m_nBlockSize; }
    void resume();
    void suspend();

    void setParameter(VstInt32 index, float value);
    float getParameter(VstInt32 index);
    void processReplacing(float** inputs, float** outputs, VstInt32 frames);

private:
    static VstIntPtr hostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                  void* ptr, float opt);
    VstIntPtr answer(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);

    void* m_pLibrary = nullptr;
    AEffect* m_pEffect = nullptr;
    std::string m_sEntryName;
    float m_fSampleRate = 44100.0f;
    VstInt32 m_nBlockSize = 1024;
    bool m_bResumed = false;
};
