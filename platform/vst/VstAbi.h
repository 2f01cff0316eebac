/*
 * Lays out what crosses the line between host and effect. The host calls an entry point of type
 * VstPluginMainProc with its own callback and gets an AEffect back. From then on it drives the
 * effect through the function pointers in that structure, while the effect asks things of the host
 * through the callback. Both directions share one call shape, in which the opcode decides what
 * index, value, ptr and opt mean. The opcode lists mostly number themselves, so their order is
 * part of the interface, and the assertions stop a build in which numbers or offsets have moved.
 */
#pragma once
// Binary interface between a VST 2.4 host and an effect module: the effect structure, the request
// and callback numbers, and the small structures passed through them. Layouts are pinned below for
// the 64-bit targets we ship; a host reads these bytes directly.
#include <cstddef>
#include <cstdint>

using VstInt16 = std::int16_t;
using VstInt32 = std::int32_t;
using VstInt64 = std::int64_t;
using VstIntPtr = std::intptr_t;

// Four-character codes are compared as int32 with the first character in the top byte.
constexpr VstInt32 vstFourCC(char a, char b, char c, char d) {
    // Going through unsigned char keeps a byte of 0x80 or more from being sign-extended over the
    // bits of its neighbours, and shifting as uint32 keeps the top byte out of the sign bit until
    // the final cast. 'V', 's', 't', 'P' are 0x56, 0x73, 0x74, 0x50 and give 0x56737450.
    return static_cast<VstInt32>((static_cast<std::uint32_t>(static_cast<unsigned char>(a)) << 24) |
                                 (static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 16) |
                                 (static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 8) |
                                 static_cast<std::uint32_t>(static_cast<unsigned char>(d)));
}

// A host recognises an effect structure by finding this value in magic.
constexpr VstInt32 kEffectMagic = vstFourCC('V', 's', 't', 'P');
// A plain decimal number, not a character code: 2400 is interface version 2.4.
constexpr VstInt32 kVstVersion = 2400;

// Declared ahead because the function types take an AEffect pointer and AEffect in turn holds
// pointers of those types.
struct AEffect;

extern "C" {
using audioMasterCallback = VstIntPtr (*)(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                          VstIntPtr value, void* ptr, float opt);
using AEffectDispatcherProc = VstIntPtr (*)(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                            VstIntPtr value, void* ptr, float opt);
using AEffectProcessProc = void (*)(AEffect* effect, float** inputs, float** outputs,
                                    VstInt32 sampleFrames);
using AEffectProcessDoubleProc = void (*)(AEffect* effect, double** inputs, double** outputs,
                                          VstInt32 sampleFrames);
using AEffectSetParameterProc = void (*)(AEffect* effect, VstInt32 index, float parameter);
using AEffectGetParameterProc = float (*)(AEffect* effect, VstInt32 index);
using VstPluginMainProc = AEffect* (*)(audioMasterCallback host);
}

// Order and width of the members are the contract; nothing may be inserted, reordered or made
// virtual. Alignment adds two gaps on 64-bit targets: bytes 4 to 7 after magic and bytes 60 to 63
// after flags.
struct AEffect {
    VstInt32 magic;
    AEffectDispatcherProc dispatcher;
    AEffectProcessProc process; // accumulating; kept valid and distinct from processReplacing
    // Parameter values cross this interface normalised to 0..1, whatever range the effect uses
    // inside.
    AEffectSetParameterProc setParameter;
    AEffectGetParameterProc getParameter;
    VstInt32 numPrograms;
    VstInt32 numParams;
    // The channel counts tell how many buffer pointers the process functions find in inputs and
    // outputs; each buffer holds sampleFrames samples.
    VstInt32 numInputs;
    VstInt32 numOutputs;
    VstInt32 flags;
    VstIntPtr resvd1; // the host's
    VstIntPtr resvd2; // the host's
    // Latency in samples, which the host uses to line this effect up with other tracks.
    VstInt32 initialDelay;
    // This field and the next two fill bytes 84 to 95, so that object starts at 96 without a gap.
    // Dropping one would move what follows.
    VstInt32 realQualities;
    VstInt32 offQualities;
    float ioRatio;
    void* object; // the effect's own instance
    void* user;   // some hosts write here: never ours
    // Hosts store this number in projects to find the effect again, so a changed value makes old
    // projects lose it.
    VstInt32 uniqueID;
    VstInt32 version;
    // Overwrites the output buffers, where process adds to what they already hold.
    AEffectProcessProc processReplacing;
    // Called when effFlagsCanDoubleReplacing is set and the host has chosen 64-bit precision.
    AEffectProcessDoubleProc processDoubleReplacing;
    // Filler that brings the structure to its full size: 136 + 56 = 192 bytes.
    char future[56];
};

// Single bits, joined with OR in AEffect::flags. A synth with replacing output and chunks has 0x10
// | 0x20 | 0x100 = 0x130. The skipped positions must not be closed up.
enum VstAEffectFlags : VstInt32 {
    effFlagsHasEditor = 1 << 0,
    effFlagsCanReplacing = 1 << 4,
    // Makes the host save and restore state through effGetChunk and effSetChunk instead of
    // parameter by parameter.
    effFlagsProgramChunks = 1 << 5,
    effFlagsIsSynth = 1 << 8,
    effFlagsNoSoundInStop = 1 << 9,
    effFlagsCanDoubleReplacing = 1 << 12,
};

// Host-to-effect requests. Names without a use here are kept so that the numbering reads whole.
enum AEffectOpcodes : VstInt32 {
    // The count starts here and each name below takes the next number, which puts effGetChunk at
    // 23.
    effOpen = 0,
    effClose,
    effSetProgram,
    effGetProgram,
    effSetProgramName,
    effGetProgramName,
    effGetParamLabel,
    effGetParamDisplay,
    effGetParamName,
    effGetVu,
    effSetSampleRate,
    effSetBlockSize,
    effMainsChanged,
    // ptr is the address of an ERect pointer that the effect fills in, so the rectangle must
    // outlive the call.
    effEditGetRect,
    effEditOpen,
    effEditClose,
    effEditDraw,
    effEditMouse,
    effEditKey,
    effEditIdle,
    effEditTop,
    effEditSleep,
    effIdentify,
    // The effect hands out a pointer to its own memory through ptr and answers the size in bytes,
    // so the block has to stay valid after the return.
    effGetChunk,
    effSetChunk,
    effProcessEvents,
    effCanBeAutomated,
    effString2Parameter,
    effGetNumProgramCategories,
    effGetProgramNameIndexed,
    effCopyProgram,
    effConnectInput,
    effConnectOutput,
    effGetInputProperties,
    effGetOutputProperties,
    effGetPlugCategory,
    effGetCurrentPosition,
    effGetDestinationBuffer,
    effOfflineNotify,
    effOfflinePrepare,
    effOfflineRun,
    effProcessVarIo,
    effSetSpeakerArrangement,
    effSetBlockSizeAndSampleRate,
    effSetBypass,
    effGetEffectName,
    effGetErrorText,
    effGetVendorString,
    effGetProductString,
    effGetVendorVersion,
    effVendorSpecific,
    effCanDo,
    effGetTailSize,
    effIdle,
    effGetIcon,
    effSetViewPosition,
    effGetParameterProperties,
    effKeysRequired,
    effGetVstVersion,
    effEditKeyDown,
    effEditKeyUp,
    effSetEditKnobMode,
    effGetMidiProgramName,
    effGetCurrentMidiProgram,
    effGetMidiProgramCategory,
    effHasMidiProgramsChanged,
    effGetMidiKeyName,
    effBeginSetProgram,
    effEndSetProgram,
    effGetSpeakerArrangement,
    effShellGetNextPlugin,
    effStartProcess,
    effStopProcess,
    effSetTotalSampleToProcess,
    effSetPanLaw,
    effBeginLoadBank,
    effBeginLoadProgram,
    effSetProcessPrecision,
    effGetNumMidiInputChannels,
    effGetNumMidiOutputChannels,
};
// Catches a name added or lost above, since that shifts the last number. Two swapped names would
// still end at 79, so the order has to be kept by hand.
static_assert(effGetNumMidiOutputChannels == 79);

// Effect-to-host callbacks.
enum AudioMasterOpcodes : VstInt32 {
    audioMasterAutomate = 0,
    // createForHost sends this with a null effect, because no AEffect exists yet at that point.
    audioMasterVersion,
    audioMasterCurrentId,
    audioMasterIdle,
    audioMasterPinConnected,
    // Number 5 has no name here, so the value is set by hand; counting on from 4 would make this
    // and the callbacks below one too low.
    audioMasterWantMidi = 6,
    audioMasterGetTime,
    audioMasterProcessEvents,
    audioMasterSetTime,
    audioMasterTempoAt,
    audioMasterGetNumAutomatableParameters,
    audioMasterGetParameterQuantization,
    audioMasterIOChanged,
    audioMasterNeedIdle,
    audioMasterSizeWindow,
    audioMasterGetSampleRate,
    audioMasterGetBlockSize,
    audioMasterGetInputLatency,
    audioMasterGetOutputLatency,
    audioMasterGetPreviousPlug,
    audioMasterGetNextPlug,
    audioMasterWillReplaceOrAccumulate,
    audioMasterGetCurrentProcessLevel,
    audioMasterGetAutomationState,
    audioMasterOfflineStart,
    audioMasterOfflineRead,
    audioMasterOfflineWrite,
    audioMasterOfflineGetCurrentPass,
    audioMasterOfflineGetCurrentMetaPass,
    audioMasterSetOutputSampleRate,
    audioMasterGetOutputSpeakerArrangement,
    audioMasterGetVendorString,
    audioMasterGetProductString,
    audioMasterGetVendorVersion,
    audioMasterVendorSpecific,
    audioMasterSetIcon,
    audioMasterCanDo,
    audioMasterGetLanguage,
    audioMasterOpenWindow,
    audioMasterCloseWindow,
    audioMasterGetDirectory,
    audioMasterUpdateDisplay,
    audioMasterBeginEdit,
    audioMasterEndEdit,
    audioMasterOpenFileSelector,
    audioMasterCloseFileSelector,
    audioMasterEditFile,
    audioMasterGetChunkFile,
    audioMasterGetInputSpeakerArrangement,
};
// The total covers the gap at 5: without the explicit 6 the last number would be 48.
static_assert(audioMasterGetInputSpeakerArrangement == 49);

// Buffer sizes in characters, the NUL not counted. Hosts are only guaranteed this much room, so
// the effect writes at most size - 1 characters plus the NUL.
enum VstStringConstants : VstInt32 {
    // vst_strncpy adds its NUL on top of maxChars, so a caller that has to stay within 24 bytes
    // passes 23.
    kVstMaxProgNameLen = 24,
    kVstMaxParamStrLen = 8,
    // Not in the interface: what hosts really allocate for a parameter name (15 + NUL).
    kParamNameHostSize = 16,
    kVstMaxVendorStrLen = 64,
    kVstMaxProductStrLen = 64,
    kVstMaxEffectNameLen = 32,
    // Also the length of VstSpeakerProperties::name, so a new value here would move type and
    // change the entry size.
    kVstMaxNameLen = 64,
    kVstMaxLabelLen = 64,
    kVstMaxShortLabelLen = 8,
    kVstMaxCategLabelLen = 24,
    kVstMaxFileNameLen = 100,
};

enum VstPlugCategory : VstInt32 {
    kPlugCategUnknown = 0,
    kPlugCategEffect,
    kPlugCategSynth,
    kPlugCategAnalysis,
    kPlugCategMastering,
    kPlugCategSpacializer,
    kPlugCategRoomFx,
    kPlugSurroundFx,
    kPlugCategRestoration,
    kPlugCategOfflineProcess,
    kPlugCategShell,
    kPlugCategGenerator,
    // The number of categories, 12, and not a category to answer with.
    kPlugCategMaxCount,
};

enum VstProcessPrecision : VstInt32 {
    kVstProcessPrecision32 = 0,
    kVstProcessPrecision64 = 1,
};

// The vertical edge comes first, unlike the left, top, right, bottom order of a Windows RECT.
// Width is right - left and height is bottom - top.
struct ERect {
    VstInt16 top;
    VstInt16 left;
    VstInt16 bottom;
    VstInt16 right;
};

// Entries lie back to back in an arrangement, so the size of 112 bytes is also the step from one
// speaker to the next: 16 for the floats, 64 for the name, 4 for the type and 28 of filler.
struct VstSpeakerProperties {
    float azimuth;
    float elevation;
    float radius;
    float reserved;
    char name[kVstMaxNameLen];
    VstInt32 type;
    char future[28];
};

// Really variable-length: numChannels entries follow, the declared eight are the usual minimum.
struct VstSpeakerArrangement {
    VstInt32 type;
    VstInt32 numChannels;
    // Ten channels take 8 + 10 * 112 = 1128 bytes, more than sizeof reports. Allocate and copy by
    // numChannels, since a plain structure copy stops after eight entries.
    VstSpeakerProperties speakers[8];
};

enum VstSpeakerArrangementType : VstInt32 {
    kSpeakerArrUserDefined = -2,
    kSpeakerArrEmpty = -1,
    kSpeakerArrMono = 0,
    kSpeakerArrStereo,
    kSpeakerArrStereoSurround,
    kSpeakerArrStereoCenter,
    kSpeakerArrStereoSide,
    kSpeakerArrStereoCLfe,
    kSpeakerArr30Cine,
    kSpeakerArr30Music,
    kSpeakerArr31Cine,
    kSpeakerArr31Music,
    kSpeakerArr40Cine,
    kSpeakerArr40Music,
    kSpeakerArr41Cine,
    kSpeakerArr41Music,
    kSpeakerArr50,
    kSpeakerArr51,
    kSpeakerArr60Cine,
    kSpeakerArr60Music,
    kSpeakerArr61Cine,
    kSpeakerArr61Music,
    kSpeakerArr70Cine,
    kSpeakerArr70Music,
    kSpeakerArr71Cine,
    kSpeakerArr71Music,
    kSpeakerArr80Cine,
    kSpeakerArr80Music,
    kSpeakerArr81Cine,
    kSpeakerArr81Music,
    kSpeakerArr102,
    // Equals 29, the layouts from kSpeakerArrMono on; the two negative values are not counted.
    kNumSpeakerArr,
};

enum VstSpeakerType : VstInt32 {
    kSpeakerUndefined = 0x7FFFFFFF,
    // Numbering has to restart at 0, as the name before it holds the largest int32 and could not
    // be followed by one more.
    kSpeakerM = 0,
    kSpeakerL,
    kSpeakerR,
    kSpeakerC,
    kSpeakerLfe,
    kSpeakerLs,
    kSpeakerRs,
    kSpeakerLc,
    kSpeakerRc,
    kSpeakerS,
    kSpeakerSl,
    kSpeakerSr,
    kSpeakerTm,
    kSpeakerTfl,
    kSpeakerTfc,
    kSpeakerTfr,
    kSpeakerTrl,
    kSpeakerTrc,
    kSpeakerTrr,
    kSpeakerLfe2,
};

// A key from effEditKeyDown/Up: index carries the character, value the virtual key, opt the
// modifiers. Not part of the binary interface; the dispatcher builds it.
struct VstKeyCode {
    VstInt32 character;
    unsigned char virt;
    // A mask of VstModifierKey bits, such as 1 | 8 = 9 for shift and control. It arrives in opt as
    // a float and needs converting to an integer first.
    unsigned char modifier;
};

enum VstModifierKey : unsigned char {
    MODIFIER_SHIFT = 1 << 0,
    MODIFIER_ALTERNATE = 1 << 1,
    MODIFIER_COMMAND = 1 << 2,
    MODIFIER_CONTROL = 1 << 3,
};

// The usual mouse-wheel notice, sent through effVendorSpecific with the distance in opt.
constexpr VstInt32 kVendorWheelIndex = vstFourCC('s', 't', 'C', 'A');
// Travels in value next to kVendorWheelIndex in index; together the two codes set the wheel notice
// apart from other vendor-specific requests.
constexpr VstInt32 kVendorWheelValue = vstFourCC('W', 'h', 'e', 'e');

#if defined(__x86_64__) || defined(__aarch64__) || defined(_M_X64)
// Proves the byte order of vstFourCC on a known code.
static_assert(kEffectMagic == 0x56737450);
static_assert(sizeof(VstIntPtr) == 8 && sizeof(void*) == 8);
static_assert(offsetof(AEffect, magic) == 0);
static_assert(offsetof(AEffect, dispatcher) == 8);
static_assert(offsetof(AEffect, process) == 16);
static_assert(offsetof(AEffect, setParameter) == 24);
static_assert(offsetof(AEffect, getParameter) == 32);
static_assert(offsetof(AEffect, numPrograms) == 40);
static_assert(offsetof(AEffect, numParams) == 44);
static_assert(offsetof(AEffect, numInputs) == 48);
static_assert(offsetof(AEffect, numOutputs) == 52);
static_assert(offsetof(AEffect, flags) == 56);
static_assert(offsetof(AEffect, resvd1) == 64);
static_assert(offsetof(AEffect, resvd2) == 72);
static_assert(offsetof(AEffect, initialDelay) == 80);
static_assert(offsetof(AEffect, realQualities) == 84);
static_assert(offsetof(AEffect, offQualities) == 88);
static_assert(offsetof(AEffect, ioRatio) == 92);
static_assert(offsetof(AEffect, object) == 96);
static_assert(offsetof(AEffect, user) == 104);
static_assert(offsetof(AEffect, uniqueID) == 112);
static_assert(offsetof(AEffect, version) == 116);
static_assert(offsetof(AEffect, processReplacing) == 120);
static_assert(offsetof(AEffect, processDoubleReplacing) == 128);
static_assert(offsetof(AEffect, future) == 136);
// The alignment is checked too, because a packing setting in force around the header would lower
// it and close the gaps.
static_assert(sizeof(AEffect) == 192 && alignof(AEffect) == 8);
#endif
// Kept outside the 64-bit condition: these structures hold no pointers or pointer-sized members.
static_assert(sizeof(ERect) == 8 && alignof(ERect) == 2);
static_assert(offsetof(ERect, left) == 2 && offsetof(ERect, bottom) == 4 &&
              offsetof(ERect, right) == 6);
static_assert(offsetof(VstSpeakerProperties, name) == 16);
static_assert(offsetof(VstSpeakerProperties, type) == 80);
static_assert(sizeof(VstSpeakerProperties) == 112 && alignof(VstSpeakerProperties) == 4);
static_assert(offsetof(VstSpeakerArrangement, numChannels) == 4);
static_assert(offsetof(VstSpeakerArrangement, speakers) == 8);
// Eight bytes of header and eight entries: 8 + 8 * 112 = 904.
static_assert(sizeof(VstSpeakerArrangement) == 904);
