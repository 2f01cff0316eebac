#pragma once
// The effect object with the requests added after the first version of the interface: speaker
// arrangements, identity strings, capability queries, text input of parameters, vendor requests,
// and the host's begin and end of an edit.
#include "platform/vst/AudioEffect.h"

class AudioEffectX : public AudioEffect {
public:
    AudioEffectX(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams);

    VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                         float opt) override;

    // Either arrangement may be null; the dispatcher refuses arrangements of fewer than one
    // channel before they get here.
    virtual bool setSpeakerArrangement(VstSpeakerArrangement* /*pluginInput*/,
                                       VstSpeakerArrangement* /*pluginOutput*/) {
        return false;
    }
    virtual bool getSpeakerArrangement(VstSpeakerArrangement** /*pluginInput*/,
                                       VstSpeakerArrangement** /*pluginOutput*/) {
        return false;
    }

    // 1 yes, -1 no, 0 don't know. An effect without MIDI should answer canDoWithoutMidi(text).
    virtual VstInt32 canDo(const char* /*text*/) { return 0; }
    virtual bool canParameterBeAutomated(VstInt32 /*index*/) { return true; }
    // text is the host's own buffer and may be null (the host asks whether text input is taken).
    virtual bool string2parameter(VstInt32 /*index*/, char* /*text*/) { return false; }
    virtual bool getProgramNameIndexed(VstInt32 /*category*/, VstInt32 /*index*/, char* /*text*/) {
        return false;
    }
    virtual bool setBypass(bool /*onOff*/) { return false; }
    virtual VstInt32 getGetTailSize() { return 0; }

    // Text operations write into a scratch buffer as in AudioEffect.
    virtual bool getEffectName(char* /*name*/) { return false; }
    virtual bool getVendorString(char* /*text*/) { return false; }
    virtual bool getProductString(char* /*text*/) { return false; }
    virtual VstInt32 getVendorVersion() { return 0; }
    virtual VstPlugCategory getPlugCategory() { return kPlugCategEffect; }
    virtual VstIntPtr vendorSpecific(VstInt32 /*lArg*/, VstIntPtr /*lArg2*/, void* /*ptrArg*/,
                                     float /*floatArg*/) {
        return 0;
    }
    virtual VstInt32 getVstVersion() { return kVstVersion; }
    virtual VstInt32 startProcess() { return 0; }
    virtual VstInt32 stopProcess() { return 0; }

    // Host callbacks; each answers whether the host took the notice.
    virtual bool beginEdit(VstInt32 index);
    virtual bool endEdit(VstInt32 index);
    virtual bool ioChanged();
    virtual bool updateDisplay();
    virtual bool sizeWindow(VstInt32 width, VstInt32 height);
    virtual VstInt32 canHostDo(const char* text);

    // Arrangements with room for max(numChannels, 8) speakers, zeroed, each speaker undefined.
    // Allocation replaces (and frees) what *arrangement held; answers false when out of memory or
    // for a negative count, leaving *arrangement null.
    virtual bool allocateArrangement(VstSpeakerArrangement** arrangement, VstInt32 nbChannels);
    virtual bool deallocateArrangement(VstSpeakerArrangement** arrangement);
    // Makes *to a copy of from (type, channel count and every speaker).
    virtual bool matchArrangement(VstSpeakerArrangement** to, const VstSpeakerArrangement* from);

    // The answer an effect that neither takes nor sends events gives: a plain no to every event
    // and MIDI query (hosts otherwise add a MIDI port and stop splitting blocks), 0 to the rest.
    static VstInt32 canDoWithoutMidi(const char* text);
};
