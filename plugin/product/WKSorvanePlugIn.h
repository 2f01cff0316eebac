#pragma once
// The product's effect: six channels in and out, three host parameters, ten programs, and the
// click remover as its algorithm object.
#include "plugin/framework/PluginBasis.h"

#include <array>
#include <atomic>
#include <memory>
#include <vector>

// A forward declaration is enough for the unique_ptr member because the destructor is defined in
// the source file, where the type is complete.
class WKSorvaneAlgo;

constexpr int kMaxChannels = 6;
constexpr int kNumPrograms = 10;
// Hosts identify a plug-in by this number, so changing it would keep saved projects from finding
// the effect.
constexpr VstInt32 kSorvaneUniqueID = ('W' << 24) | ('K' << 16) | ('B' << 8) | '6';

class WKSorvanePlugIn : public CPluginBasis {
public:
    explicit WKSorvanePlugIn(audioMasterCallback host);
    ~WKSorvanePlugIn() override;

    void suspend() override;
    void resume() override;
    void getParameterDisplay(VstInt32 index, char* text) override;
    bool setSpeakerArrangement(VstSpeakerArrangement* pluginInput,
                               VstSpeakerArrangement* pluginOutput) override;
    bool getEffectName(char* name) override;
    VstPlugCategory getPlugCategory() override { return kPlugCategRestoration; }
    VstInt32 canDo(const char* text) override { return canDoWithoutMidi(text); }
    void processIntern(float** inputs, float** outputs, VstInt32 sampleFrames,
                       bool accumulate) override;
    void rebuildAlgorithm() override;
    void createComponents() override;
    void editorParameterChanged(VstInt32 index, float value) override;
    void editorSampleRateChanged(float rate) override;

    virtual void createAlgorithm(VstInt32 numInputs, VstInt32 rate, VstInt32 numOutputs);
    virtual void applyChangedParameters();
    virtual void publishMeters();

    bool hasAlgorithm() const override { return m_pAlgo != nullptr; }
    int getChannels() const { return m_nChannels; }

protected:
    static void checkPluginLibVersion(const standardLib::LibraryVersion& expected);

private:
    // The steps of a rebuild; the caller holds the hand-over.
    void rebuildHeld();

    std::atomic<int> m_nRequestedChannels{-1};
    int m_nChannels = 1;
    std::unique_ptr<WKSorvaneAlgo> m_pAlgo;
    // Per-slice channel pointers for host blocks longer than the algorithm's block.
    std::array<float*, kMaxChannels> m_sliceInputs{};
    std::array<float*, kMaxChannels> m_sliceOutputs{};
    // What an unconnected (null) host input reads: one algorithm block of zeros.
    std::vector<float> m_silence;
};
