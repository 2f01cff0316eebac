// The layer in-process: a bare effect driven through its AEffect, as a host would, for the
// defaults it keeps, the guards on host values, the host callbacks and the helpers.
#include "platform/MessageBox.h"
#include "platform/vst/AudioEffectX.h"
#include "platform/vst/VstStrings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// One record per call the effect makes to its host. The callback's pointer argument is left out,
// so a test can compare records field by field against plain values.
struct HostCall {
    VstInt32 opcode;
    VstInt32 index;
    VstIntPtr value;
    float opt;
};
std::vector<HostCall> g_hostCalls;

// Answers the version query with kVstVersion and everything else with 1, so a wrapper that passes
// on the host's answer reports success.
VstIntPtr recordingHost(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr value, void*,
                        float opt) {
    g_hostCalls.push_back({opcode, index, value, opt});
    return opcode == audioMasterVersion ? kVstVersion : 1;
}

// Overrides nothing the host reaches; only opens up what the tests look at.
class BareEffect : public AudioEffectX {
public:
    // Four programs and two parameters set the limits used below: programs 0..3 and parameters
    // 0..1 are valid, so 4 and 2 are the first values past the end.
    explicit BareEffect(audioMasterCallback host) : AudioEffectX(host, 4, 2) {}
    void setParameter(VstInt32 index, float value) override {
        lastIndex = index;
        lastValue = value;
    }
    ERect storedHostRect() const { return hostRect; }
    VstInt32 lastIndex = -1;
    float lastValue = -1.0f;
};

class AudioEffectTest : public ::testing::Test {
protected:
    // The list is cleared before the effect is built, so a callback made during construction would
    // be counted too. The effect is not deleted here or in TearDown; the effClose request ends its
    // life.
    void SetUp() override {
        g_hostCalls.clear();
        effect = new BareEffect(recordingHost);
        e = effect->getAeffect();
    }
    void TearDown() override {
        if (e)
            call(effClose);
    }
    // Goes through the function pointer in the AEffect, the way a host does, so the static entry
    // point and the dispatch to the object are both exercised.
    VstIntPtr call(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                   float opt = 0.0f) {
        return e->dispatcher(e, opcode, index, value, ptr, opt);
    }
    BareEffect* effect = nullptr;
    AEffect* e = nullptr;
};

TEST_F(AudioEffectTest, FreshEffectStructureIsWhatHostsCheck) {
    EXPECT_EQ(e->magic, 0x56737450);
    EXPECT_NE(e->dispatcher, nullptr);
    EXPECT_NE(e->setParameter, nullptr);
    EXPECT_NE(e->getParameter, nullptr);
    ASSERT_NE(e->processReplacing, nullptr);
    EXPECT_NE(e->process, nullptr);
    // The two audio entries have the same signature, so one function could fill both slots
    // unnoticed; a host picks between them by flag and expects different behaviour.
    EXPECT_NE(reinterpret_cast<void*>(e->process), reinterpret_cast<void*>(e->processReplacing));
    EXPECT_EQ(e->numPrograms, 4);
    EXPECT_EQ(e->numParams, 2);
    EXPECT_EQ(e->flags, 0);
    EXPECT_EQ(e->resvd1, 0);
    EXPECT_EQ(e->resvd2, 0);
    EXPECT_EQ(e->user, nullptr);
    // The structure keeps the address of the AudioEffect base. The cast comes first because a
    // derived pointer turned straight into void* need not give the same address.
    EXPECT_EQ(e->object, static_cast<AudioEffect*>(effect));
    EXPECT_EQ(e->initialDelay, 0);
    EXPECT_EQ(e->ioRatio, 1.0f);
    for (char c : e->future)
        EXPECT_EQ(c, 0);

    // Each setter may touch its own flag bit alone: switching chunks off again must leave the
    // replacing bit set.
    effect->canProcessReplacing();
    effect->programsAreChunks();
    EXPECT_EQ(e->flags, effFlagsCanReplacing | effFlagsProgramChunks);
    effect->programsAreChunks(false);
    EXPECT_EQ(e->flags, effFlagsCanReplacing);
    effect->setInitialDelay(2178);
    effect->setUniqueID(vstFourCC('W', 'K', 'B', '6'));
    EXPECT_EQ(e->initialDelay, 2178);
    // The first character lands in the highest byte: 'W' is 0x57, 'K' 0x4B, 'B' 0x42 and '6' 0x36,
    // giving 0x574B4236.
    EXPECT_EQ(e->uniqueID, 0x574B4236);
}

// Host and plug-in are built apart and share nothing but these numbers, so a constant that moves
// breaks the exchange without a compile error. Requests to the effect and callbacks to the host
// are numbered separately: 42 is effSetSpeakerArrangement in one and audioMasterUpdateDisplay in
// the other.
TEST_F(AudioEffectTest, OpcodeNumbersMatchTheInterface) {
    const std::pair<VstInt32, VstInt32> kNumbers[] = {
        {effMainsChanged, 12},
        {effEditIdle, 19},
        {effGetChunk, 23},
        {effString2Parameter, 27},
        {effGetPlugCategory, 35},
        {effSetSpeakerArrangement, 42},
        {effSetBypass, 44},
        {effGetEffectName, 45},
        {effGetVendorString, 47},
        {effVendorSpecific, 50},
        {effCanDo, 51},
        {effGetParameterProperties, 56},
        {effGetVstVersion, 58},
        {effEditKeyDown, 59},
        {effSetEditKnobMode, 61},
        {effStartProcess, 71},
        {effSetProcessPrecision, 77},
        {audioMasterIOChanged, 13},
        {audioMasterGetSampleRate, 16},
        {audioMasterGetVendorString, 32},
        {audioMasterCanDo, 37},
        {audioMasterUpdateDisplay, 42},
        {audioMasterBeginEdit, 43},
        {audioMasterEndEdit, 44},
        {kPlugCategRestoration, 8},
        {kSpeakerArr102, 28},
        {kSpeakerLfe2, 19},
    };
    for (const auto& [constant, number] : kNumbers)
        EXPECT_EQ(constant, number);
}

TEST_F(AudioEffectTest, RequestsTheBaseDoesNotServeKeepTheirDefaults) {
    // An array and not a literal, because the request takes a non-const void* and a string literal
    // does not convert to that.
    char text[] = "bypass";
    ERect* rect = nullptr;
    void* chunk = nullptr;
    // The fields follow the order of the dispatcher's arguments, with the expected answer last.
    struct Case {
        VstInt32 opcode;
        VstInt32 index;
        VstIntPtr value;
        void* ptr;
        float opt;
        VstIntPtr expected;
    };
    // All rows run in order on one effect, so a request that changed its state could show up in a
    // later row or in the checks after the loop. Opcodes outside the known range, such as 9999 and
    // -1, are answered with 0 as well.
    const Case kCases[] = {
        {effOpen, 0, 0, nullptr, 0, 0},
        {effGetProgram, 0, 0, nullptr, 0, 0},
        {effGetVstVersion, 0, 0, nullptr, 0, 2400},
        {effGetPlugCategory, 0, 0, nullptr, 0, kPlugCategEffect},
        {effCanBeAutomated, 1, 0, nullptr, 0, 1},
        {effCanBeAutomated, 2, 0, nullptr, 0, 0}, // not a parameter
        {effCanDo, 0, 0, text, 0, 0},
        {effCanDo, 0, 0, nullptr, 0, 0},
        {effSetBypass, 0, 1, nullptr, 0, 0},
        {effGetTailSize, 0, 0, nullptr, 0, 0},
        {effGetVendorVersion, 0, 0, nullptr, 0, 0},
        {effGetSpeakerArrangement, 0, 0, nullptr, 0, 0},
        {effGetParameterProperties, 0, 0, nullptr, 0, 0},
        {effGetChunk, 0, 0, &chunk, 0, 0},
        {effEditGetRect, 0, 0, &rect, 0, 0},
        {effEditOpen, 0, 0, nullptr, 0, 0},
        {effVendorSpecific, kVendorWheelIndex, kVendorWheelValue, nullptr, 1.0f, 0},
        {effProcessEvents, 0, 0, nullptr, 0, 0},
        {effStartProcess, 0, 0, nullptr, 0, 0},
        {effStopProcess, 0, 0, nullptr, 0, 0},
        {effSetProcessPrecision, 0, kVstProcessPrecision32, nullptr, 0, 1},
        {effSetProcessPrecision, 0, kVstProcessPrecision64, nullptr, 0, 0},
        {effGetVu, 0, 0, nullptr, 0, 0},
        {effEditDraw, 0, 0, nullptr, 0, 0},
        {effIdentify, 0, 0, nullptr, 0, 0},
        {effGetNumProgramCategories, 0, 0, nullptr, 0, 0},
        {effCopyProgram, 0, 0, nullptr, 0, 0},
        {effConnectInput, 0, 1, nullptr, 0, 0},
        {effGetCurrentPosition, 0, 0, nullptr, 0, 0},
        {effSetBlockSizeAndSampleRate, 0, 512, nullptr, 48000.0f, 0},
        {effGetErrorText, 0, 0, nullptr, 0, 0},
        {effIdle, 0, 0, nullptr, 0, 0},
        {effKeysRequired, 0, 0, nullptr, 0, 0},
        {effEditKeyDown, 'a', 0, nullptr, 0, 0},
        {effSetEditKnobMode, 0, 2, nullptr, 0, 0},
        {9999, 0, 0, nullptr, 0, 0},
        {-1, 0, 0, nullptr, 0, 0},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(call(c.opcode, c.index, c.value, c.ptr, c.opt), c.expected)
            << "opcode " << c.opcode;
    EXPECT_EQ(chunk, nullptr);
    // The deprecated request changed nothing.
    EXPECT_EQ(effect->getSampleRate(), 44100.0f);
    // The rate 48000 sent along with 512 is one that effSetSampleRate does accept in the next
    // test, so the old values show that the combined request was ignored, not that its numbers
    // were refused.
    EXPECT_EQ(effect->getBlockSize(), 1024);

    // The buffer starts with text so that the empty result proves a write: the request answers 0
    // but still leaves a valid string for a host that reads it regardless.
    char name[kVstMaxProductStrLen] = "untouched";
    EXPECT_EQ(call(effGetProductString, 0, 0, name), 0);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(call(effGetProgramNameIndexed, 0, -1, name), 0);
}

TEST_F(AudioEffectTest, UnusableRatesBlockSizesAndProgramsAreIgnored) {
    EXPECT_EQ(effect->getSampleRate(), 44100.0f);
    EXPECT_EQ(effect->getBlockSize(), 1024);
    // NaN and infinity need their own cases: NaN makes every ordered comparison false, so a test
    // for rate <= 0 would let it through, and positive infinity passes a test for rate > 0.
    for (float rate : {std::nanf(""), std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity(), 0.0f, -48000.0f})
        call(effSetSampleRate, 0, 0, nullptr, rate);
    EXPECT_EQ(effect->getSampleRate(), 44100.0f);
    call(effSetSampleRate, 0, 0, nullptr, 48000.0f);
    EXPECT_EQ(effect->getSampleRate(), 48000.0f);

    // The last value is 2147483648, one more than a VstInt32 can hold, so the guard also has to
    // cover sizes that do not survive narrowing.
    for (VstIntPtr size : {VstIntPtr{0}, VstIntPtr{-1}, VstIntPtr{1} << 31})
        call(effSetBlockSize, 0, size);
    EXPECT_EQ(effect->getBlockSize(), 1024);
    call(effSetBlockSize, 0, 1);
    EXPECT_EQ(effect->getBlockSize(), 1);

    // Both neighbours of the valid range 0..3 must leave program 0 selected; 3, the last valid
    // one, is then taken.
    for (VstIntPtr program : {VstIntPtr{-1}, VstIntPtr{4}})
        call(effSetProgram, 0, program);
    EXPECT_EQ(call(effGetProgram), 0);
    call(effSetProgram, 0, 3);
    EXPECT_EQ(call(effGetProgram), 3);

    // Parameters outside the effect's count do not reach it.
    e->setParameter(e, 2, 0.5f);
    e->setParameter(e, -1, 0.5f);
    EXPECT_EQ(effect->lastIndex, -1);
    e->setParameter(e, 1, 0.5f);
    EXPECT_EQ(effect->lastIndex, 1);
}

TEST_F(AudioEffectTest, RectangleRequest1025IsStoredAndAcknowledged) {
    // Without a rectangle there is nothing to store, and the answer is 0 instead of a read through
    // null.
    EXPECT_EQ(call(1025), 0);
    ERect rect{1, 2, 300, 400};
    EXPECT_EQ(call(1025, 0, 0, &rect), 1);
    // The effect keeps its own copy, so the host's rectangle need not outlive the request. Four
    // different field values would expose a swapped pair.
    const ERect stored = effect->storedHostRect();
    EXPECT_EQ(std::memcmp(&stored, &rect, sizeof(rect)), 0);
}

TEST_F(AudioEffectTest, HostCallbacksCarryTheirArguments) {
    EXPECT_EQ(effect->getMasterVersion(), 2400);
    // One call does two things: it sets the parameter through the virtual setter, seen in
    // lastIndex and lastValue, and reports the change to the host with the value in opt.
    effect->setParameterAutomated(1, 0.25f);
    EXPECT_EQ(effect->lastIndex, 1);
    EXPECT_EQ(effect->lastValue, 0.25f);
    EXPECT_TRUE(effect->beginEdit(1));
    EXPECT_TRUE(effect->endEdit(1));
    EXPECT_TRUE(effect->ioChanged());
    EXPECT_TRUE(effect->updateDisplay());
    EXPECT_TRUE(effect->sizeWindow(300, 200));
    // The full sequence since construction, in order. The version is asked for exactly once over
    // construction and getMasterVersion together, and sizeWindow sends the width as index and the
    // height as value.
    const HostCall kExpected[] = {
        {audioMasterVersion, 0, 0, 0.0f},       {audioMasterAutomate, 1, 0, 0.25f},
        {audioMasterBeginEdit, 1, 0, 0.0f},     {audioMasterEndEdit, 1, 0, 0.0f},
        {audioMasterIOChanged, 0, 0, 0.0f},     {audioMasterUpdateDisplay, 0, 0, 0.0f},
        {audioMasterSizeWindow, 300, 200, 0.0f}};
    // Fatal on a mismatch, because the loop indexes kExpected by the number of recorded calls and
    // would run past its end if there were more.
    ASSERT_EQ(g_hostCalls.size(), std::size(kExpected));
    for (std::size_t i = 0; i < g_hostCalls.size(); ++i) {
        EXPECT_EQ(g_hostCalls[i].opcode, kExpected[i].opcode) << i;
        EXPECT_EQ(g_hostCalls[i].index, kExpected[i].index) << i;
        EXPECT_EQ(g_hostCalls[i].value, kExpected[i].value) << i;
        EXPECT_EQ(g_hostCalls[i].opt, kExpected[i].opt) << i;
    }

    // Without a host callback the wrappers decline and the setter still works.
    BareEffect orphan(nullptr);
    EXPECT_EQ(orphan.getMasterVersion(), 0);
    EXPECT_FALSE(orphan.beginEdit(0));
    orphan.setParameterAutomated(0, 0.5f);
    EXPECT_EQ(orphan.lastValue, 0.5f);
}

TEST_F(AudioEffectTest, BaseEditorIsOwnedAndDeclinesWhatItCannotServe) {
    // Static because a member function of a local class cannot use the enclosing function's
    // automatic variables. It is therefore set back below, for when the test is repeated in one
    // process.
    static bool s_destroyed = false;
    struct Editor : AEffEditor {
        using AEffEditor::AEffEditor;
        ~Editor() override { s_destroyed = true; }
    };
    s_destroyed = false;
    new Editor(effect); // registers itself; the effect deletes it
    EXPECT_EQ(e->flags & effFlagsHasEditor, effFlagsHasEditor);
    ERect* rect = nullptr;
    // The base editor has no rectangle to offer, yet it does open and keep track of being open.
    EXPECT_EQ(call(effEditGetRect, 0, 0, &rect), 0);
    int window = 0;
    // The address of a local stands in for the parent window. With an editor the request answers
    // 1, where the bare effect in the defaults table answers 0.
    EXPECT_EQ(call(effEditOpen, 0, 0, &window), 1);
    EXPECT_TRUE(effect->getEditor()->isOpen());
    EXPECT_EQ(call(effEditIdle), 0);
    EXPECT_EQ(call(effEditKeyDown, 'a', 0, nullptr, 0.0f), 0);
    EXPECT_EQ(call(effEditKeyUp, 'a', 0, nullptr, 0.0f), 0);
    EXPECT_EQ(call(effSetEditKnobMode, 0, 2), 0);
    call(effEditClose);
    EXPECT_FALSE(effect->getEditor()->isOpen());
    call(effClose);
    // The structure is gone after effClose; clearing the pointer keeps TearDown from closing it a
    // second time.
    e = nullptr;
    EXPECT_TRUE(s_destroyed);
}

TEST(VstStrings, CopiesStayWithinTheLimitAndEndWithNul) {
    struct Case {
        const char* src;
        std::size_t maxChars;
        const char* expected;
    };
    // Limits count bytes without the closing NUL. In the third UTF-8 row the first three-byte
    // character fits into 5 and the second would need 6; in the next, 2 + 4 bytes exceed 5, so
    // "dB" remains. Literals are split before "e" because a hex escape would otherwise swallow
    // that letter as another digit.
    const Case kCases[] = {
        {"Gain", 7, "Gain"},
        {"Threshold", 7, "Thresho"},
        {"exactly", 7, "exactly"},
        {"", 7, ""},
        {nullptr, 7, ""},
        {"abc", 0, ""},
        // UTF-8: a character that does not fit whole is left out, never cut in half.
        {"Gr\xC3\xBC\xC3\x9F"
         "e",
         3, "Gr"},
        {"Gr\xC3\xBC\xC3\x9F"
         "e",
         4, "Gr\xC3\xBC"},
        {"\xE2\x82\xAC\xE2\x82\xAC", 5, "\xE2\x82\xAC"},
        {"dB\xF0\x9F\x94\x8A", 5, "dB"},
        {"ab\xC3\xBC", 4, "ab\xC3\xBC"},
    };
    constexpr std::size_t kGuard = 8;
    for (const Case& c : kCases) {
        // Guard bytes lie on both sides of the room a copy may use: for a limit of 7 that is 8 + 8
        // + 8 = 24 bytes, with the string at offset 8. The filler is not zero, so even a stray NUL
        // shows.
        std::vector<char> buffer(c.maxChars + 1 + 2 * kGuard, '\x5A');
        vst_strncpy(buffer.data() + kGuard, c.src, c.maxChars);
        EXPECT_STREQ(buffer.data() + kGuard, c.expected);
        for (std::size_t i = 0; i < kGuard; ++i) {
            EXPECT_EQ(buffer[i], '\x5A');
            EXPECT_EQ(buffer[buffer.size() - 1 - i], '\x5A');
        }
    }
    char joined[8] = "Gain";
    // The limit is for the whole joined string, not the added part: "Gain" takes 4 of the 7 bytes,
    // which leaves room for " in".
    vst_strncat(joined, " in dB", 7);
    EXPECT_STREQ(joined, "Gain in");
    char label[8] = "x";
    // "x" plus a space, a two-byte degree sign, "C" and a space make 6 bytes; the second degree
    // sign would need 8 and is dropped whole, leaving the seventh byte unused.
    vst_strncat(label,
                " \xC2\xB0"
                "C \xC2\xB0"
                "F",
                7); // " °C °F": the second ° would be split
    EXPECT_STREQ(label, "x \xC2\xB0"
                        "C ");
    EXPECT_EQ(vst_strncpy(nullptr, "x", 3), nullptr);
}

TEST(SpeakerArrangements, AllocateMatchAndRelease) {
    AudioEffectX effect(nullptr, 1, 0);
    VstSpeakerArrangement* a = nullptr;
    // The same pointer is passed each round, so from the second on it already holds an arrangement
    // that the call has to replace. The last write hits speaker 7 for 0, 1 and 2 channels and
    // speaker 11 for 12.
    for (VstInt32 channels : {0, 1, 2, 12}) {
        ASSERT_TRUE(effect.allocateArrangement(&a, channels));
        EXPECT_EQ(a->numChannels, channels);
        for (VstInt32 i = 0; i < channels; ++i)
            EXPECT_EQ(a->speakers[i].type, kSpeakerUndefined);
        // Room for at least the declared eight speakers, and for all of them beyond that.
        a->speakers[std::max(channels, 8) - 1].name[0] = 'x';
    }
    EXPECT_FALSE(effect.allocateArrangement(&a, -1));
    // A refused count also clears the pointer, which still held the 12-channel arrangement.
    EXPECT_EQ(a, nullptr);

    VstSpeakerArrangement* from = nullptr;
    // Ten channels, so that a copy of just the declared structure would miss the last two
    // speakers.
    ASSERT_TRUE(effect.allocateArrangement(&from, 10));
    from->type = kSpeakerArr51;
    // The speakers run past the declared eight; index them as a host would, at run time.
    const VstInt32 last = from->numChannels - 1;
    from->speakers[last].type = kSpeakerLfe;
    // The target is null here, so matching has to allocate it before it copies type, count and
    // speakers.
    ASSERT_TRUE(effect.matchArrangement(&a, from));
    EXPECT_EQ(a->type, kSpeakerArr51);
    EXPECT_EQ(a->numChannels, 10);
    EXPECT_EQ(a->speakers[last].type, kSpeakerLfe);
    // Source and target are the same object: releasing the target before reading the source would
    // destroy what is to be copied.
    EXPECT_TRUE(effect.matchArrangement(&a, a));
    EXPECT_FALSE(effect.matchArrangement(&a, nullptr));
    EXPECT_TRUE(effect.deallocateArrangement(&a));
    EXPECT_TRUE(effect.deallocateArrangement(&from));
    EXPECT_TRUE(effect.deallocateArrangement(&a)); // already null
}

// By the VST convention -1 is a definite no and 0 means "don't know". The receiveVstTimeInfo row
// shows that sharing a prefix with the event strings is not enough for a no.
TEST(CanDo, AnEffectWithoutMidiRefusesEventsAndKnowsNothingElse) {
    const std::pair<const char*, VstInt32> kCases[] = {
        {"sendVstEvents", -1},
        {"sendVstMidiEvent", -1},
        {"receiveVstEvents", -1},
        {"receiveVstMidiEvent", -1},
        {"receiveVstMidiEvents", -1},
        {"sendVstMidiEvents", -1},
        {"midiProgramNames", -1},
        {"bypass", 0},
        {"offline", 0},
        {"receiveVstTimeInfo", 0},
        {"", 0},
        {nullptr, 0},
    };
    // The fallback text is needed because streaming a null char pointer is undefined.
    for (const auto& [text, expected] : kCases)
        EXPECT_EQ(AudioEffectX::canDoWithoutMidi(text), expected) << (text ? text : "null");
}

std::string g_boxes;
// Builds a std::string from the caption, which must not be null. The showMessageBox(nullptr,
// nullptr) case below therefore relies on nulls becoming empty strings before the backend is
// called, and records "|;".
void capturingBox(const char* caption, const char* text) {
    g_boxes += std::string(caption) + "|" + text + ";";
}

TEST(MessageBox, ReplaceableBackendWithStderrDefault) {
    platform::MessageBoxBackend previous = platform::setMessageBoxBackend(capturingBox);
    platform::showMessageBox("PluginLib", "Please use version: 2003. 4. 30. 0");
    platform::showMessageBox(nullptr, nullptr);
    EXPECT_EQ(g_boxes, "PluginLib|Please use version: 2003. 4. 30. 0;|;");
    // The setter returns the backend it replaces, so this line both checks that and puts the
    // earlier one back; the stderr check that follows depends on it.
    EXPECT_EQ(platform::setMessageBoxBackend(previous), capturingBox);

    ::testing::internal::CaptureStderr();
    platform::showMessageBox("StandardLib", "Please check version: 2007. 10. 15. 0");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "StandardLib: Please check version: 2007. 10. 15. 0\n");
}

} // namespace
