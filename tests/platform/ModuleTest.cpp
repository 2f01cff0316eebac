// The test delay effect as a host sees it: loaded with dlopen, created through its entry points
// only, and driven through the AEffect it hands back.
#include "tests/platform/TestEffectProbe.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace testfx;

namespace {

struct HostCall {
    AEffect* effect;
    VstInt32 opcode;
    VstInt32 index;
    VstIntPtr value;
};
// The host callback is a plain function without a context pointer, so what it records and what it
// answers live in globals. SetUp resets both for each test.
std::vector<HostCall> g_calls;
VstIntPtr g_version = kVstVersion;

// Each call is recorded before it is answered. Only the version query gets a value; the rest get
// 0.
VstIntPtr host(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void*, float) {
    g_calls.push_back({effect, opcode, index, value});
    return opcode == audioMasterVersion ? g_version : 0;
}

// The library is loaded once for the whole suite, while each test gets a fresh effect from SetUp.
// No effect may outlive TearDownTestSuite, since its code is unloaded there.
class ModuleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // RTLD_NOW makes an unresolved symbol fail here rather than in the middle of a test, and
        // RTLD_LOCAL keeps the module's symbols from serving libraries loaded later.
        s_library = dlopen(TEST_EFFECT_MODULE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(s_library, nullptr) << dlerror();
    }
    static void TearDownTestSuite() { dlclose(s_library); }
    static VstPluginMainProc entry(const char* name) {
        return reinterpret_cast<VstPluginMainProc>(dlsym(s_library, name));
    }

    void SetUp() override {
        // Both globals must be reset before the entry point runs, because creating an effect
        // already calls the host, and a version of 0 left by an earlier test would make it return
        // null.
        g_calls.clear();
        g_version = kVstVersion;
        VstPluginMainProc main = entry("VSTPluginMain");
        ASSERT_NE(main, nullptr);
        e = main(host);
        ASSERT_NE(e, nullptr);
    }
    void TearDown() override {
        // The pointer is null when SetUp failed or when a test closed the effect itself. Closing
        // destroys the effect, so it must happen only once.
        if (e)
            call(effClose);
    }
    VstIntPtr call(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                   float opt = 0.0f) {
        return e->dispatcher(e, opcode, index, value, ptr, opt);
    }
    // The effect's state sits behind the module's C interface, so tests read it through a
    // vendor-specific request. The value selects the item and the answer is its current content;
    // the effect must still be open.
    VstIntPtr probe(Probe what) { return call(effVendorSpecific, kProbeIndex, what); }

    static void* s_library;
    AEffect* e = nullptr;
};
void* ModuleTest::s_library = nullptr;

TEST_F(ModuleTest, EveryEntryPointMakesAnEffectHostsAccept) {
    for (const char* name : {"VSTPluginMain", "main", "MAIN"}) {
        SCOPED_TRACE(name);
        // SetUp has already created an effect through the same callback, so its calls must go
        // before the first recorded call can be attributed to this entry point.
        g_calls.clear();
        AEffect* made = entry(name)(host);
        ASSERT_NE(made, nullptr);
        // The version query comes first, without an effect.
        ASSERT_FALSE(g_calls.empty());
        EXPECT_EQ(g_calls[0].opcode, audioMasterVersion);
        EXPECT_EQ(g_calls[0].effect, nullptr);

        EXPECT_EQ(made->magic, kEffectMagic);
        EXPECT_EQ(made->uniqueID, kUniqueId);
        EXPECT_EQ(made->numInputs, kChannels);
        EXPECT_EQ(made->numOutputs, kChannels);
        EXPECT_EQ(made->numParams, kNumParams);
        EXPECT_EQ(made->numPrograms, kNumPrograms);
        EXPECT_EQ(made->flags, effFlagsHasEditor | effFlagsCanReplacing | effFlagsProgramChunks);
        EXPECT_NE(made->process, nullptr);
        // The accumulating and the replacing entry have different contracts, so they must not be
        // the same function.
        EXPECT_NE(reinterpret_cast<void*>(made->process),
                  reinterpret_cast<void*>(made->processReplacing));
        EXPECT_EQ(made->resvd1, 0);
        EXPECT_EQ(made->resvd2, 0);
        EXPECT_EQ(made->user, nullptr);
        EXPECT_NE(made->object, nullptr);
        EXPECT_EQ(made->ioRatio, 1.0f);
        // The delay is not announced at creation. It reads kDelay in the request test, after that
        // test has resumed the effect.
        EXPECT_EQ(made->initialDelay, 0);
        // Instances are independent.
        made->dispatcher(made, effSetBlockSize, 0, 64, nullptr, 0.0f);
        EXPECT_EQ(
            made->dispatcher(made, effVendorSpecific, kProbeIndex, kProbeBlockSize, nullptr, 0.0f),
            64);
        // The fixture's own effect still has the 1024 it was created with, although the new one
        // was just set to 64.
        EXPECT_EQ(probe(kProbeBlockSize), 1024);
        // The fixture closes only its own effect, so each one made here has to be closed inside
        // the loop.
        made->dispatcher(made, effClose, 0, 0, nullptr, 0.0f);
    }
}

TEST_F(ModuleTest, NoEffectForAHostThatIsNotThere) {
    // A host that answers 0 to the version query counts as absent. The fixture's effect was made
    // before this change and is not affected.
    g_version = 0;
    g_calls.clear();
    EXPECT_EQ(entry("VSTPluginMain")(host), nullptr);
    ASSERT_EQ(g_calls.size(), 1u); // the version query only: nothing was built or destroyed
    // Without a callback there is nobody to ask, so the entry must return null before trying to
    // call it.
    EXPECT_EQ(entry("main")(nullptr), nullptr);
}

TEST_F(ModuleTest, RequestsReachTheirOperationsAndUnusableValuesAreIgnored) {
    VstSpeakerArrangement mono{};
    mono.type = kSpeakerArrMono;
    mono.numChannels = 1;
    VstSpeakerArrangement none{};
    none.numChannels = 0;
    VstSpeakerArrangement negative{};
    negative.numChannels = -3;
    // This request passes the input arrangement as an integer in value and the output arrangement
    // in ptr. The lambda takes a reference so that the address is that of the caller's variable,
    // not of a copy.
    auto arr = [](VstSpeakerArrangement& a) { return reinterpret_cast<VstIntPtr>(&a); };
    unsigned char chunk[8] = {};
    char level[] = "0.75";

    // In order: each request, its answer, then what the effect holds afterwards.
    struct Step {
        const char* what;
        VstInt32 opcode;
        VstInt32 index;
        VstIntPtr value;
        void* ptr;
        float opt;
        VstIntPtr answer;
        // This item is read right after the request. For a refused request it must still show what
        // an earlier step left behind.
        Probe probe;
        VstIntPtr expected;
    };
    // Neither value is caught by a plain test for rates of zero or less: comparisons with NaN are
    // false and infinity is positive.
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    // The steps share one effect and build on each other, so their order matters. The bad rates
    // all expect the 48000000 (48000 times 1000) set by the second step, and the null chunk
    // expects the 8 bytes of the bank chunk before it. Refused arrangements answer 0 and leave the
    // count at 1, while a pair of null arrangements is accepted and shows as -1 channels. A null
    // text only asks whether the parameter takes text, so the level stays at 750.
    const Step kSteps[] = {
        {"open", effOpen, 0, 0, nullptr, 0, 0, kProbeOpens, 1},
        {"rate", effSetSampleRate, 0, 0, nullptr, 48000.0f, 0, kProbeSampleRateMilli, 48000000},
        {"rate nan", effSetSampleRate, 0, 0, nullptr, nan, 0, kProbeSampleRateMilli, 48000000},
        {"rate inf", effSetSampleRate, 0, 0, nullptr, inf, 0, kProbeSampleRateMilli, 48000000},
        {"rate 0", effSetSampleRate, 0, 0, nullptr, 0.0f, 0, kProbeSampleRateMilli, 48000000},
        {"rate <0", effSetSampleRate, 0, 0, nullptr, -1.0f, 0, kProbeSampleRateMilli, 48000000},
        {"block", effSetBlockSize, 0, 256, nullptr, 0, 0, kProbeBlockSize, 256},
        {"block 0", effSetBlockSize, 0, 0, nullptr, 0, 0, kProbeBlockSize, 256},
        {"block <0", effSetBlockSize, 0, -5, nullptr, 0, 0, kProbeBlockSize, 256},
        {"resume", effMainsChanged, 0, 1, nullptr, 0, 0, kProbeResumes, 1},
        {"suspend", effMainsChanged, 0, 0, nullptr, 0, 0, kProbeSuspends, 1},
        {"program", effSetProgram, 0, 2, nullptr, 0, 0, kProbeProgram, 2},
        {"program past end", effSetProgram, 0, kNumPrograms, nullptr, 0, 0, kProbeProgram, 2},
        {"program <0", effSetProgram, 0, -1, nullptr, 0, 0, kProbeProgram, 2},
        {"arrangement", effSetSpeakerArrangement, 0, arr(mono), &mono, 0, 1, kProbeOutputChannels,
         1},
        {"no channels in", effSetSpeakerArrangement, 0, arr(none), &mono, 0, 0, kProbeArrangements,
         1},
        {"no channels out", effSetSpeakerArrangement, 0, arr(mono), &negative, 0, 0,
         kProbeArrangements, 1},
        {"null arrangements", effSetSpeakerArrangement, 0, 0, nullptr, 0, 1, kProbeOutputChannels,
         -1},
        {"program chunk", effSetChunk, 1, 4, chunk, 0, 0, kProbeChunkSize, 4},
        {"bank chunk", effSetChunk, 0, 8, chunk, 0, 0, kProbeChunkIsPreset, 0},
        {"null chunk", effSetChunk, 1, 3, nullptr, 0, 0, kProbeChunkSize, 8},
        {"text input", effString2Parameter, kLevelParam, 0, level, 0, 1, kProbeLevelMilli, 750},
        {"text query", effString2Parameter, kLevelParam, 0, nullptr, 0, 1, kProbeLevelMilli, 750},
        {"text past end", effString2Parameter, kNumParams, 0, level, 0, 0, kProbeLevelMilli, 750},
    };
    for (const Step& s : kSteps) {
        EXPECT_EQ(call(s.opcode, s.index, s.value, s.ptr, s.opt), s.answer) << s.what;
        EXPECT_EQ(probe(s.probe), s.expected) << s.what;
    }
    EXPECT_EQ(call(effGetProgram), 2);
    EXPECT_EQ(e->initialDelay, kDelay);

    void* data = nullptr;
    // The effect stores the address of its own data through the pointer and answers the size in
    // bytes. Index 1 asks for the program, index 0 for the bank.
    EXPECT_EQ(call(effGetChunk, 1, 0, &data), 4);
    ASSERT_NE(data, nullptr);
    // The chunk handed in earlier was all zeros, so a 4 here shows that the data is the effect's
    // own and not an echo of that buffer.
    EXPECT_EQ(static_cast<unsigned char*>(data)[3], 4);
    EXPECT_EQ(call(effGetChunk, 0, 0, &data), 8);
    EXPECT_EQ(call(effGetChunk, 0, 0, nullptr), 0);
}

TEST_F(ModuleTest, TextsFitTheHostsNominalBuffers) {
    struct Case {
        const char* what;
        VstInt32 opcode;
        VstInt32 index;
        // The size counts the terminating zero, so at most size - 1 characters of the full text
        // can arrive.
        int size;
        std::string full;
    };
    const Case kCases[] = {
        {"effect name", effGetEffectName, 0, kVstMaxEffectNameLen, kEffectName},
        {"vendor", effGetVendorString, 0, kVstMaxVendorStrLen, kVendor},
        {"product", effGetProductString, 0, kVstMaxProductStrLen, kProduct},
        {"param name", effGetParamName, 0, kParamNameHostSize, kParamText},
        {"param label", effGetParamLabel, 2, kVstMaxParamStrLen, kParamText},
        {"param display", effGetParamDisplay, 0, kVstMaxParamStrLen, kParamText},
        {"program name", effGetProgramName, 0, kVstMaxProgNameLen,
         "Program number 0 with a long name"},
        {"indexed name", effGetProgramNameIndexed, 1, kVstMaxProgNameLen,
         "Program number 1 with a long name"},
    };
    constexpr int kGuard = 32;
    constexpr char kFill = '\x5A';
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // The text area sits between two guard zones of known bytes. For a size of 8 the buffer
        // has 72 bytes: the text may use 32 to 39, while 0 to 31 and 40 to 71 must keep the fill.
        std::vector<char> buffer(static_cast<std::size_t>(c.size + 2 * kGuard), kFill);
        char* text = buffer.data() + kGuard;
        call(c.opcode, c.index, 0, text);
        EXPECT_EQ(std::string(text), c.full.substr(0, static_cast<std::size_t>(c.size - 1)));
        for (int i = 0; i < kGuard; ++i) {
            EXPECT_EQ(buffer[static_cast<std::size_t>(i)], kFill);
            EXPECT_EQ(buffer[static_cast<std::size_t>(kGuard + c.size + i)], kFill);
        }
        // A request without a buffer must be answered with 0 and write nothing.
        EXPECT_EQ(call(c.opcode, c.index, 0, nullptr), 0);
    }

    // Parameters past the count get an empty text.
    for (VstInt32 index : {kNumParams, -1}) {
        // The buffer starts out full, so an empty result proves that a terminator was written and
        // not that the text was left alone.
        char text[kVstMaxParamStrLen] = "xxxxxxx";
        EXPECT_EQ(call(effGetParamName, index, 0, text), 0);
        EXPECT_STREQ(text, "");
    }
}

TEST_F(ModuleTest, NoExceptionLeavesTheModule) {
    EXPECT_NO_THROW(e->setParameter(e, kThrowingParam, 0.5f));
    // Starting from -1 shows that the 0 below was returned by the call and is not a leftover.
    float value = -1.0f;
    EXPECT_NO_THROW(value = e->getParameter(e, kThrowingParam));
    EXPECT_EQ(value, 0.0f);
    char text[kVstMaxParamStrLen] = "keep";
    EXPECT_EQ(call(effGetParamDisplay, kThrowingParam, 0, text), 0);
    // Unlike an index out of range, which empties the text, a display that throws leaves the
    // caller's buffer as it was.
    EXPECT_STREQ(text, "keep");
    char throwing[] = "throw";
    EXPECT_EQ(call(effCanDo, 0, 0, throwing), 0);
    EXPECT_EQ(call(effVendorSpecific, kThrowIndex, 0, nullptr, 0.0f), 0);

    std::vector<float> left(kThrowingFrames), right(kThrowingFrames);
    float* channels[] = {left.data(), right.data()};
    // This exact block length makes the effect throw. Input and output share the same buffers, so
    // processing here is in place.
    EXPECT_NO_THROW(e->processReplacing(e, channels, channels, kThrowingFrames));
    // The effect goes on working afterwards.
    e->processReplacing(e, channels, channels, kThrowingFrames - 1);
    // The block that threw is not counted; only the one that is a frame shorter is.
    EXPECT_EQ(probe(kProbeProcessCalls), 1);
    EXPECT_EQ(probe(kProbeLastFrames), kThrowingFrames - 1);
}

TEST_F(ModuleTest, ProcessEntriesTakeOnlyRealBlocks) {
    call(effMainsChanged, 0, 1);
    // The output starts at 7 so that any write to it shows, whether it replaces or adds.
    std::vector<float> in(64, 1.0f), out(64, 7.0f);
    float* inputs[] = {in.data(), in.data()};
    float* outputs[] = {out.data(), out.data()};
    // The smallest integer is included because it has no positive counterpart, so code that
    // negates a frame count would go wrong on it.
    for (VstInt32 frames : {0, -1, std::numeric_limits<VstInt32>::min()})
        e->processReplacing(e, inputs, outputs, frames);
    e->processReplacing(e, nullptr, outputs, 64);
    e->processReplacing(e, inputs, nullptr, 64);
    EXPECT_EQ(probe(kProbeProcessCalls), 0);
    // The accumulating entry does nothing at all.
    e->process(e, inputs, outputs, 64);
    EXPECT_EQ(probe(kProbeProcessCalls), 0);
    EXPECT_EQ(out[0], 7.0f);
    // The same buffers with a valid count do get through, which proves that the zeros above come
    // from refused calls and not from a counter that never moves.
    e->processReplacing(e, inputs, outputs, 64);
    EXPECT_EQ(probe(kProbeProcessCalls), 1);
}

TEST_F(ModuleTest, EditorRequestsReachTheEditor) {
    ERect* rect = nullptr;
    EXPECT_EQ(call(effEditGetRect, 0, 0, nullptr), 0);
    // The effect hands out a pointer to its own rectangle, so the caller passes the address of a
    // pointer and frees nothing.
    ASSERT_EQ(call(effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->bottom - rect->top, 100);
    EXPECT_EQ(rect->right - rect->left, 200);

    call(effEditIdle); // before any opening, as some hosts do
    EXPECT_EQ(probe(kProbeEditorIdles), 1);
    int window = 0;
    // The address of a local integer takes the place of a native window handle; the test only
    // needs a pointer that is not null.
    EXPECT_EQ(call(effEditOpen, 0, 0, &window), 1);
    EXPECT_EQ(probe(kProbeEditorOpen), 1);

    // The character travels in index, the virtual key in value and the modifiers in the float, so
    // 3.0 has to arrive as the integer 3.
    EXPECT_EQ(call(effEditKeyDown, 'a', 7, nullptr, 3.0f), 1);
    EXPECT_EQ(probe(kProbeKeyChar), 'a');
    EXPECT_EQ(probe(kProbeKeyVirt), 7);
    EXPECT_EQ(probe(kProbeKeyModifier), 3);
    EXPECT_EQ(call(effEditKeyDown, 'b', 0, nullptr, 0.0f), 0);
    // An answer of 0 means the key was not used, not that it was lost: the next probe shows that
    // the editor did receive it.
    EXPECT_EQ(call(effEditKeyUp, 'c', 0, nullptr, 0.0f), 0);
    EXPECT_EQ(probe(kProbeKeyChar), 'c');
    EXPECT_EQ(call(effSetEditKnobMode, 0, 2), 1);
    EXPECT_EQ(probe(kProbeKnobMode), 2);
    // The wheel has no opcode of its own. It is a vendor-specific request known by its index and
    // value together, with the distance in the float: 1.5 reads back as 150 hundredths.
    EXPECT_EQ(call(effVendorSpecific, kVendorWheelIndex, kVendorWheelValue, nullptr, 1.5f), 1);
    EXPECT_EQ(probe(kProbeWheelCenti), 150);

    call(effEditClose);
    EXPECT_EQ(probe(kProbeEditorOpen), 0);
}

TEST_F(ModuleTest, CapabilitiesOfAnEffectWithoutMidi) {
    // An answer of -1 is a definite no, while 0 means the effect does not know the capability.
    const std::pair<std::string, VstIntPtr> kCases[] = {
        {"receiveVstMidiEvent", -1}, {"receiveVstEvents", -1},
        {"sendVstMidiEvent", -1},    {"bypass", 0},
        {"somethingUnknown", 0},
    };
    // The pair is copied on purpose: data() on a copy that is not const gives the writable pointer
    // that the request's void* parameter needs.
    for (auto [text, expected] : kCases)
        EXPECT_EQ(call(effCanDo, 0, 0, text.data()), expected) << text;
    EXPECT_EQ(call(effCanDo, 0, 0, nullptr), 0);
    EXPECT_EQ(call(effGetVstVersion), 2400);
    EXPECT_EQ(call(effSetBypass, 0, 1), 0);
}

TEST_F(ModuleTest, ClosingDestroysTheEffectThenItsEditor) {
    // Calls made while the effect was being created must go, so that only those caused by closing
    // are examined.
    g_calls.clear();
    call(effClose);
    // The effect no longer exists, and without this line TearDown would call its dispatcher
    // through a dangling pointer.
    e = nullptr;
    std::vector<VstIntPtr> destroyed;
    for (const HostCall& c : g_calls)
        if (c.opcode == audioMasterVendorSpecific && c.index == kDestroyedIndex)
            destroyed.push_back(c.value);
    // The module reports each destruction through the host callback. Comparing the whole list
    // checks the order and also that each object is destroyed exactly once.
    EXPECT_EQ(destroyed, (std::vector<VstIntPtr>{kDestroyedEffect, kDestroyedEditor}));
}

} // namespace
