/*
 * Moves single parameter values between the host, the store and the editor. Indices below
 * m_nVstParameters travel normalised, the entries after them in plain units; setParameter and
 * getParameter must agree on this split, because programs are saved through one and recalled
 * through the other. Display text and typed text use plain units for both kinds.
 */
#include "plugin/framework/PluginBasis.h"

#include "platform/TextCodec.h"
#include "plugin/framework/OpcodesBasis.h"

#include <cmath>
#include <cstdio>

void CPluginBasis::setParameter(VstInt32 index, float value) {
    if (!m_pOpcodes)
        return;
    float forEditor = value;
    if (index < m_nVstParameters) {
        m_pOpcodes->setNormalized(index, value);
        // The round trip through plain units gives the editor the value as the entry's range
        // expresses it, not the raw number from the host.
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

// Taking the old value also clears the entry's change flag. It has to be read before the base
// class call passes on the new one.
void CPluginBasis::setParameterAutomated(VstInt32 index, float value) {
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
    for (char* p = text; *p; ++p)
        if (*p == ',')
            *p = '.';
    float value = 0.0f;
    // Only a finite number counts as text input; "nan" or "inf" leave the parameter as it was.
    if (!m_pOpcodes || std::sscanf(text, "%f", &value) != 1 || !std::isfinite(value))
        return true;
    const ParameterRecord record = m_pOpcodes->getRecord(index);
    // A number beyond the range lands on the nearer limit: with a range of 0 to 10, "12,5" is read
    // as 12.5 and stored as 10.
    if (value > record.max)
        value = record.max;
    else if (value < record.min)
        value = record.min;
    // The number is in plain units, which setParameter would misread as normalised for a host
    // parameter.
    m_pOpcodes->setValue(index, value);
    return true;
}
