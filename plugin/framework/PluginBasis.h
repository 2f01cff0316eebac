#pragma once
// The framework's effect: parameter store, parameter exchange, programs and chunks, the processing
// entry and the rebuild of the algorithm object. A product supplies its components and its
// algorithm object.
//
// Threads. The host calls the dispatcher on its own thread(s) and processReplacing on the audio
// thread. Whatever the dispatcher side does to the algorithm object (rebuild, resume, suspend)
// happens inside the hand-over (AlgorithmHandOver): one holder at a time, the ready flag lowered
// and no block running. The ready and processing flags are atomics used Dekker-style: the audio
// thread raises `processing` before it tests `ready`, so either the holder sees the block or the
// block sees the lowered flag and writes silence. The audio thread never rebuilds, allocates or
// waits, and reads none of the dispatcher's plain fields (rate, block size, channel requests):
// a block longer than the algorithm was built for is processed in slices.
#include "dsp/LibraryVersion.h"
#include "platform/vst/AudioEffectX.h"
#include "plugin/framework/OpcodesBasis.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

inline constexpr standardLib::LibraryVersion kPluginLibVersion{2003, 4, 30, 0};
bool isPluginLibVersion(const standardLib::LibraryVersion& v);

// Shows text under caption (default "Assertion") when condition is false.
void assertBox(bool condition, const char* text, const char* caption);

class CPluginBasis : public AudioEffectX {
public:
    CPluginBasis(audioMasterCallback host, int numInputs, int numOutputs, VstInt32 uniqueID,
                 int numVstParameters, int numProgramParameters, int programCount);
    ~CPluginBasis() override;

    // Host-facing operations.
    void setSampleRate(float newSampleRate) override;
    void setBlockSize(VstInt32 newBlockSize) override;
    void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) override;
    void setParameter(VstInt32 index, float value) override;
    float getParameter(VstInt32 index) override;
    void setParameterAutomated(VstInt32 index, float value) override;
    void setProgram(VstInt32 program) override;
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    void getParameterLabel(VstInt32 index, char* label) override;
    void getParameterDisplay(VstInt32 index, char* text) override;
    void getParameterName(VstInt32 index, char* text) override;
    VstInt32 getChunk(void** data, bool isPreset) override;
    VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset) override;
    bool string2parameter(VstInt32 index, char* text) override;
    bool setSpeakerArrangement(VstSpeakerArrangement* pluginInput,
                               VstSpeakerArrangement* pluginOutput) override;
    bool getVendorString(char* text) override;
    VstIntPtr vendorSpecific(VstInt32 lArg, VstIntPtr lArg2, void* ptrArg, float floatArg) override;
    VstPlugCategory getPlugCategory() override { return kPlugCategEffect; }

    // Framework operations.
    virtual void processIntern(float** /*inputs*/, float** /*outputs*/, VstInt32 /*sampleFrames*/,
                               bool /*accumulate*/) {}
    virtual void getProgramNameOf(char* text, VstInt32 program);
    virtual bool onEditorKeyDown(VstKeyCode& /*keyCode*/) { return false; }
    // Tells the editor's controls of a value set from outside (host, programs); empty while the
    // effect has no editor of this framework.
    virtual void editorParameterChanged(VstInt32 /*index*/, float /*value*/) {}
    // Tells the editor of every sample rate the host sets.
    virtual void editorSampleRateChanged(float /*rate*/) {}
    // Creates the components; false when that failed (the factory then drops the effect).
    virtual bool initialize();
    virtual void initPrograms();
    virtual void rebuildAlgorithm() = 0;
    virtual void createComponents() = 0;
    virtual void storeProgram(VstInt32 program);
    virtual void recallProgram(VstInt32 program);
    virtual void loadDefaultBank();
    virtual VstInt32 getNumInputChannels();
    virtual VstInt32 getNumOutputChannels();
    virtual bool needsRebuild();
    static void swap32(void* word);
    static void swap32Array(void* data, VstInt32 bytes);

    // True while an algorithm object exists (the hand-over raises `ready` only then).
    virtual bool hasAlgorithm() const { return false; }

    COpcodesBasis* getOpcodes() const { return m_pOpcodes.get(); }
    VstInt32 getProgramSize() const { return m_nProgramSize; }
    bool isAlgoReady() const { return m_bAlgoReady.load(); }

protected:
    // The creation-time checks of the versions a build was made against; a mismatch only shows
    // its message box.
    static void checkStandardLibVersion(const standardLib::LibraryVersion& expected);

    // Exclusive use of the algorithm object from the dispatcher side: construction waits for any
    // other holder, lowers the ready flag and waits until no block runs; destruction raises the
    // ready flag again when an algorithm object exists (hasAlgorithm) and lets the next holder in.
    class AlgorithmHandOver {
    public:
        explicit AlgorithmHandOver(CPluginBasis& effect);
        ~AlgorithmHandOver();
        AlgorithmHandOver(const AlgorithmHandOver&) = delete;
        AlgorithmHandOver& operator=(const AlgorithmHandOver&) = delete;

    private:
        CPluginBasis& m_effect;
    };

    // Audio thread: true when the algorithm may process now; leaveProcessing must follow.
    bool enterProcessing();
    void leaveProcessing() { m_bProcessing.store(false); }
    // Zeroes every host output: what a block gets while no algorithm can process it.
    void writeSilence(float** outputs, VstInt32 sampleFrames);

    // A host-side normalised value as the store takes it: within 0..1, NaN as the default, a
    // switch on only above 0.5. Later entries (plain units) pass unchanged.
    float sanitizeHostValue(VstInt32 index, float value) const;

    void releaseOpcodes() { m_pOpcodes.reset(); }
    void setOpcodes(std::unique_ptr<COpcodesBasis> store) { m_pOpcodes = std::move(store); }

    int m_nVstParameters;
    int m_nProgramParameters;
    int m_nPrograms;
    int m_nProgramNameIndex;
    int m_nProgramNameSize = 64;
    int m_nProgramSize = 0;
    // The programs back to back, each its entries (big-endian) then its 64-byte name: the bytes of
    // program p are its chunk, all of them the bank chunk. Zeroed, so no stray bytes reach a save.
    std::vector<unsigned char> m_programMemory;
    std::vector<int> m_entryOffsets; // byte offset of each program entry within a program
    std::unique_ptr<COpcodesBasis> m_pOpcodes;
    int m_nLastBlockSize = 0;
    int m_nInputChannels;
    int m_nOutputChannels;
    float m_fLastSampleRate = 0.0f;
    std::atomic<bool> m_bArrangementChanged{false};
    std::atomic<bool> m_bAlgoReady{false};
    std::atomic<bool> m_bProcessing{false};
    std::atomic<bool> m_bHandOverHeld{false};
    VstSpeakerArrangement* m_pInputArrangement = nullptr;
    VstSpeakerArrangement* m_pOutputArrangement = nullptr;

private:
    unsigned char* programBytes(VstInt32 program);
    char* programName(VstInt32 program);
    float readProgramValue(int entry, const unsigned char* bytes) const;
};
