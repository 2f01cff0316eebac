/*
 * Handles the later host requests ahead of the base class: the dispatcher checks indexes and
 * pointers where an operation depends on them, calls the matching virtual operation, and hands
 * opcodes it does not list to AudioEffect. Small wrappers around callHost carry notices the other
 * way. The arrangement helpers manage C-heap blocks with a variable number of speakers;
 * matchArrangement builds on allocateArrangement, which first frees what the target held. A target
 * pointer must therefore be null or come from these helpers.
 */
#include "platform/vst/AudioEffectX.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

bool hasChannels(const VstSpeakerArrangement* arrangement) {
    return !arrangement || arrangement->numChannels >= 1;
}

std::size_t arrangementBytes(VstInt32 nbChannels) {
    // At least 8 entries are reserved: 2 channels still get 8, while 10 channels get 10. The count
    // must not be negative, which allocateArrangement checks beforehand.
    const std::size_t speakers = nbChannels > 8 ? static_cast<std::size_t>(nbChannels) : 8;
    return offsetof(VstSpeakerArrangement, speakers) + speakers * sizeof(VstSpeakerProperties);
}

} // namespace

AudioEffectX::AudioEffectX(audioMasterCallback audioMaster_, VstInt32 numPrograms_,
                           VstInt32 numParams_)
    : AudioEffect(audioMaster_, numPrograms_, numParams_) {}

VstIntPtr AudioEffectX::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                   float opt) {
    switch (opcode) {
    case effCanBeAutomated:
        return index >= 0 && index < numParams && canParameterBeAutomated(index) ? 1 : 0;
    case effString2Parameter:
        if (index < 0 || index >= numParams)
            return 0;
        return string2parameter(index, static_cast<char*>(ptr)) ? 1 : 0;
    case effGetProgramNameIndexed:
        if (index < 0 || index >= numPrograms)
            return 0;
        // Here index is the program and value the category, which is passed on unchecked. The
        // operation's own answer is returned, so a false one gives the host 0 even though its
        // buffer has been written.
        return textToHost(ptr, kVstMaxProgNameLen, [&](char* s) {
            return getProgramNameIndexed(static_cast<VstInt32>(value), index, s);
        });

    case effGetPlugCategory:
        return getPlugCategory();
    case effSetSpeakerArrangement: {
        // The input arrangement's address travels in the integer argument and the output's in ptr,
        // hence the two different casts.
        auto* input = reinterpret_cast<VstSpeakerArrangement*>(value);
        auto* output = static_cast<VstSpeakerArrangement*>(ptr);
        // An arrangement without channels would leave the effect with nothing to process.
        if (!hasChannels(input) || !hasChannels(output))
            return 0;
        return setSpeakerArrangement(input, output) ? 1 : 0;
    }
    case effGetSpeakerArrangement:
        if (value == 0 || !ptr)
            return 0;
        return getSpeakerArrangement(reinterpret_cast<VstSpeakerArrangement**>(value),
                                     static_cast<VstSpeakerArrangement**>(ptr))
                   ? 1
                   : 0;
    case effSetBypass:
        return setBypass(value != 0) ? 1 : 0;

    case effGetEffectName:
        return textToHost(ptr, kVstMaxEffectNameLen, [&](char* s) { return getEffectName(s); });
    case effGetVendorString:
        return textToHost(ptr, kVstMaxVendorStrLen, [&](char* s) { return getVendorString(s); });
    case effGetProductString:
        return textToHost(ptr, kVstMaxProductStrLen, [&](char* s) { return getProductString(s); });
    case effGetVendorVersion:
        return getVendorVersion();
    case effVendorSpecific:
        return vendorSpecific(index, value, ptr, opt);
    case effCanDo:
        // A null query is answered with 0, don't know, so a canDo override gets no null from the
        // dispatcher.
        return ptr ? canDo(static_cast<const char*>(ptr)) : 0;
    case effGetTailSize:
        return getGetTailSize();
    case effGetVstVersion:
        return getVstVersion();

    case effEditKeyDown:
    case effEditKeyUp: {
        if (!editor)
            return 0;
        // The key event arrives spread over three arguments, and the last two are cut to one byte
        // each. The editor receives a local copy, so changes it makes to the key do not reach the
        // host.
        VstKeyCode key{index, static_cast<unsigned char>(value), static_cast<unsigned char>(opt)};
        const bool used = opcode == effEditKeyDown ? editor->onKeyDown(key) : editor->onKeyUp(key);
        return used ? 1 : 0;
    }
    case effSetEditKnobMode:
        return editor && editor->setKnobMode(static_cast<VstInt32>(value)) ? 1 : 0;

    case effStartProcess:
        return startProcess();
    case effStopProcess:
        return stopProcess();
    case effSetProcessPrecision:
        // Single precision only.
        return value == kVstProcessPrecision32 ? 1 : 0;

    default:
        return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
    }
}

bool AudioEffectX::beginEdit(VstInt32 index) {
    return callHost(audioMasterBeginEdit, index) != 0;
}

bool AudioEffectX::endEdit(VstInt32 index) {
    return callHost(audioMasterEndEdit, index) != 0;
}

bool AudioEffectX::ioChanged() {
    return callHost(audioMasterIOChanged) != 0;
}

bool AudioEffectX::updateDisplay() {
    return callHost(audioMasterUpdateDisplay) != 0;
}

bool AudioEffectX::sizeWindow(VstInt32 width, VstInt32 height) {
    // Width travels in the index argument and height in the value argument.
    return callHost(audioMasterSizeWindow, width, height) != 0;
}

VstInt32 AudioEffectX::canHostDo(const char* text) {
    if (!text)
        return 0;
    // The host takes a char* but only reads it.
    return callHost(audioMasterCanDo, 0, 0, const_cast<char*>(text)) != 0 ? 1 : 0;
}

bool AudioEffectX::allocateArrangement(VstSpeakerArrangement** arrangement, VstInt32 nbChannels) {
    if (!arrangement)
        return false;
    // This frees the old block before the count is looked at, so the pointer must be initialised,
    // and its old contents are lost even when the call then fails.
    deallocateArrangement(arrangement);
    if (nbChannels < 0)
        return false;
    void* memory = std::calloc(1, arrangementBytes(nbChannels));
    if (!memory)
        return false;
    auto* result = static_cast<VstSpeakerArrangement*>(memory);
    result->type = kSpeakerArrUserDefined;
    result->numChannels = nbChannels;
    // Only the entries in use are marked; with 2 channels the 6 spare ones stay zeroed.
    for (VstInt32 i = 0; i < nbChannels; ++i)
        result->speakers[i].type = kSpeakerUndefined;
    *arrangement = result;
    return true;
}

bool AudioEffectX::deallocateArrangement(VstSpeakerArrangement** arrangement) {
    if (!arrangement)
        return false;
    // Since free accepts null and the pointer is cleared afterwards, a second call on the same
    // pointer does nothing.
    std::free(*arrangement);
    *arrangement = nullptr;
    return true;
}

bool AudioEffectX::matchArrangement(VstSpeakerArrangement** to, const VstSpeakerArrangement* from) {
    if (!to || !from)
        return false;
    // Copying an arrangement onto itself must end here: allocateArrangement would free *to, and
    // with it the source, before the copy.
    if (from == *to)
        return true;
    if (!allocateArrangement(to, from->numChannels))
        return false;
    (*to)->type = from->type;
    // The channel count cannot be negative at this point, because allocateArrangement has already
    // refused that, so the conversion to an unsigned size keeps its value.
    std::memcpy((*to)->speakers, from->speakers,
                static_cast<std::size_t>(from->numChannels) * sizeof(VstSpeakerProperties));
    return true;
}

VstInt32 AudioEffectX::canDoWithoutMidi(const char* text) {
    static constexpr const char* kEventQueries[] = {
        "sendVstEvents",
        "sendVstMidiEvent",
        "sendVstMidiEvents",
        "receiveVstEvents",
        "receiveVstMidiEvent",
        "receiveVstMidiEvents",
        "receiveVstSysexEvent",
        "midiProgramNames",
        "midiSingleNoteTuningChange",
        "midiKeyBasedInstrumentControl",
        "MPE",
    };
    if (!text)
        return 0;
    // The comparison is exact and case-sensitive: "MPE" gets -1, while "mpe" falls through to 0.
    for (const char* query : kEventQueries)
        if (std::strcmp(text, query) == 0)
            return -1;
    return 0;
}
