// Controls and parameters kept in step: values from the shell move the bound controls, gestures
// go to the effect, begin and end of a gesture reach the host under the parameter's index.
#include "editor/framework/EditorBasis.h"

#include "platform/MessageBox.h"
#include "platform/gui/Frame.h"
#include "plugin/framework/OpcodesBasis.h"
#include "plugin/framework/PluginBasis.h"

#include <strings.h>

int CEditorBasis::effectiveParameter(int record) const {
    const int p = m_pControlRecords[record].parameter;
    if (p >= 0 && m_pOpcodes && m_pOpcodes->getNumTracks(p) > 0)
        return p + m_nParameterOffset;
    return p;
}

void CEditorBasis::setParameter(VstInt32 index, float value) {
    if (!m_bControlsCreated.load() || !m_pOpcodes)
        return;
    // Hosts set parameters from any thread; only the editor's own thread may touch the views.
    // Others only mark the entry for the next idle pass. The value itself is not kept: a newer
    // one may reach the store (or the views) before that pass, and must not be drawn over.
    if (std::this_thread::get_id() != m_uiThread.load()) {
        if (index >= 0 && index < m_nPendingEntries) {
            m_pPendingFlags[index].store(true, std::memory_order_release);
            m_bPendingAny.store(true, std::memory_order_release);
        }
        return;
    }
    applyParameter(index, value);
}

void CEditorBasis::applyParameter(int index, float value) {
    for (int i = 0; i < m_nControlRecords; ++i) {
        CControl* control = m_ppControls[i];
        if (!control || effectiveParameter(i) != index)
            continue;
        const ControlRecord& record = m_pControlRecords[i];
        if (record.m_nGroupIndex >= 0)
            control->setValue(
                m_pOpcodes->getValue(index) == static_cast<float>(record.m_nGroupIndex) ? 1.0f
                                                                                        : 0.0f);
        else if (!record.m_bNormalized)
            control->setValue(m_pOpcodes->denormalize(index, value));
        else
            control->setValue(value);
        control->setDirty(true);
    }
}

void CEditorBasis::applyPendingParameters() {
    if (!m_bPendingAny.exchange(false, std::memory_order_acquire))
        return;
    // The flag is cleared before the store is read: a value that lands meanwhile raises it again.
    for (int index = 0; index < m_nPendingEntries; ++index)
        if (m_pPendingFlags[index].exchange(false, std::memory_order_acquire))
            applyParameter(index, m_pOpcodes->getNormalized(index));
}

void CEditorBasis::discardPendingParameters() {
    m_bPendingAny.store(false);
    for (int index = 0; index < m_nPendingEntries; ++index)
        m_pPendingFlags[index].store(false);
}

void CEditorBasis::valueChanged(CControl* control) {
    auto* plugin = dynamic_cast<CPluginBasis*>(effect);
    if (!control || !plugin || !m_pOpcodes)
        return;
    const long tag = control->getTag();
    if (tag < 0 || tag >= m_nControlRecords)
        return;
    const ControlRecord& record = m_pControlRecords[tag];
    if (record.parameter < 0)
        return;
    const int p = effectiveParameter(static_cast<int>(tag));
    float value = control->getValue();
    if (record.m_nGroupIndex >= 0)
        value = m_pOpcodes->normalize(p, static_cast<float>(record.m_nGroupIndex));
    else if (!record.m_bNormalized)
        value = m_pOpcodes->normalize(p, value);
    if (p < m_nVstParameters)
        plugin->setParameterAutomated(p, value);
    else
        plugin->setParameter(p, value);
    if (m_nVstParameters == 0)
        platform::showMessageBox("Warning!", "m_nVstParameters not set. \n Please set "
                                             "m_nVstParameters = kNumControlsVST in Editor\n or "
                                             "call 20 ;)");
}

int CEditorBasis::hostParameterOfTag(long tag) const {
    if (tag < 0 || tag >= m_nControlRecords || m_pControlRecords[tag].parameter < 0)
        return -1;
    const int p = effectiveParameter(static_cast<int>(tag));
    return p >= 0 && p < m_nVstParameters ? p : -1;
}

void CEditorBasis::beginEdit(long tag) {
    const int p = hostParameterOfTag(tag);
    if (p >= 0)
        AEffGUIEditor::beginEdit(p);
}

void CEditorBasis::endEdit(long tag) {
    const int p = hostParameterOfTag(tag);
    if (p >= 0)
        AEffGUIEditor::endEdit(p);
}

void CEditorBasis::setParameterOffset(int offset) {
    m_nParameterOffset = offset;
    if (!m_pOpcodes)
        return;
    for (int i = 0; i < m_nControlRecords; ++i) {
        const int p = m_pControlRecords[i].parameter;
        if (m_ppControls && m_ppControls[i] && p >= 0 && m_pOpcodes->getNumTracks(p) > 0)
            setParameter(p + offset, m_pOpcodes->getNormalized(p + offset));
    }
}

const ControlRecord* CEditorBasis::findControlRecord(const char* name) const {
    if (!name)
        return nullptr;
    for (int i = 0; i < m_nControlRecords; ++i)
        if (strcasecmp(m_pControlRecords[i].name, name) == 0)
            return &m_pControlRecords[i];
    return nullptr;
}

CControl* CEditorBasis::findControl(const char* name) const {
    const ControlRecord* record = findControlRecord(name);
    return record ? m_ppControls[record - m_pControlRecords.get()] : nullptr;
}

int CEditorBasis::findControlTag(const char* name) const {
    const ControlRecord* record = findControlRecord(name);
    return record ? record->iControlTag : -1;
}

int CEditorBasis::getParameterOfControl(int i) {
    if (i < 0 || i >= m_nVstParameters || i >= m_nControlRecords)
        return -1;
    return m_pControlRecords[i].parameter;
}

void CEditorBasis::beginControlEdit(int i) {
    const int p = getParameterOfControl(i);
    if (auto* fx = dynamic_cast<AudioEffectX*>(effect); fx && p >= 0)
        fx->beginEdit(p);
}

void CEditorBasis::endControlEdit(int i) {
    const int p = getParameterOfControl(i);
    if (auto* fx = dynamic_cast<AudioEffectX*>(effect); fx && p >= 0)
        fx->endEdit(p);
}

bool CEditorBasis::onKeyDown(VstKeyCode& keyCode) {
    // A focused edit field takes the key first; the effect is asked about the others.
    if (frame && frame->getFocusView() && AEffGUIEditor::onKeyDown(keyCode))
        return true;
    auto* plugin = dynamic_cast<CPluginBasis*>(effect);
    return plugin && plugin->onEditorKeyDown(keyCode);
}
