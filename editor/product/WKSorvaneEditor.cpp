/*
 * Adds two scrolling traces, an efficiency meter and a reset button to the framework's editor.
 * createControls() places the traces, lets the base build the rest and then looks up the meter and
 * the button by record name. Each idle() pass feeds these views from the store before it runs the
 * base pass, while valueChanged() picks out the reset button and leaves other controls to the
 * base. The view pointers may be null when the description lacks the record, so they are tested
 * before use.
 */
#include "editor/product/WKSorvaneEditor.h"

#include "editor/controls/PellixPlot.h"
#include "platform/gui/Clock.h"
#include "platform/gui/Frame.h"
#include "platform/vst/AudioEffect.h"
#include "plugin/framework/OpcodesBasis.h"
#include "plugin/framework/PluginBasis.h"
#include "plugin/product/WKSorvaneOpcodes.h"

#include <cstdio>

static_assert(WKSorvaneEditor::kHistogramBins == kClickHistogramBins,
              "the editor copies the whole histogram entry");

WKSorvaneEditor::WKSorvaneEditor(AudioEffect* effectObject, COpcodesBasis* opcodes,
                                 const UIResourceDescriptor* resources)
    : CEditorBasis(effectObject, opcodes, resources) {
    // With this off, each opening loads the bitmaps anew and each closing releases them.
    m_bKeepBitmaps = false;
    m_nVstParameters = kNumControlsVST;
    if (effect)
        effect->setEditor(this);
    m_nLastTicks = 0;
    // Linear dragging, what a restoration tool's users expect of a knob.
    setKnobMode(kLinearMode);
}

CPellixPlot* WKSorvaneEditor::placeTrace(const char* name, int& tag) {
    // The tag stays -1 when there is no record or no frame, and no plot is made.
    tag = -1;
    const ControlRecord* record = findControlRecord(name);
    if (!record || !frame)
        return nullptr;
    tag = record->iControlTag;
    const int x = record->size[0], y = record->size[1];
    // The record holds position and extent, the rectangle wants corners: 10, 20, 200, 50 becomes
    // (10, 20, 210, 70).
    const CRect area(x, y, x + record->size[2], y + record->size[3]);
    auto* plot = new CPellixPlot(area, this, tag, m_bitmaps.getBitmap(record->handle));
    frame->addView(plot);
    // Only a tag inside the table names a slot.
    const long slot = record - m_pControlRecords.get();
    // The slot is the record's position in the table, so the third record gives 2. Filing the plot
    // there lets getControl() and the base's idle pass reach it.
    m_ppControls[slot] = plot;
    return plot;
}

bool WKSorvaneEditor::createControls() {
    // A reopened editor, or a description without them, must never reach stale views.
    m_pEfficiencyMeter = nullptr;
    m_pUserInputPlot = placeTrace("UserInput", m_nUserInputTag);
    m_pUserOutputPlot = placeTrace("UserOutput", m_nUserOutputTag);
    const bool answer = CEditorBasis::createControls();
    // The lookups by name come after the base call, which builds the controls they search for.
    m_pEfficiencyMeter = findControl("EfficiencyVuMeter");
    m_nResetButtonTag = findControlTag("ResetBut");
    setAboutBoxCaptions(CRect(0, 265, 312, 278), CRect(0, 282, 312, 295), CColor{0, 0, 0, 255}, 1,
                        nullptr);
    if (m_pOpcodes)
        for (int k : {kRemovedMax, kRemovedMin, kOutputMax, kOutputMin})
            setParameter(k, m_pOpcodes->getNormalized(k));
    return answer;
}

void WKSorvaneEditor::idle() {
    if (!controlsCreated() || !m_pOpcodes) {
        CEditorBasis::idle();
        return;
    }
    COpcodesBasis& store = *m_pOpcodes;
    // The interval restarts when it has run out, whether or not anything new came.
    const bool traceDue = meterIntervalElapsed();
    // The meters are the audio thread's until it has published them.
    if (store.hasPublication()) {
        if (store.isChanged(kClickHistogram)) {
            // The whole entry is copied, but only its first element, scaled, drives the meter.
            store.getDataAndClear(kClickHistogram, m_fHistogram, 0, 0, sizeof m_fHistogram);
            if (m_pEfficiencyMeter) {
                m_pEfficiencyMeter->setValue(m_fHistogram[0] * kEfficiencyFactor);
                m_pEfficiencyMeter->setDirty(true);
            }
        }
        // The change mark of kRemovedMin stands for all four entries. They are read and cleared
        // together, so each trace point is a minimum and maximum from the same pass, and the marks
        // are cleared even if a plot is missing.
        if (traceDue && store.isChanged(kRemovedMin)) {
            const float removedMin = store.getValueAndClear(kRemovedMin);
            const float removedMax = store.getValueAndClear(kRemovedMax);
            const float outputMin = store.getValueAndClear(kOutputMin);
            const float outputMax = store.getValueAndClear(kOutputMax);
            if (m_pUserInputPlot)
                m_pUserInputPlot->addValue(removedMin, removedMax);
            if (m_pUserOutputPlot)
                m_pUserOutputPlot->addValue(outputMin, outputMax);
        }
    }
    // Must come last: the base marks the pass as done at its end, and the reads above belong
    // before that mark.
    CEditorBasis::idle();
}

bool WKSorvaneEditor::meterIntervalElapsed() {
    const std::uint32_t now = gui::getTicks();
    // Unsigned difference: right across the clock's wrap.
    if (now - m_nLastTicks > kTraceIntervalMs) {
        m_nLastTicks = now;
        return true;
    }
    return false;
}

void WKSorvaneEditor::setParameter(VstInt32 index, float value) {
    if (controlsCreated() && m_pOpcodes)
        CEditorBasis::setParameter(index, value);
}

void WKSorvaneEditor::valueToString(float value, char* text, int /*tag*/) {
    // The value is printed as it comes, not multiplied by 100, and padded to two places: 7.4 gives
    // " 7%". The buffer must hold 256 characters, the size of kMaxValueText.
    std::snprintf(text, 256, "%2.0f%%", static_cast<double>(value));
}

void WKSorvaneEditor::valueChanged(CControl* control) {
    if (!control || !effect)
        return;
    // Tags are compared only from 0 up: an about box also carries -1.
    if (m_nResetButtonTag >= 0 && control->getTag() == m_nResetButtonTag) {
        resetParameters();
        return;
    }
    CEditorBasis::valueChanged(control);
}

void WKSorvaneEditor::resetParameters() {
    auto* plugin = dynamic_cast<CPluginBasis*>(effect);
    if (!plugin || !m_pOpcodes)
        return;
    // Each default goes through the plugin's automation call rather than straight into the store,
    // so the host learns of the reset as it does of a turned knob. The values are normalised, as
    // the host's parameters are.
    for (int i = 0; i < m_nVstParameters; ++i)
        plugin->setParameterAutomated(i, m_pOpcodes->getNormalizedDefault(i));
}
