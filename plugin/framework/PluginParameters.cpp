#include "plugin/framework/PluginBasis.h"

#include "platform/TextCodec.h"
#include "plugin/framework/OpcodesBasis.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

float CPluginBasis::sanitizeHostValue(VstInt32 index, float value) const {
    if (!m_pOpcodes || index < 0 || index >= m_nVstParameters)
        return value;
    if (std::isnan(value))
        return m_pOpcodes->getNormalizedDefault(index);
    value = std::clamp(value, 0.0f, 1.0f);
    // A switch is on above one half, as the audio thread reads it; rounding half up would turn
    // the host's 0.5 on.
    if (m_pOpcodes->getSteps(index) == 1.0f)
        value = value > 0.5f ? 1.0f : 0.0f;
    return value;
}

void CPluginBasis::setParameter(VstInt32 index, float value) {
    if (!m_pOpcodes)
        return;
    value = sanitizeHostValue(index, value);
    float forEditor = value;
    if (index < m_nVstParameters) {
        m_pOpcodes->setNormalized(index, value);
        forEditor = m_pOpcodes->normalize(index, m_pOpcodes->denormalize(index, value));
    } else {
        m_pOpcodes->setValue(index, value);
    }
    if (editor)
        editorParameterChanged(index, forEditor);
}

float CPluginBasis::getParameter(VstInt32 index) {
    if (!m_pOpcodes)
        return 0.0f;
    return index < m_nVstParameters ? m_pOpcodes->getNormalized(index)
                                    : m_pOpcodes->getValue(index);
}

void CPluginBasis::setParameterAutomated(VstInt32 index, float value) {
    // The host records what the effect stores, never an out-of-range value.
    value = sanitizeHostValue(index, value);
    // Coarse and continuous parameters reach the host as the old value, then the new one.
    if (m_pOpcodes && m_pOpcodes->getSteps(index) < 5.0f)
        callHost(audioMasterAutomate, index, 0, nullptr, m_pOpcodes->getNormalizedAndClear(index));
    AudioEffectX::setParameterAutomated(index, value);
}

void CPluginBasis::getParameterName(VstInt32 index, char* text) {
    if (m_pOpcodes)
        vst_strncpy(text, m_pOpcodes->getRecord(index).friendlyName, 63);
}

void CPluginBasis::getParameterLabel(VstInt32 index, char* label) {
    if (m_pOpcodes)
        platform::utf8ToHostText(m_pOpcodes->getRecord(index).label, label, 64);
}

void CPluginBasis::getParameterDisplay(VstInt32 index, char* text) {
    const float value = m_pOpcodes ? m_pOpcodes->getValue(index) : 0.0f;
    std::snprintf(text, kScratchStringSize, "%g", static_cast<double>(value));
}

bool CPluginBasis::string2parameter(VstInt32 index, char* text) {
    if (!text)
        return true;
    // The host's text may be read-only: parse a bounded copy, with a comma read as the point.
    char copy[kScratchStringSize];
    vst_strncpy(copy, text, sizeof copy - 1);
    std::replace(copy, copy + std::strlen(copy), ',', '.');
    const char* p = copy;
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p == '+')
        ++p;
    // from_chars ignores the process locale, which a host may have set to a decimal comma.
    float value = 0.0f;
    const auto [end, error] = std::from_chars(p, copy + std::strlen(copy), value);
    // Only a finite number counts as text input; "nan" or "inf" leave the parameter as it was.
    if (!m_pOpcodes || error != std::errc() || end == p || !std::isfinite(value))
        return true;
    const ParameterRecord record = m_pOpcodes->getRecord(index);
    if (value > record.max)
        value = record.max;
    else if (value < record.min)
        value = record.min;
    m_pOpcodes->setValue(index, value);
    return true;
}
