#pragma once
// The product's editor: every control of the description, plus the two traces (what was removed,
// doubled, and the output), the efficiency meter fed from the click-length histogram, a reset
// button and whole-percent displays.
#include "editor/framework/EditorBasis.h"

#include <cstdint>

class CPellixPlot;

class WKSorvaneEditor : public CEditorBasis {
public:
    static constexpr std::uint32_t kTraceIntervalMs = 50;
    static constexpr float kEfficiencyFactor = 0.02f;
    static constexpr int kHistogramBins = 16;

    WKSorvaneEditor(AudioEffect* effectObject, COpcodesBasis* opcodes,
                    const UIResourceDescriptor* resources);

    void idle() override;
    void setParameter(VstInt32 index, float value) override;
    void valueToString(float value, char* text, int tag) override;
    bool createControls() override;
    void valueChanged(CControl* control) override;

    // Every host parameter back to its default, recorded by the host.
    void resetParameters();
    // True, and the interval restarted, once more than 50 ms passed since the last refresh.
    bool meterIntervalElapsed();

    CPellixPlot* getUserInputPlot() const { return m_pUserInputPlot; }
    CPellixPlot* getUserOutputPlot() const { return m_pUserOutputPlot; }
    CControl* getEfficiencyMeter() const { return m_pEfficiencyMeter; }

private:
    // A trace at the record of that name, entered in the control table; null without the record.
    CPellixPlot* placeTrace(const char* name, int& tag);

    std::uint32_t m_nLastTicks = 0;
    CControl* m_pEfficiencyMeter = nullptr;
    int m_nResetButtonTag = -1;
    int m_nUserOutputTag = -1;
    int m_nUserInputTag = -1;
    float m_fHistogram[kHistogramBins] = {};
    CPellixPlot* m_pUserInputPlot = nullptr;
    CPellixPlot* m_pUserOutputPlot = nullptr;
};
