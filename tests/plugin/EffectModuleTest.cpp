// Black-box tests of the built module: everything goes through VSTPluginMain, the dispatcher and
// the process pointers, with the habits of real hosts.
#include "support/Blocks.h"
#include "support/VstModule.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <thread>

using namespace testing_support;

namespace {

// Loads the module on the first call and keeps it for the rest of the run, so all tests share one
// loaded library while each makes its own effects.
const VstModule& module() {
    static VstModule m(SORVANE_MODULE_PATH);
    return m;
}

constexpr int kChannels = 6;
constexpr int kLatency = 2178;

// Runs `total` samples of x through the effect in blocks of `block`, out of place.
Channels run(const HostedEffect& fx, const Channels& x, int block) {
    const int total = static_cast<int>(x[0].size());
    Channels in = x, out = zeros(kChannels, total);
    for (int pos = 0; pos < total; pos += block) {
        // The last block is cut to what is left: 8000 samples in blocks of 512 end with one of
        // 320.
        const int n = std::min(block, total - pos);
        auto pi = pointersAt(in, pos), po = pointersAt(out, pos);
        fx.process(pi.data(), po.data(), n);
    }
    return out;
}

// One impulse per channel, each a sample later than the one before: at = 300 puts them at 300 to
// 305. Swapped or mixed channels then show in a comparison. total must be greater than at + 5.
Channels impulses(int total, int at) {
    Channels x = zeros(kChannels, total);
    for (int c = 0; c < kChannels; ++c)
        x[static_cast<std::size_t>(c)][static_cast<std::size_t>(at + c)] = 0.5f;
    return x;
}

} // namespace

// Reads the effect as it is before the test sends effOpen; the delay is still 0 then, and kLatency
// is expected only after a start.
TEST(EffectModule, IdentityAsHostsSeeIt) {
    HostedEffect fx(module());
    EXPECT_EQ(fx->magic, kEffectMagic);
    EXPECT_EQ(fx->uniqueID, vstFourCC('W', 'K', 'B', '6'));
    EXPECT_EQ(fx->numInputs, 6);
    EXPECT_EQ(fx->numOutputs, 6);
    EXPECT_EQ(fx->numParams, 3);
    EXPECT_EQ(fx->numPrograms, 10);
    EXPECT_TRUE(fx->flags & effFlagsCanReplacing);
    EXPECT_TRUE(fx->flags & effFlagsProgramChunks);
    EXPECT_FALSE(fx->flags & effFlagsHasEditor);
    // The accumulating and the replacing call need functions of their own, since one adds to the
    // output and the other overwrites it.
    EXPECT_NE(reinterpret_cast<void*>(fx->process), reinterpret_cast<void*>(fx->processReplacing));
    EXPECT_EQ(fx->initialDelay, 0);
    EXPECT_EQ(fx->user, nullptr);
    EXPECT_EQ(fx.dispatch(effGetPlugCategory), kPlugCategRestoration);
    EXPECT_EQ(fx.dispatch(effGetVstVersion), 2400);
    bool intact = false;
    EXPECT_EQ(fx.text(effGetEffectName, 0, kVstMaxEffectNameLen, &intact), "Sorvane");
    EXPECT_TRUE(intact);
    EXPECT_EQ(fx.text(effGetVendorString, 0, kVstMaxVendorStrLen, &intact), "Ostrel International");
    EXPECT_TRUE(intact);
    EXPECT_EQ(fx.dispatch(effGetVendorString, 0, 0, nullptr), 0) << "null buffer answered 0";
    char receive[] = "receiveVstMidiEvent";
    // In the answers to effCanDo, -1 is a firm no and 0 means not known.
    EXPECT_EQ(fx.dispatch(effCanDo, 0, 0, receive), -1);
    char bypass[] = "bypass";
    EXPECT_EQ(fx.dispatch(effCanDo, 0, 0, bypass), 0);
}

TEST(EffectModule, NoEffectForAHostThatGivesNoVersion) {
    // The version lives in a log that the tests share, so it is put back before the expectation,
    // and later tests find a host of version 2400 again.
    hostLog().version = 0;
    AEffect* fx = module().create();
    hostLog().version = 2400;
    EXPECT_EQ(fx, nullptr);
}

TEST(EffectModule, ExportsOnlyTheEntryPoints) {
    for (const char* name : {"VSTPluginMain", "MAIN", "main"})
        EXPECT_NE(module().symbol(name), nullptr) << name;
    EXPECT_EQ(module().symbol("createEffectInstance"), nullptr);
}

// effOpen comes last on purpose, as everything else has to work before it. The editor requests
// must answer 0 for lack of an editor; the NaN sample rate and the block sizes 0 and -5 only have
// to be survived.
TEST(EffectModule, SurvivesRequestsBeforeOpenAndWithoutAnEditor) {
    HostedEffect fx(module());
    bool intact = false;
    fx.text(effGetParamName, 0, 16, &intact);
    EXPECT_TRUE(intact);
    void* chunk = nullptr;
    EXPECT_GT(fx.dispatch(effGetChunk, 0, 0, &chunk), 0);
    fx.dispatch(effEditIdle);
    EXPECT_EQ(fx.dispatch(effEditOpen, 0, 0, nullptr), 0);
    fx.dispatch(effEditClose);
    ERect* rect = nullptr;
    EXPECT_EQ(fx.dispatch(effEditGetRect, 0, 0, &rect), 0);
    fx.dispatch(effSetSampleRate, 0, 0, nullptr, std::nanf(""));
    fx.dispatch(effSetBlockSize, 0, 0);
    fx.dispatch(effSetBlockSize, 0, -5);
    fx.dispatch(effOpen);
}

TEST(EffectModule, SilenceBeforeTheFirstSwitchOn) {
    HostedEffect fx(module());
    fx.dispatch(effOpen);
    // The output starts as noise, so zeros can only come from the effect writing them.
    Channels x = randomSignal(kChannels, 256, 3), out = randomSignal(kChannels, 256, 4);
    auto pi = pointersAt(x, 0), po = pointersAt(out, 0);
    fx.process(pi.data(), po.data(), 256);
    for (const auto& ch : out)
        EXPECT_EQ(ch, std::vector<float>(256, 0.0f)) << "no algorithm yet: silence, not garbage";
}

// Covers blocks shorter and longer than the delay. With 4096 the impulse at 300 comes out at 300 +
// 2178 = 2478, inside the block that brought it in.
TEST(EffectModule, DelaysAnImpulseByExactlyItsLatency) {
    struct Case {
        float rate;
        int block;
    };
    for (const Case c :
         {Case{44100.0f, 512}, Case{48000.0f, 64}, Case{96000.0f, 1000}, Case{22050.0f, 4096}}) {
        HostedEffect fx(module());
        fx.start(c.rate, c.block);
        ASSERT_EQ(fx->initialDelay, kLatency) << c.rate;
        const Channels x = impulses(8000, 300);
        const Channels y = run(fx, x, c.block);
        EXPECT_EQ(y, delayed(x, kLatency)) << "rate " << c.rate << " block " << c.block;
    }
}

// Input and output pointers are the same here, so each block is overwritten as it is processed.
// The impulses at 1234 to 1239 must come out at 3412 to 3417 however the 9000 samples are split.
TEST(EffectModule, InPlaceWithVaryingAndZeroLengthsIsBitExact) {
    HostedEffect fx(module());
    fx.start(44100.0f, 700);
    const int total = 9000;
    const Channels x = impulses(total, 1234);
    Channels io = x;
    int pos = 0;
    for (int n : randomSplit(total, 700, 5)) {
        auto p = pointersAt(io, pos);
        fx.process(p.data(), p.data(), n);
        pos += n;
    }
    EXPECT_EQ(io, delayed(x, kLatency));
}

TEST(EffectModule, ABlockLongerThanAnnouncedRebuildsFirst) {
    HostedEffect fx(module());
    fx.start(44100.0f, 256);
    // longAt has to be a multiple of 256, or pos would step past it and the long block would not
    // be sent; 2560 is ten blocks. The impulses at 4000 to 4005 lie inside the long block, which
    // ends at 5560, and come out from 6178 on.
    const int total = 12000, longAt = 2560, longBlock = 3000;
    const Channels x = impulses(total, 4000);
    Channels y = zeros(kChannels, total), in = x;
    for (int pos = 0; pos < total;) {
        const int n = pos == longAt ? longBlock : std::min(256, total - pos);
        auto pi = pointersAt(in, pos), po = pointersAt(y, pos);
        fx.process(pi.data(), po.data(), n);
        pos += n;
    }
    EXPECT_EQ(fx->initialDelay, kLatency);
    // The new algorithm object starts from silence at the long block.
    for (int c = 0; c < kChannels; ++c)
        for (int i = longAt; i < total; ++i) {
            // i starts at 2560, so from is at least 382 and the index stays valid. Input from
            // before the long block counts as lost: the first sample expected from x is the one at
            // i = 4738.
            const int from = i - kLatency;
            const float expected = from >= longAt ? x[c][from] : 0.0f;
            ASSERT_EQ(y[c][i], expected) << "channel " << c << " sample " << i;
        }
}

TEST(EffectModule, AliasedBuffersAreSafe) {
    HostedEffect fx(module());
    fx.start(44100.0f, 512);
    // Every input and output pointing at one array, as some hosts do for a mono track.
    std::vector<float> mono(512, 0.25f);
    std::vector<float*> ins(kChannels, mono.data()), outs(kChannels, mono.data());
    // 20 blocks of 512 are 10240 samples, well past the delay of 2178, so the effect's output gets
    // back to its input. With six channels writing to one array no exact result is expected, only
    // finite values.
    for (int i = 0; i < 20; ++i)
        fx.process(ins.data(), outs.data(), 512);
    for (float v : mono)
        ASSERT_TRUE(std::isfinite(v));
}

// A bank is ten programs of 76 bytes. The changes go to programs 0 and 4, and the source effect is
// gone before the fresh one is made, so only the copied bytes can carry them over.
TEST(EffectModule, ChunksRoundTripAndABankMovesToAFreshInstance) {
    std::vector<unsigned char> bank;
    std::array<float, 3> values{};
    {
        HostedEffect fx(module());
        fx.dispatch(effOpen);
        void* data = nullptr;
        ASSERT_EQ(fx.dispatch(effGetChunk, 1, 0, &data), 76) << "one program";
        ASSERT_EQ(fx.dispatch(effGetChunk, 0, 0, &data), 760) << "the bank";
        fx->setParameter(fx.get(), 0, 0.3f);
        fx->setParameter(fx.get(), 2, 1.0f);
        fx.dispatch(effSetProgram, 0, 4);
        fx->setParameter(fx.get(), 1, 0.7f);
        char name[] = "Vinyl rescue";
        fx.dispatch(effSetProgramName, 0, 0, name);
        const auto size = fx.dispatch(effGetChunk, 0, 0, &data);
        // Copied at once, because the chunk's memory belongs to the effect and the effect ends
        // with this scope.
        bank.assign(static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
        for (int k = 0; k < 3; ++k)
            values[static_cast<std::size_t>(k)] = fx->getParameter(fx.get(), k);
        // Wrong sizes and null data change nothing.
        std::vector<unsigned char> junk(759, 0xFF);
        EXPECT_EQ(fx.dispatch(effSetChunk, 0, 759, junk.data()), 0);
        EXPECT_EQ(fx.dispatch(effSetChunk, 1, 75, junk.data()), 0);
        EXPECT_EQ(fx.dispatch(effSetChunk, 1, 77, junk.data()), 0);
        EXPECT_EQ(fx.dispatch(effSetChunk, 0, 760, nullptr), 0);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(fx->getParameter(fx.get(), k), values[static_cast<std::size_t>(k)]);
    }
    HostedEffect fresh(module());
    fresh.dispatch(effOpen);
    // The values were taken with program 4 selected, so the fresh effect has to be on the same
    // program for the comparison. Program 0 is covered by the byte comparison at the end.
    fresh.dispatch(effSetProgram, 0, 4);
    fresh.dispatch(effSetChunk, 0, static_cast<VstIntPtr>(bank.size()), bank.data());
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(fresh->getParameter(fresh.get(), k), values[static_cast<std::size_t>(k)]) << k;
    bool intact = false;
    EXPECT_EQ(fresh.text(effGetProgramName, 0, kVstMaxProgNameLen, &intact), "Vinyl rescue");
    EXPECT_TRUE(intact);
    void* again = nullptr;
    const auto size = fresh.dispatch(effGetChunk, 0, 0, &again);
    ASSERT_EQ(static_cast<std::size_t>(size), bank.size());
    EXPECT_EQ(std::memcmp(again, bank.data(), bank.size()), 0);
}

TEST(EffectModule, HostileChunksAreSanitised) {
    HostedEffect fx(module());
    fx.dispatch(effOpen);
    std::vector<unsigned char> program(76, 0xFF); // NaN values, no NUL in the name
    fx.dispatch(effSetChunk, 1, 76, program.data());
    for (int k = 0; k < 3; ++k) {
        const float v = fx->getParameter(fx.get(), k);
        EXPECT_TRUE(std::isfinite(v)) << k;
    }
    bool intact = false;
    const std::string name = fx.text(effGetProgramName, 0, kVstMaxProgNameLen, &intact);
    EXPECT_TRUE(intact);
    EXPECT_LE(name.size(), 23u);
    // +Inf and a huge value are clamped into the normalised range.
    const unsigned char inf[4] = {0x7F, 0x80, 0x00, 0x00}, big[4] = {0x4E, 0x6E, 0x6B, 0x28};
    // Only the first two values are replaced. They stand in the chunk with the most significant
    // byte first, so a float copied straight from memory would be read wrongly on a little-endian
    // machine.
    std::memcpy(program.data(), inf, 4);
    std::memcpy(program.data() + 4, big, 4);
    fx.dispatch(effSetChunk, 1, 76, program.data());
    for (int k = 0; k < 2; ++k) {
        const float v = fx->getParameter(fx.get(), k);
        EXPECT_TRUE(std::isfinite(v));
        EXPECT_LE(v, 1.0f);
    }
}

// Three threads meet on one effect: one writes and reads parameters, one fetches chunks and
// display texts, and the test's own thread processes 400 blocks. The output depends on their
// timing, so it is only checked for finite values.
TEST(EffectModule, ParametersAndChunksFromOtherThreadsWhileProcessing) {
    HostedEffect fx(module());
    fx.start(48000.0f, 128);
    std::atomic<bool> stop{false};
    std::thread params([&] {
        for (int i = 0; !stop.load(); ++i) {
            fx->setParameter(fx.get(), i % 3, static_cast<float>(i % 11) / 10.0f);
            (void)fx->getParameter(fx.get(), (i + 1) % 3);
        }
    });
    std::thread chunks([&] {
        while (!stop.load()) {
            void* data = nullptr;
            (void)fx.dispatch(effGetChunk, 1, 0, &data);
            char display[64];
            fx.dispatch(effGetParamDisplay, 0, 0, display);
        }
    });
    Channels x = randomSignal(kChannels, 128, 9, 0.25f), y = zeros(kChannels, 128);
    auto pi = pointersAt(x, 0), po = pointersAt(y, 0);
    for (int block = 0; block < 400; ++block)
        fx.process(pi.data(), po.data(), 128);
    // Both threads are joined before the assertions: an ASSERT leaves the test at once, and
    // destroying a joinable std::thread ends the program.
    stop.store(true);
    params.join();
    chunks.join();
    for (const auto& ch : y)
        for (float v : ch)
            ASSERT_TRUE(std::isfinite(v));
}

TEST(EffectModule, TextsStayInsideTheHostsBuffers) {
    HostedEffect fx(module());
    fx.dispatch(effOpen);
    // Only 0 to 2 are parameters; 3, -1 and 99 must still leave the host's buffer intact.
    for (VstInt32 index : {0, 1, 2, 3, -1, 99}) {
        bool intact = false;
        fx.text(effGetParamLabel, index, kVstMaxParamStrLen, &intact);
        EXPECT_TRUE(intact) << "label " << index;
        fx.text(effGetParamDisplay, index, kVstMaxParamStrLen, &intact);
        EXPECT_TRUE(intact) << "display " << index;
        fx.text(effGetParamName, index, 16, &intact);
        EXPECT_TRUE(intact) << "name " << index;
    }
    char longName[200];
    std::memset(longName, 'x', sizeof longName - 1);
    longName[sizeof longName - 1] = '\0';
    fx.dispatch(effSetProgramName, 0, 0, longName);
    bool intact = false;
    EXPECT_EQ(fx.text(effGetProgramName, 0, kVstMaxProgNameLen, &intact).size(), 23u);
    EXPECT_TRUE(intact);
}

TEST(EffectModule, ParameterTextsAndTextInput) {
    HostedEffect fx(module());
    fx.dispatch(effOpen);
    bool intact = false;
    EXPECT_EQ(fx.text(effGetParamName, 0, 16, &intact), "Threshold");
    EXPECT_EQ(fx.text(effGetParamName, 1, 16, &intact), "Sensitivity");
    EXPECT_EQ(fx.text(effGetParamLabel, 0, kVstMaxParamStrLen, &intact), "%");
    // What a user hears first.
    EXPECT_FLOAT_EQ(fx->getParameter(fx.get(), 0), 0.20f);
    EXPECT_FLOAT_EQ(fx->getParameter(fx.get(), 1), 0.80f);
    EXPECT_EQ(fx.text(effGetParamDisplay, 0, kVstMaxParamStrLen, &intact), "20");
    EXPECT_EQ(fx.text(effGetParamDisplay, 2, kVstMaxParamStrLen, &intact), "off");

    fx->setParameter(fx.get(), 0, 0.257f); // quantised to whole percent
    EXPECT_FLOAT_EQ(fx->getParameter(fx.get(), 0), 0.26f);
    EXPECT_EQ(fx.text(effGetParamDisplay, 0, kVstMaxParamStrLen, &intact), "26");
    fx->setParameter(fx.get(), 0, 0.04f);
    EXPECT_EQ(fx.text(effGetParamDisplay, 0, kVstMaxParamStrLen, &intact), " 4");
    // The switch turns at one half: 0.51 is on and 0.49 is off.
    fx->setParameter(fx.get(), 2, 0.51f);
    EXPECT_EQ(fx.text(effGetParamDisplay, 2, kVstMaxParamStrLen, &intact), "on");
    fx->setParameter(fx.get(), 2, 0.49f);
    EXPECT_EQ(fx.text(effGetParamDisplay, 2, kVstMaxParamStrLen, &intact), "off");

    struct Case {
        const char* input;
        float normalised; // sensitivity afterwards
    };
    // The order matters, as all cases act on the same effect and unreadable text leaves the value
    // of the case before. The text is a percentage: "35,5" gives 0.355, while "1e9" and "-3" end
    // at the limits 1 and 0.
    const Case cases[] = {
        {"35,5", 0.355f}, {"61", 0.61f}, {"1e9", 1.0f},
        {"-3", 0.0f},     {"abc", 0.0f}, // unreadable: unchanged from the case before
        {"nan", 0.0f},    {"inf", 0.0f},
    };
    for (const Case& c : cases) {
        char text[32];
        // The effect may change the text it is given, as the comma check below shows, so it gets a
        // writable copy and not the literal.
        std::snprintf(text, sizeof text, "%s", c.input);
        EXPECT_EQ(fx.dispatch(effString2Parameter, 1, 0, text), 1) << c.input;
        EXPECT_FLOAT_EQ(fx->getParameter(fx.get(), 1), c.normalised) << c.input;
    }
    char comma[] = "12,5";
    fx.dispatch(effString2Parameter, 0, 0, comma);
    EXPECT_STREQ(comma, "12.5") << "the comma becomes a point in the host's own buffer";
    EXPECT_EQ(fx.dispatch(effString2Parameter, 0, 0, nullptr), 1) << "text input is taken";
}

TEST(EffectModule, SwitchingOffAndOnStartsFromSilenceWithTheSameDelay) {
    HostedEffect fx(module());
    fx.start(44100.0f, 512);
    // The impulses from 2500 on would come out from 4678 on, but only 3000 samples are sent, so
    // they are still in the delay at the switch. If they survived, they would appear from 1678 on
    // in the next run, ahead of its own impulses from 2278 on, and break the equality. The second
    // round adds the stop and start calls around the switch.
    for (bool withStartStop : {false, true, false}) {
        // Something in flight when the host switches off must not come out after switching on.
        const Channels before = impulses(3000, 2500);
        (void)run(fx, before, 512);
        if (withStartStop)
            fx.dispatch(effStopProcess);
        fx.dispatch(effMainsChanged, 0, 0);
        fx.dispatch(effMainsChanged, 0, 1);
        if (withStartStop)
            fx.dispatch(effStartProcess);
        EXPECT_EQ(fx->initialDelay, kLatency);
        const Channels x = impulses(6000, 100);
        EXPECT_EQ(run(fx, x, 512), delayed(x, kLatency)) << "start/stop " << withStartStop;
    }
}
