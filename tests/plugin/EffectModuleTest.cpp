// Black-box tests of the built module: everything goes through VSTPluginMain, the dispatcher and
// the process pointers, with the habits of real hosts.
#include "support/Blocks.h"
#include "support/SorvaneModule.h"

#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

using namespace testing_support;

namespace {

const VstModule& module() {
    return sorvaneModule();
}

constexpr int kChannels = kModuleChannels;
// Counted in samples and not in time, so the same 2178 holds at the rates tested from 22050 to
// 96000 Hz; at 44100 Hz it is about 49 ms. initialDelay must report it once the effect has been
// started, and reads 0 before that.
constexpr int kLatency = 2178;

// Runs `total` samples of x through the effect in blocks of `block`, out of place.
Channels run(const HostedEffect& fx, const Channels& x, int block) {
    const int total = static_cast<int>(x[0].size());
    // The signal is copied because the process pointers are plain float*, while x stays const for
    // the caller to build the expected output from.
    Channels in = x, out = zeros(kChannels, total);
    for (int pos = 0; pos < total; pos += block) {
        // The last block is cut to what is left: 8000 samples in blocks of 512 make 15 full blocks
        // and one of 320. The result is as long as x, so the last kLatency input samples do not
        // show in it.
        const int n = std::min(block, total - pos);
        auto pi = pointersAt(in, pos), po = pointersAt(out, pos);
        fx.process(pi.data(), po.data(), n);
    }
    return out;
}

// A probe of the delay: from `at` on, two tones of incommensurate periods, faded in smoothly and
// different on every channel. It holds no click, so the effect must pass it on untouched, and no
// other delay lines it up with itself.
Channels tones(int total, int at) {
    // Samples before `at` stay exactly zero, which makes the first output after the delay easy to
    // place and lets anything left over from earlier audio show up against silence.
    Channels x = zeros(kChannels, total);
    constexpr int kFade = 2048;
    for (int c = 0; c < kChannels; ++c)
        for (int i = at; i < total; ++i) {
            const double t = i - at;
            // A raised cosine: 0 at t = 0, 0.5 at t = 1024 and 1 from t = 2048 on. A hard start
            // would be a step that the effect might take for a click and repair, and the bit-exact
            // comparisons would fail.
            const double fade =
                t < kFade ? 0.5 - 0.5 * std::cos(3.14159265358979 * t / kFade) : 1.0;
            // The factors c + 1 and c + 3 give the channels different pitches, so swapped or
            // shared channels cannot match. The two amplitudes add up to at most 0.45, well inside
            // full scale.
            const double v = 0.3 * std::sin(0.011 * (c + 1) * t) +
                             0.15 * std::sin(0.0037 * std::sqrt(2.0) * (c + 3) * t);
            x[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)] =
                static_cast<float>(fade * v);
        }
    return x;
}

} // namespace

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
    EXPECT_TRUE(fx->flags & effFlagsHasEditor);
    // In VST 2 the older process call adds to the output buffers, whereas processReplacing
    // overwrites them, so one function cannot stand in for both.
    EXPECT_NE(reinterpret_cast<void*>(fx->process), reinterpret_cast<void*>(fx->processReplacing));
    // The effect has not been started here. The latency appears in this field only with start(),
    // as the delay tests check.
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
    // canDo has three answers: 1 for yes, 0 for don't know and -1 for a definite no. MIDI input is
    // refused outright, while the bypass question below is left open.
    EXPECT_EQ(fx.dispatch(effCanDo, 0, 0, receive), -1);
    char bypass[] = "bypass";
    EXPECT_EQ(fx.dispatch(effCanDo, 0, 0, bypass), 0);
}

TEST(EffectModule, NoEffectForAHostThatGivesNoVersion) {
    // The version in the host log is state that outlives this test. It goes back to 2400 right
    // after the creation attempt, before the check, so that effects created later meet a normal
    // host again.
    hostLog().version = 0;
    AEffect* fx = module().create();
    hostLog().version = 2400;
    EXPECT_EQ(fx, nullptr);
}

TEST(EffectModule, ExportsOnlyTheEntryPoints) {
    for (const char* name : {"VSTPluginMain", "MAIN", "main"})
        EXPECT_NE(module().symbol(name), nullptr) << name;
    // A lookup of a function that is no entry point must come back empty: this checks that the
    // module hides its other symbols, where the loop above checks that the entry points are
    // present.
    EXPECT_EQ(module().symbol("createEffectInstance"), nullptr);
}

// Everything down to the block size requests runs before effOpen, so none of it may rely on
// opening having set something up. Much of it has no assertion of its own: the point is that the
// calls return and the later ones still answer properly.
TEST(EffectModule, SurvivesRequestsBeforeOpenAndEditorRequestsInAnyOrder) {
    HostedEffect fx(module());
    bool intact = false;
    fx.text(effGetParamName, 0, 16, &intact);
    EXPECT_TRUE(intact);
    void* chunk = nullptr;
    EXPECT_GT(fx.dispatch(effGetChunk, 0, 0, &chunk), 0);
    EXPECT_TRUE(fx->flags & effFlagsHasEditor);
    // The editor's size is known before it first opens: the background's.
    ERect* rect = nullptr;
    ASSERT_EQ(fx.dispatch(effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->left, 0);
    EXPECT_EQ(rect->top, 0);
    EXPECT_GT(rect->right, 300);
    EXPECT_GT(rect->bottom, 200);
    // Idle and close arrive while no editor is open, and inside the loop the close comes twice.
    // Both must do nothing, and the next round must still be able to open the editor.
    fx.dispatch(effEditIdle);
    fx.dispatch(effEditClose);
    for (int round = 0; round < 3; ++round) {
        // No parent window: the editor draws off screen, as a host that only probes it sees.
        EXPECT_EQ(fx.dispatch(effEditOpen, 0, 0, nullptr), 1);
        fx.dispatch(effEditIdle);
        fx.dispatch(effEditClose);
        fx.dispatch(effEditClose);
    }
    fx.dispatch(effSetSampleRate, 0, 0, nullptr, std::nanf(""));
    fx.dispatch(effSetBlockSize, 0, 0);
    fx.dispatch(effSetBlockSize, 0, -5);
    fx.dispatch(effOpen);
    // Left open: closing the effect must take the editor down with it.
    EXPECT_EQ(fx.dispatch(effEditOpen, 0, 0, nullptr), 1);
}

TEST(EffectModule, SilenceBeforeTheFirstSwitchOn) {
    HostedEffect fx(module());
    fx.dispatch(effOpen);
    // The output starts as noise from another seed than the input. That tells an effect that
    // writes zeros from one that returns early and leaves the host's buffer as it was, and from
    // one that copies the input through.
    Channels x = randomSignal(kChannels, 256, 3), out = randomSignal(kChannels, 256, 4);
    auto pi = pointersAt(x, 0), po = pointersAt(out, 0);
    fx.process(pi.data(), po.data(), 256);
    for (const auto& ch : out)
        EXPECT_EQ(ch, std::vector<float>(256, 0.0f)) << "no algorithm yet: silence, not garbage";
}

TEST(EffectModule, DelaysCleanAudioByExactlyItsLatency) {
    struct Case {
        float rate;
        int block;
    };
    // The block sizes differ in kind: 64 is far below the latency, 1000 is no power of two, and
    // 4096 exceeds the latency, so that audio goes in and comes out again within one call.
    for (const Case c :
         {Case{44100.0f, 512}, Case{48000.0f, 64}, Case{96000.0f, 1000}, Case{22050.0f, 4096}}) {
        HostedEffect fx(module());
        fx.start(c.rate, c.block);
        ASSERT_EQ(fx->initialDelay, kLatency) << c.rate;
        const Channels x = tones(8000, 300);
        // The comparison is exact, float for float. The tones begin at sample 300, so the output
        // has to be zero up to 300 + 2178 = 2478 and repeat the input from there on.
        const Channels y = run(fx, x, c.block);
        EXPECT_EQ(y, delayed(x, kLatency)) << "rate " << c.rate << " block " << c.block;
    }
}

TEST(EffectModule, ACleanSweepComesOutDelayedBitForBit) {
    // A logarithmic sweep over the audio band, faded in and out of digital silence: nothing in it
    // is a click, so nothing of it may change.
    constexpr int kRate = 48000, kSamples = 3 * kRate, kFade = kRate / 20;
    // The extra kLatency zeros at the end push the last swept samples out of the delay; without
    // them the fade-out would go in but never be compared.
    Channels x = zeros(kChannels, kSamples + kLatency);
    const double k = std::log(20000.0 / 20.0), T = static_cast<double>(kSamples) / kRate;
    for (int i = 0; i < kSamples; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The integral of a frequency that grows exponentially: 20 Hz at t = 0, about 632 Hz
        // halfway at 1.5 s and 20 kHz at t = T = 3 s. Computing the phase in closed form avoids
        // the error that adding up steps would gather.
        const double phase = 2.0 * 3.14159265358979 * 20.0 * T / k * (std::exp(t / T * k) - 1.0);
        // The smallest of the three terms wins: the rise over the first 2400 samples (50 ms), full
        // level, or the fall over the last 2400. The ends therefore have no step that could count
        // as a click.
        const double fade = std::min(
            {1.0, static_cast<double>(i) / kFade, static_cast<double>(kSamples - i) / kFade});
        for (int c = 0; c < kChannels; ++c)
            x[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)] =
                static_cast<float>(0.5 * fade * std::sin(phase + c));
    }
    HostedEffect fx(module());
    fx.start(static_cast<float>(kRate), 512);
    EXPECT_EQ(run(fx, x, 512), delayed(x, kLatency));
}

TEST(EffectModule, InPlaceWithVaryingAndZeroLengthsIsBitExact) {
    HostedEffect fx(module());
    fx.start(44100.0f, 700);
    const int total = 9000;
    const Channels x = tones(total, 100);
    Channels io = x;
    int pos = 0;
    for (int n : randomSplit(total, 700, 5)) {
        auto p = pointersAt(io, pos);
        // Input and output are the same pointers, so the samples written overwrite the block just
        // read. An engine that wrote an output before it had taken in the input at that place
        // would lose audio here.
        fx.process(p.data(), p.data(), n);
        pos += n;
    }
    EXPECT_EQ(io, delayed(x, kLatency));
}

TEST(EffectModule, ABlockLongerThanAnnouncedGoesThroughInSlicesBitExact) {
    // The reference: the same audio in the announced blocks.
    const int total = 16000, announced = 256;
    Channels x = randomSignal(kChannels, total, 17, 0.25f);
    // The clicks make the effect repair something, so the comparison covers more than the plain
    // delay. Repaired audio is no longer a delayed copy of the input, which is why a second
    // instance supplies the reference. The spacing of 997 is no multiple of 256, so the clicks
    // land at changing places within the blocks: 3000 is at offset 184, 3997 at offset 157.
    for (int c = 0; c < kChannels; ++c)
        for (int i = 3000; i < total; i += 997)
            x[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)] = 0.9f; // clicks
    HostedEffect reference(module());
    reference.start(44100.0f, announced);
    const Channels expected = run(reference, x, announced);

    // Blocks up to 4.4 times the announced size, at odd positions, and no dropout.
    HostedEffect fx(module());
    fx.start(44100.0f, announced);
    Channels y = zeros(kChannels, total), in = x;
    // The lengths sit on both sides of the announced 256 and of its double, 512. 1125 needs at
    // least five slices, the last of them short, and the 3 right after it checks that the position
    // inside the engine carries over between calls.
    const int lengths[] = {256, 100, 1000, 256, 1125, 3, 256, 512, 511, 257};
    for (int pos = 0, k = 0; pos < total; ++k) {
        const int n = std::min(lengths[k % std::size(lengths)], total - pos);
        auto pi = pointersAt(in, pos), po = pointersAt(y, pos);
        fx.process(pi.data(), po.data(), n);
        pos += n;
    }
    EXPECT_EQ(fx->initialDelay, kLatency);
    EXPECT_EQ(y, expected);
}

TEST(EffectModule, AliasedBuffersAreSafe) {
    HostedEffect fx(module());
    fx.start(44100.0f, 512);
    // Every input and output pointing at one array, as some hosts do for a mono track.
    std::vector<float> mono(512, 0.25f);
    std::vector<float*> ins(kChannels, mono.data()), outs(kChannels, mono.data());
    // The array is not refilled between calls, so what one call writes is the input of the next.
    // Twenty blocks make 10240 samples, far more than the latency, so the delayed output really
    // does come round again. With all channels writing to one place no exact result is defined,
    // hence only the check for finite values.
    for (int i = 0; i < 20; ++i)
        fx.process(ins.data(), outs.data(), 512);
    for (float v : mono)
        ASSERT_TRUE(std::isfinite(v));
}

TEST(EffectModule, UnconnectedChannelsAreNullPointers) {
    // Hosts pass null for inputs and outputs they have not connected: those read as silence and
    // receive nothing, the connected ones are processed as ever.
    HostedEffect fx(module());
    fx.start(44100.0f, 512);
    const Channels x = tones(6000, 100);
    Channels in = x, out = zeros(kChannels, 6000);
    for (int pos = 0; pos < 6000; pos += 500) {
        auto pi = pointersAt(in, pos), po = pointersAt(out, pos);
        // Channels 1 and 4 lose their input, 2 and 5 their output, and 0 and 3 keep both. The
        // pointers are cleared again in each round because pointersAt builds a new set for each
        // position.
        pi[1] = pi[4] = nullptr;
        po[2] = po[5] = nullptr;
        fx.process(pi.data(), po.data(), 500);
    }
    const Channels expected = delayed(x, kLatency);
    for (int c : {0, 3})
        EXPECT_EQ(out[static_cast<std::size_t>(c)], expected[static_cast<std::size_t>(c)]) << c;
    EXPECT_EQ(out[1], std::vector<float>(6000, 0.0f)) << "a null input reads as silence";
}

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
        // The first two parameters were set in program 0, the next one goes into program 4. The
        // values read further down are those of program 4, which is the current one when the bank
        // is taken.
        fx.dispatch(effSetProgram, 0, 4);
        fx->setParameter(fx.get(), 1, 0.7f);
        char name[] = "Vinyl rescue";
        fx.dispatch(effSetProgramName, 0, 0, name);
        const auto size = fx.dispatch(effGetChunk, 0, 0, &data);
        // The bytes are copied at once, because the chunk memory belongs to the effect that handed
        // it out, and that effect is gone when the second instance loads them.
        bank.assign(static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
        for (int k = 0; k < 3; ++k)
            values[static_cast<std::size_t>(k)] = fx->getParameter(fx.get(), k);
        // Wrong sizes and null data change nothing.
        std::vector<unsigned char> junk(759, 0xFF);
        // Each size is one byte off: 759 for the 760 of a bank, 75 and 77 for the 76 of a program.
        // If any of the 0xFF bytes were taken in, the parameters compared below would change.
        EXPECT_EQ(fx.dispatch(effSetChunk, 0, 759, junk.data()), 0);
        EXPECT_EQ(fx.dispatch(effSetChunk, 1, 75, junk.data()), 0);
        EXPECT_EQ(fx.dispatch(effSetChunk, 1, 77, junk.data()), 0);
        EXPECT_EQ(fx.dispatch(effSetChunk, 0, 760, nullptr), 0);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(fx->getParameter(fx.get(), k), values[static_cast<std::size_t>(k)]);
    }
    HostedEffect fresh(module());
    fresh.dispatch(effOpen);
    // The bank is exactly ten programs of 76 bytes and has no room for the number of the current
    // one, so the new instance selects program 4 itself. It does so before loading: the load has
    // to update the live parameters without another program change.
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
    // Saving what was just loaded must give the same bytes, including the unused part of the
    // 64-byte names. A value rounded on the way in or stray bytes after a name would show here.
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
    // 23 characters and the terminating NUL are what the host's program name buffer holds; the 64
    // bytes without a NUL must be cut to that.
    EXPECT_LE(name.size(), 23u);
    // +Inf and a huge value are clamped into the normalised range.
    const unsigned char inf[4] = {0x7F, 0x80, 0x00, 0x00}, big[4] = {0x4E, 0x6E, 0x6B, 0x28};
    std::memcpy(program.data(), inf, 4);
    std::memcpy(program.data() + 4, big, 4);
    fx.dispatch(effSetChunk, 1, 76, program.data());
    // Only the first two values were replaced, as the third still holds the 0xFF bytes from above,
    // so the loop stops at 2.
    for (int k = 0; k < 2; ++k) {
        const float v = fx->getParameter(fx.get(), k);
        EXPECT_TRUE(std::isfinite(v));
        EXPECT_LE(v, 1.0f);
    }
}

TEST(EffectModule, TheArrangementSetsTheChannelsProcessed) {
    struct Case {
        int requested;
        int processed;
    };
    // Eight channels are more than the effect has: the request is still answered with 1, and six
    // are processed. With one requested, channel 0 carries audio and channels 1 to 5 must be
    // silent.
    for (const Case c : {Case{2, 2}, Case{8, 6}, Case{1, 1}}) {
        HostedEffect fx(module());
        fx.dispatch(effOpen);
        VstSpeakerArrangement in{}, out{};
        in.numChannels = out.numChannels = c.requested;
        EXPECT_EQ(fx.dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&in), &out),
                  1);
        fx.start(44100.0f, 512);
        const Channels x = tones(6000, 100);
        // Every output filled with garbage first: channels beyond the algorithm's are silenced.
        Channels in6 = x, out6 = zeros(kChannels, 6000);
        for (auto& ch : out6)
            std::fill(ch.begin(), ch.end(), 7.0f);
        for (int pos = 0; pos < 6000; pos += 500) {
            auto pi = pointersAt(in6, pos), po = pointersAt(out6, pos);
            fx.process(pi.data(), po.data(), 500);
        }
        const Channels expected = delayed(x, kLatency);
        for (int ch = 0; ch < kChannels; ++ch) {
            if (ch < c.processed)
                EXPECT_EQ(out6[static_cast<std::size_t>(ch)],
                          expected[static_cast<std::size_t>(ch)])
                    << c.requested << " requested, channel " << ch;
            else
                EXPECT_EQ(out6[static_cast<std::size_t>(ch)], std::vector<float>(6000, 0.0f))
                    << c.requested << " requested, channel " << ch;
        }
    }
}

TEST(EffectModule, SpareOutputsOfATwoChannelArrangementMayBeNullOrAliased) {
    // A host that connects two channels passes null for the other four inputs, and for the other
    // outputs null, its own scratch buffers, or the two connected outputs once more.
    constexpr int kNull = -1, kOwn = -2;
    struct Case {
        const char* what;
        std::array<int, 4> spares; // outputs 2..5: kNull, kOwn, or the output they alias
    };
    // With {0, 1, 0, 1}, outputs 2 and 4 point at output 0 and outputs 3 and 5 at output 1. An
    // effect that silenced its spare outputs after writing the connected ones would wipe the
    // audio, so channels 0 and 1 are compared in full below.
    const Case cases[] = {
        {"null", {kNull, kNull, kNull, kNull}},
        {"aliasing the connected ones", {0, 1, 0, 1}},
        {"all kinds", {kNull, 1, kOwn, 0}},
    };
    constexpr int kTotal = 6000, kBlock = 500;
    const Channels x = tones(kTotal, 100);
    for (const Case& c : cases) {
        HostedEffect fx(module());
        fx.dispatch(effOpen);
        VstSpeakerArrangement in{}, out{};
        in.numChannels = out.numChannels = 2;
        ASSERT_EQ(fx.dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&in), &out),
                  1);
        fx.start(44100.0f, kBlock);
        Channels input = x, output = zeros(kChannels, kTotal);
        for (auto& ch : output)
            std::fill(ch.begin(), ch.end(), 7.0f); // what the host left there
        for (int pos = 0; pos < kTotal; pos += kBlock) {
            auto pi = pointersAt(input, pos), po = pointersAt(output, pos);
            // Spare s is channel 2 + s. The loop changes no pointer below index 2, so po[0] and
            // po[1] are still the connected outputs when a later spare copies one of them. kOwn
            // keeps the buffer that pointersAt supplied, filled with 7, which has to come back as
            // zeros.
            for (std::size_t s = 0; s < c.spares.size(); ++s) {
                const int spare = c.spares[s];
                pi[2 + s] = nullptr;
                if (spare != kOwn)
                    po[2 + s] = spare == kNull ? nullptr : po[static_cast<std::size_t>(spare)];
            }
            fx.process(pi.data(), po.data(), kBlock);
        }
        const Channels expected = delayed(x, kLatency);
        for (std::size_t ch : {0u, 1u})
            EXPECT_EQ(output[ch], expected[ch]) << c.what << ", channel " << ch;
        for (std::size_t s = 0; s < c.spares.size(); ++s) {
            if (c.spares[s] == kOwn) {
                EXPECT_EQ(output[2 + s], std::vector<float>(kTotal, 0.0f)) << c.what;
            }
        }
    }
}

TEST(EffectModule, TheFirstBlockAfterARebuildHasEveryParameter) {
    // Listen on, handed over by the first build; a rate change then builds a new engine, which
    // must be told again although no parameter changed since.
    const int total = 10000;
    Channels x = zeros(kChannels, total);
    for (int c = 0; c < kChannels; ++c)
        for (int i = 0; i < total; ++i)
            x[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)] =
                0.3f * static_cast<float>(std::sin(0.05 * i));
    HostedEffect fx(module());
    fx.dispatch(effOpen);
    fx->setParameter(fx.get(), 2, 1.0f);
    fx.start(44100.0f, 512);
    (void)run(fx, x, 512);
    fx.dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f);
    const Channels y = run(fx, x, 512);
    double e = 0.0;
    // The sum skips the latency and 1024 more samples for the onset, leaving 6798. If listen were
    // lost, the delayed sine would give about 0.045 for each of them, roughly 306 in all, against
    // the limit of 0.1.
    for (int i = kLatency + 1024; i < total; ++i)
        e += static_cast<double>(y[0][static_cast<std::size_t>(i)]) *
             y[0][static_cast<std::size_t>(i)];
    EXPECT_LT(e, 0.1) << "listen must still be on after the rebuild";
}

TEST(EffectModule, RatesOutsideTheSaneRangeKeepThePreviousOne) {
    HostedEffect fx(module());
    fx.start(48000.0f, 512);
    for (float rate : {1e10f, 1000.0f, -44100.0f, std::numeric_limits<float>::quiet_NaN(),
                       std::numeric_limits<float>::infinity()})
        fx.dispatch(effSetSampleRate, 0, 0, nullptr, rate);
    // Switching off and on again gives the effect the occasion to use the rate it has stored, so a
    // bad one that had been kept would show in the latency or the audio checked below.
    fx.dispatch(effMainsChanged, 0, 0);
    fx.dispatch(effMainsChanged, 0, 1);
    EXPECT_EQ(fx->initialDelay, kLatency);
    const Channels x = tones(6000, 100);
    EXPECT_EQ(run(fx, x, 512), delayed(x, kLatency));
}

TEST(EffectModule, DenormalsNeverComeOutAndTheHostsControlWordSurvives) {
    HostedEffect fx(module());
    fx.start(44100.0f, 512);
    // Tiny input, normal and subnormal, and a decay from a click into the subnormal range.
    Channels x = zeros(kChannels, 12000);
    // The decay starts at 0.5 in sample 4000 and drops below the smallest normal float, about
    // 1.18e-38, some 823 samples later. The alternating values before it are far below that size
    // from the start.
    for (int c = 0; c < kChannels; ++c)
        for (int i = 0; i < 12000; ++i)
            x[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)] =
                i < 4000 ? (i % 2 ? 1e-40f : -3e-39f)
                         : 0.5f * std::pow(0.9f, static_cast<float>(i - 4000));
#if defined(__SSE__)
    // Read after the signal has been built, since that arithmetic may itself raise the sticky
    // exception flags kept in the same register as the flush-to-zero mode. The whole word is
    // compared after the run.
    const unsigned hostWord = _mm_getcsr();
#endif
    const Channels y = run(fx, x, 512);
#if defined(__SSE__)
    EXPECT_EQ(_mm_getcsr(), hostWord) << "the host's floating-point control word is restored";
#endif
    for (const auto& ch : y)
        for (float v : ch)
            ASSERT_NE(std::fpclassify(v), FP_SUBNORMAL);
}

TEST(EffectModule, TextsStayInsideTheHostsBuffers) {
    HostedEffect fx(module());
    fx.dispatch(effOpen);
    // The parameters are 0 to 2, so 3, -1 and 99 name none. For those only the buffer counts, and
    // no particular text is expected.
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
    EXPECT_FLOAT_EQ(fx->getParameter(fx.get(), 1), 0.75f);
    EXPECT_EQ(fx.text(effGetParamDisplay, 0, kVstMaxParamStrLen, &intact), "20");
    EXPECT_EQ(fx.text(effGetParamDisplay, 2, kVstMaxParamStrLen, &intact), "off");

    fx->setParameter(fx.get(), 0, 0.257f); // quantised to whole percent
    EXPECT_FLOAT_EQ(fx->getParameter(fx.get(), 0), 0.26f);
    EXPECT_EQ(fx.text(effGetParamDisplay, 0, kVstMaxParamStrLen, &intact), "26");
    fx->setParameter(fx.get(), 0, 0.04f);
    EXPECT_EQ(fx.text(effGetParamDisplay, 0, kVstMaxParamStrLen, &intact), " 4");
    fx->setParameter(fx.get(), 2, 0.51f);
    EXPECT_EQ(fx.text(effGetParamDisplay, 2, kVstMaxParamStrLen, &intact), "on");
    fx->setParameter(fx.get(), 2, 0.49f);
    EXPECT_EQ(fx.text(effGetParamDisplay, 2, kVstMaxParamStrLen, &intact), "off");

    struct Case {
        const char* input;
        float normalised; // sensitivity afterwards
    };
    // The order matters, as the cases share one effect. "-3" is clamped to 0, and the unreadable
    // texts after it must leave that 0 alone. "1e9" is read as a number with an exponent and
    // clamped to 1. The dispatcher answers 1 in each case, whether or not the text could be used.
    const Case cases[] = {
        {"35,5", 0.355f}, {"61", 0.61f}, {"1e9", 1.0f},
        {"-3", 0.0f},     {"abc", 0.0f}, // unreadable: unchanged from the case before
        {"nan", 0.0f},    {"inf", 0.0f},
    };
    for (const Case& c : cases) {
        char text[32];
        std::snprintf(text, sizeof text, "%s", c.input);
        EXPECT_EQ(fx.dispatch(effString2Parameter, 1, 0, text), 1) << c.input;
        EXPECT_FLOAT_EQ(fx->getParameter(fx.get(), 1), c.normalised) << c.input;
    }
    // The host's text may live in read-only memory: it is parsed, never written.
    static const char literal[] = "12,5";
    fx.dispatch(effString2Parameter, 0, 0, const_cast<char*>(literal));
    EXPECT_STREQ(literal, "12,5");
    // The tolerance takes in 0.12 and 0.13 as well as 0.125, so the check holds whether or not the
    // effect rounds the entry to whole percent.
    EXPECT_NEAR(fx->getParameter(fx.get(), 0), 0.125f, 0.0051f);
    for (const char* text : {"12.5 dB", " +12.5", "12,5 %"}) {
        // Going to 50 first makes an ignored text visible: it would read back 0.5 and not the
        // 0.125 left by the case before.
        fx.dispatch(effString2Parameter, 0, 0, const_cast<char*>("50"));
        fx.dispatch(effString2Parameter, 0, 0, const_cast<char*>(text));
        EXPECT_NEAR(fx->getParameter(fx.get(), 0), 0.125f, 0.0051f) << text;
    }
    EXPECT_EQ(fx.dispatch(effString2Parameter, 0, 0, nullptr), 1) << "text input is taken";
}

TEST(EffectModule, TextInputIgnoresADecimalCommaLocale) {
    // Copied into a string because a later setlocale call may overwrite the text that the returned
    // pointer refers to. The locale belongs to the whole process, so it is put back before the
    // checks. A setlocale that fails changes nothing, so the early exits have nothing to restore.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8")) {
        // CI installs the locale: there a skip would hide the test.
        if (std::getenv("CI"))
            FAIL() << "no decimal-comma locale installed";
        GTEST_SKIP() << "no decimal-comma locale installed";
    }
    HostedEffect fx(module());
    fx.dispatch(effOpen);
    // A parser that followed this locale would read "35,5" as 35.5 but stop at the dot in "35.5"
    // and get 35, so the two results would differ.
    fx.dispatch(effString2Parameter, 1, 0, const_cast<char*>("35.5"));
    const float dotted = fx->getParameter(fx.get(), 1);
    fx.dispatch(effString2Parameter, 1, 0, const_cast<char*>("35,5"));
    const float comma = fx->getParameter(fx.get(), 1);
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_NEAR(dotted, 0.355f, 0.0051f);
    EXPECT_EQ(comma, dotted);
}

TEST(EffectModule, HostValuesAreClampedAndTheSwitchIsOnAboveOneHalf) {
    HostedEffect fx(module());
    fx.dispatch(effOpen);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        VstInt32 index;
        float value;
        float readBack;
        const char* display;
    };
    // The case before NaN leaves the parameter at 0, so reading 0.20 afterwards shows that the
    // default was put in and not the old value kept. For the switch, 0.5 itself still counts as
    // off.
    const Case cases[] = {
        {0, 2.0f, 1.0f, "100"}, {0, -0.5f, 0.0f, " 0"}, {0, inf, 1.0f, "100"},
        {0, -inf, 0.0f, " 0"},  {0, nan, 0.20f, "20"}, // NaN: the default
        {2, 0.5f, 0.0f, "off"}, {2, 0.51f, 1.0f, "on"}, {2, 0.49f, 0.0f, "off"},
        {2, 1.0f, 1.0f, "on"},  {2, 0.0f, 0.0f, "off"}, {2, 7.0f, 1.0f, "on"},
    };
    for (const Case& c : cases) {
        fx->setParameter(fx.get(), c.index, c.value);
        EXPECT_FLOAT_EQ(fx->getParameter(fx.get(), c.index), c.readBack)
            << c.index << " set to " << c.value;
        EXPECT_EQ(fx.text(effGetParamDisplay, c.index, kVstMaxParamStrLen, nullptr), c.display)
            << c.index << " set to " << c.value;
    }
}

TEST(EffectModule, ListenAtOneHalfIsOffInTheAudioToo) {
    // A sine the remover leaves alone: with listen off it comes out delayed, with listen on the
    // output is only what was removed, i.e. (almost) nothing.
    const int total = 8192;
    Channels x = zeros(kChannels, total);
    for (int c = 0; c < kChannels; ++c)
        for (int i = 0; i < total; ++i)
            x[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)] =
                0.3f * static_cast<float>(std::sin(0.05 * i));
    // Each call uses a new effect, so no audio or setting from the other listen value can leak
    // into the measurement.
    auto energyAfterLatency = [&](float listen) {
        HostedEffect fx(module());
        fx.dispatch(effOpen);
        fx->setParameter(fx.get(), 2, listen);
        fx.start(44100.0f, 512);
        const Channels y = run(fx, x, 512);
        double e = 0.0;
        for (int i = kLatency + 1024; i < total; ++i)
            e += static_cast<double>(y[0][static_cast<std::size_t>(i)]) *
                 y[0][static_cast<std::size_t>(i)];
        return e;
    };
    const double off = energyAfterLatency(0.5f), on = energyAfterLatency(0.51f);
    // With listen off, 4990 samples of a sine of amplitude 0.3 give about 225, so 100 leaves ample
    // room. With listen on, less than a thousandth of that may remain.
    EXPECT_GT(off, 100.0);
    EXPECT_LT(on, off * 1e-3);
}

TEST(EffectModule, SwitchingOffAndOnStartsFromSilenceWithTheSameDelay) {
    HostedEffect fx(module());
    fx.start(44100.0f, 512);
    // The same effect goes through all three rounds, so the last one also switches plainly after a
    // round that had stop and start. Stop comes before switching off and start after switching on,
    // the order in which hosts nest these calls.
    for (bool withStartStop : {false, true, false}) {
        // Something in flight when the host switches off must not come out after switching on.
        const Channels before = tones(3000, 2500);
        (void)run(fx, before, 512);
        if (withStartStop)
            fx.dispatch(effStopProcess);
        fx.dispatch(effMainsChanged, 0, 0);
        fx.dispatch(effMainsChanged, 0, 1);
        if (withStartStop)
            fx.dispatch(effStartProcess);
        EXPECT_EQ(fx->initialDelay, kLatency);
        const Channels x = tones(6000, 100);
        EXPECT_EQ(run(fx, x, 512), delayed(x, kLatency)) << "start/stop " << withStartStop;
    }
}
