/*
 * Loads a module, runs its entry point and forwards calls to the effect it returns, while a static
 * callback answers the effect's own questions. The callback finds its object through the effect's
 * resvd1 field, or through a thread-local pointer while the entry point runs. Rate and block size
 * are stored before they are dispatched, so an effect that asks back at once gets the new values.
 * The destructor suspends, closes and unloads in that order, since the effect's code must stay
 * loaded until it is closed.
 */
#include "HostedEffect.h"

#include "ModuleLoader.h"

#include <cstring>

namespace {

// The effect may call back from inside its entry, before the host could tag it.
thread_local HostedEffect* t_pCreating = nullptr;

void copyText(void* ptr, const char* text, std::size_t size) {
    if (!ptr)
        return;
    auto* out = static_cast<char*>(ptr);
    // strncpy adds no terminator when the text is too long, hence the next line: with size 4,
    // "abcdef" becomes "abc". It also zero-fills short text, so ptr needs room for the full size.
    std::strncpy(out, text, size - 1);
    out[size - 1] = '\0';
}

} // namespace

HostedEffect::HostedEffect(const std::string& path) {
    m_pLibrary = vsthost::loadModule(path);
    VstPluginMainProc entry = nullptr;
    // The first name found wins, so a module that exports both VSTPluginMain and main is entered
    // through VSTPluginMain.
    for (const char* name : {"VSTPluginMain", "main", "MAIN"}) {
        if (vsthost::ModuleFunction symbol = vsthost::findFunction(m_pLibrary, name)) {
            entry = reinterpret_cast<VstPluginMainProc>(symbol);
            m_sEntryName = name;
            break;
        }
    }
    // The destructor does not run when a constructor throws, so the handler below has to close the
    // effect and unload the module itself.
    try {
        if (!entry)
            throw HostError(path + " has no VST 2.4 entry point");
        t_pCreating = this;
        m_pEffect = entry(hostCallback);
        t_pCreating = nullptr;
        if (!m_pEffect)
            throw HostError(path + ": the entry point made no effect");
        if (m_pEffect->magic != kEffectMagic || !m_pEffect->dispatcher) {
            // Clearing the pointer also keeps the handler below from calling through its
            // dispatcher.
            m_pEffect = nullptr; // not an effect we can close either
            throw HostError(path + ": not a VST 2.4 effect (bad magic)");
        }
        if (!m_pEffect->processReplacing)
            throw HostError(path + ": the effect has no replacing process entry");
        // Set before effOpen, so that callbacks made while opening already reach this object.
        m_pEffect->resvd1 = reinterpret_cast<VstIntPtr>(this);
        dispatch(effOpen);
        dispatch(effSetSampleRate, 0, 0, nullptr, m_fSampleRate);
        dispatch(effSetBlockSize, 0, m_nBlockSize);
    } catch (...) {
        t_pCreating = nullptr;
        if (m_pEffect)
            m_pEffect->dispatcher(m_pEffect, effClose, 0, 0, nullptr, 0.0f);
        vsthost::unloadModule(m_pLibrary);
        throw;
    }
}

HostedEffect::~HostedEffect() {
    suspend();
    dispatch(effClose);
    // An effect frees itself on effClose, so the pointer is dead from here on.
    m_pEffect = nullptr;
    vsthost::unloadModule(m_pLibrary);
}

VstIntPtr HostedEffect::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                 float opt) {
    return m_pEffect->dispatcher(m_pEffect, opcode, index, value, ptr, opt);
}

std::string HostedEffect::text(VstInt32 opcode, VstInt32 index, VstIntPtr value,
                               VstIntPtr* answer) {
    // An effect that writes nothing yields an empty string, and one that fills the whole buffer is
    // cut at the last byte below.
    char buffer[kTextBufferSize] = {};
    const VstIntPtr result = dispatch(opcode, index, value, buffer);
    if (answer)
        *answer = result;
    buffer[kTextBufferSize - 1] = '\0';
    return buffer;
}

void HostedEffect::setSampleRate(float rate) {
    m_fSampleRate = rate;
    dispatch(effSetSampleRate, 0, 0, nullptr, rate);
}

void HostedEffect::setBlockSize(VstInt32 frames) {
    m_nBlockSize = frames;
    dispatch(effSetBlockSize, 0, frames);
}

// Switches the effect on before it starts processing; suspend undoes this in reverse. The flag
// makes repeated calls do nothing, so the effect sees the two in matched pairs.
void HostedEffect::resume() {
    if (m_bResumed)
        return;
    dispatch(effMainsChanged, 0, 1);
    dispatch(effStartProcess);
    m_bResumed = true;
}

void HostedEffect::suspend() {
    if (!m_bResumed)
        return;
    dispatch(effStopProcess);
    dispatch(effMainsChanged, 0, 0);
    m_bResumed = false;
}

// The function pointer is optional: without it the value is dropped, and getParameter answers 0.
void HostedEffect::setParameter(VstInt32 index, float value) {
    if (m_pEffect->setParameter)
        m_pEffect->setParameter(m_pEffect, index, value);
}

float HostedEffect::getParameter(VstInt32 index) {
    return m_pEffect->getParameter ? m_pEffect->getParameter(m_pEffect, index) : 0.0f;
}

void HostedEffect::processReplacing(float** inputs, float** outputs, VstInt32 frames) {
    m_pEffect->processReplacing(m_pEffect, inputs, outputs, frames);
}

VstIntPtr HostedEffect::hostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                     VstIntPtr value, void* ptr, float opt) {
    HostedEffect* host = t_pCreating;
    if (effect && effect->resvd1)
        host = reinterpret_cast<HostedEffect*>(effect->resvd1);
    // Answered without needing a host object, since effects commonly ask for the version inside
    // their entry point and give up on a 0.
    if (opcode == audioMasterVersion)
        return kVstVersion;
    return host ? host->answer(opcode, index, value, ptr, opt) : 0;
}

VstIntPtr HostedEffect::answer(VstInt32 opcode, VstInt32 /*index*/, VstIntPtr /*value*/, void* ptr,
                               float /*opt*/) {
    switch (opcode) {
    case audioMasterGetSampleRate:
        // Callback answers are integers, so a fractional rate loses its fraction here.
        return static_cast<VstIntPtr>(m_fSampleRate);
    case audioMasterGetBlockSize:
        return m_nBlockSize;
    case audioMasterGetVendorString:
        copyText(ptr, "Sorvane", kVstMaxVendorStrLen);
        return 1;
    case audioMasterGetProductString:
        copyText(ptr, "sorvane-host", kVstMaxProductStrLen);
        return 1;
    case audioMasterGetVendorVersion:
        return 1;
    case audioMasterGetCurrentProcessLevel:
        return 4; // offline: we render files, not a live stream
    case audioMasterGetLanguage:
        return 1;
    default:
        // Automation, edits, display updates and everything unknown: noted and declined.
        return 0;
    }
}
