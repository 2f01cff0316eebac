#pragma once
// What the test module and its tests share: the module reports its inner state through
// effVendorSpecific(kProbeIndex, query), so the tests can see it through the entry point alone.
#include "platform/vst/VstAbi.h"

namespace testfx {

constexpr VstInt32 kProbeIndex = vstFourCC('P', 'r', 'o', 'b');
constexpr VstInt32 kThrowIndex = vstFourCC('T', 'h', 'r', 'o');
// Reported to the host through audioMasterVendorSpecific(kDestroyedIndex, who) from destructors.
constexpr VstInt32 kDestroyedIndex = vstFourCC('D', 't', 'o', 'r');
constexpr VstIntPtr kDestroyedEffect = 1;
constexpr VstIntPtr kDestroyedEditor = 2;

constexpr VstInt32 kUniqueId = vstFourCC('S', 'v', 'T', '1');
constexpr VstInt32 kChannels = 2;
constexpr VstInt32 kDelay = 37;
constexpr VstInt32 kNumPrograms = 3;
constexpr VstInt32 kNumParams = 3;
// Parameter 0 scales the delayed signal (normalised value as gain); 1 throws on every access.
constexpr VstInt32 kGainParam = 0;
constexpr VstInt32 kThrowingParam = 1;
constexpr VstInt32 kLevelParam = 2;
// A block of this many frames makes processReplacing throw.
constexpr VstInt32 kThrowingFrames = 13;

// Every text the module writes is longer than any host limit.
constexpr const char* kEffectName = "Sorvane test delay with a name far beyond the limits";
constexpr const char* kVendor =
    "Test vendor whose name runs on well beyond the sixty-four characters a host expects";
constexpr const char* kProduct =
    "Test product whose name runs on well beyond the sixty-four characters a host expects";
constexpr const char* kParamText = "TextOfParameter"; // 15 characters, twice the limit

enum Probe : VstIntPtr {
    kProbeSampleRateMilli,
    kProbeBlockSize,
    kProbeOpens,
    kProbeResumes,
    kProbeSuspends,
    kProbeProgram,
    kProbeArrangements,
    kProbeInputChannels,
    kProbeOutputChannels,
    kProbeProcessCalls,
    kProbeLastFrames,
    kProbeLevelMilli,
    kProbeChunkSize,
    kProbeChunkIsPreset,
    kProbeEditorOpen,
    kProbeEditorIdles,
    kProbeKeyChar,
    kProbeKeyVirt,
    kProbeKeyModifier,
    kProbeKnobMode,
    kProbeWheelCenti,
};

} // namespace testfx
