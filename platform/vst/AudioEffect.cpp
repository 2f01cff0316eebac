#include "platform/vst/AudioEffect.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

AudioEffect* effectOf(AEffect* e) {
    // The constructor stores an AudioEffect* in this void*, so the cast must name that same type;
    // storing a derived pointer instead could give a wrong address here.
    return e ? static_cast<AudioEffect*>(e->object) : nullptr;
}

// The trampolines are the only way in from the host: each checks for a live effect and lets no
// exception past.
VstIntPtr dispatchTrampoline(AEffect* e, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                             void* ptr, float opt) {
    AudioEffect* effect = effectOf(e);
    if (!effect)
        return 0;
    try {
        return effect->dispatcher(opcode, index, value, ptr, opt);
    } catch (...) {
        return 0;
    }
}

// The accumulating entry is obsolete; it must exist and differ from the replacing one, since some
// hosts take identical pointers for a broken effect.
void processTrampoline(AEffect* /*e*/, float** /*inputs*/, float** /*outputs*/,
                       VstInt32 /*sampleFrames*/) {}

bool validBlock(const AEffect* e, const void* inputs, const void* outputs, VstInt32 sampleFrames) {
    // A null channel array passes only when the effect declares no channels on that side: with 0
    // inputs and 2 outputs, null inputs are accepted but null outputs are not.
    return sampleFrames > 0 && (inputs || e->numInputs <= 0) && (outputs || e->numOutputs <= 0);
}

void processReplacingTrampoline(AEffect* e, float** inputs, float** outputs,
                                VstInt32 sampleFrames) {
    AudioEffect* effect = effectOf(e);
    if (!effect || !validBlock(e, inputs, outputs, sampleFrames))
        return;
    try {
        effect->processReplacing(inputs, outputs, sampleFrames);
    } catch (...) {
    }
}

void processDoubleReplacingTrampoline(AEffect* e, double** inputs, double** outputs,
                                      VstInt32 sampleFrames) {
    AudioEffect* effect = effectOf(e);
    if (!effect || !validBlock(e, inputs, outputs, sampleFrames))
        return;
    try {
        effect->processDoubleReplacing(inputs, outputs, sampleFrames);
    } catch (...) {
    }
}

bool isParameter(const AEffect* e, VstInt32 index) {
    // The bound is the count published in the AEffect, while the dispatcher tests the effect's own
    // numParams. The constructor sets both to the same number, and a change to one must be made to
    // the other.
    return index >= 0 && index < e->numParams;
}

void setParameterTrampoline(AEffect* e, VstInt32 index, float value) {
    AudioEffect* effect = effectOf(e);
    if (!effect || !isParameter(e, index))
        return;
    try {
        effect->setParameter(index, value);
    } catch (...) {
    }
}

float getParameterTrampoline(AEffect* e, VstInt32 index) {
    AudioEffect* effect = effectOf(e);
    if (!effect || !isParameter(e, index))
        return 0.0f;
    try {
        return effect->getParameter(index);
    } catch (...) {
        return 0.0f;
    }
}

} // namespace

AEffEditor::AEffEditor(AudioEffect* effect_) : effect(effect_) {
    // The derived editor is not constructed yet, so setEditor can keep this pointer but cannot
    // reach the derived overrides through it.
    if (effect)
        effect->setEditor(this);
}

AudioEffect::AudioEffect(audioMasterCallback audioMaster_, VstInt32 numPrograms_,
                         VstInt32 numParams_)
    : audioMaster(audioMaster_), numPrograms(numPrograms_), numParams(numParams_) {
    // Zero first: resvd1, resvd2, user and future are the host's or reserved and stay 0.
    std::memset(&cEffect, 0, sizeof(cEffect));
    cEffect.magic = kEffectMagic;
    cEffect.dispatcher = dispatchTrampoline;
    cEffect.process = processTrampoline;
    cEffect.setParameter = setParameterTrampoline;
    cEffect.getParameter = getParameterTrampoline;
    cEffect.numPrograms = numPrograms;
    cEffect.numParams = numParams;
    cEffect.numInputs = 1;
    cEffect.numOutputs = 2;
    cEffect.ioRatio = 1.0f;
    cEffect.object = this;
    cEffect.uniqueID = vstFourCC('N', 'o', 'E', 'f');
    cEffect.version = 1;
    cEffect.processReplacing = processReplacingTrampoline;
    cEffect.processDoubleReplacing = processDoubleReplacingTrampoline;
}

AudioEffect::~AudioEffect() {
    // The derived part of the effect is already gone here, so an editor's destructor must not rely
    // on anything the derived effect owned.
    delete editor;
}

void AudioEffect::setFlag(VstInt32 flag, bool state) {
    if (state)
        cEffect.flags |= flag;
    else
        cEffect.flags &= ~flag;
}

void AudioEffect::setEditor(AEffEditor* newEditor) {
    editor = newEditor;
    setFlag(effFlagsHasEditor, editor != nullptr);
}

VstIntPtr AudioEffect::callHost(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                float opt) {
    return audioMaster ? audioMaster(&cEffect, opcode, index, value, ptr, opt) : 0;
}

VstInt32 AudioEffect::getMasterVersion() {
    return static_cast<VstInt32>(callHost(audioMasterVersion));
}

void AudioEffect::setParameterAutomated(VstInt32 index, float value) {
    // The effect takes the value before the host is told, so a host that reads the parameter back
    // from inside the callback gets what setParameter stored.
    setParameter(index, value);
    callHost(audioMasterAutomate, index, 0, nullptr, value);
}

VstIntPtr AudioEffect::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                  float opt) {
    switch (opcode) {
    case effOpen:
        open();
        return 0;
    case effClose:
        try {
            close();
        } catch (...) {
        }
        delete this;
        return 0;

    case effSetProgram:
        if (value >= 0 && value < numPrograms)
            setProgram(static_cast<VstInt32>(value));
        return 0;
    case effGetProgram:
        return getProgram();
    case effSetProgramName:
        if (ptr)
            setProgramName(static_cast<char*>(ptr));
        return 0;
    case effGetProgramName:
        textToHost(ptr, kVstMaxProgNameLen, [&](char* s) {
            getProgramName(s);
            return true;
        });
        return 0;

    case effGetParamLabel:
    case effGetParamDisplay:
    case effGetParamName:
        if (index < 0 || index >= numParams) {
            vst_strncpy(static_cast<char*>(ptr), "", 0);
            return 0;
        }
        // Names get the 15 characters that hosts allocate in practice; labels and displays the
        // interface's 7.
        textToHost(ptr, opcode == effGetParamName ? kParamNameHostSize : kVstMaxParamStrLen,
                   [&](char* s) {
                       if (opcode == effGetParamLabel)
                           getParameterLabel(index, s);
                       else if (opcode == effGetParamDisplay)
                           getParameterDisplay(index, s);
                       else
                           getParameterName(index, s);
                       return true;
                   });
        return 0;

    case effSetSampleRate:
        if (isSaneSampleRate(opt)) // false for NaN too
            setSampleRate(opt);
        return 0;
    case effSetBlockSize:
        if (value >= 1 && value <= std::numeric_limits<VstInt32>::max())
            setBlockSize(static_cast<VstInt32>(value));
        return 0;
    case effMainsChanged:
        if (value)
            resume();
        else
            suspend();
        return 0;

    case effEditGetRect:
        return editor && ptr && editor->getRect(static_cast<ERect**>(ptr)) ? 1 : 0;
    case effEditOpen:
        return editor && editor->open(ptr) ? 1 : 0;
    case effEditClose:
        if (editor)
            editor->close();
        return 0;
    case effEditIdle:
        if (editor)
            editor->idle();
        return 0;

    case effGetChunk:
        return ptr ? getChunk(static_cast<void**>(ptr), index != 0) : 0;
    case effSetChunk:
        if (!ptr || value < 0 || value > std::numeric_limits<VstInt32>::max())
            return 0;
        return setChunk(ptr, static_cast<VstInt32>(value), index != 0);

    case kHostRectRequest:
        if (!ptr)
            return 0;
        std::memcpy(&hostRect, ptr, sizeof(hostRect));
        return 1;

    default:
        return 0;
    }
}
