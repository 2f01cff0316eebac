// The effect object in process, where a host cannot look: when it rebuilds its algorithm, how a
// program recall holds parameters back from the audio thread, and its creation-time checks.
#include "platform/MessageBox.h"
#include "plugin/framework/OpcodesBasis.h"
#include "plugin/product/WKSorvaneOpcodes.h"
#include "plugin/product/WKSorvanePlugIn.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

VstIntPtr quietHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

std::vector<std::pair<std::string, std::string>> g_boxes;

void recordBox(const char* caption, const char* text) {
    g_boxes.emplace_back(caption, text);
}

class BoxRecorder {
public:
    BoxRecorder() : m_previous(platform::setMessageBoxBackend(recordBox)) { g_boxes.clear(); }
    ~BoxRecorder() { platform::setMessageBoxBackend(m_previous); }

private:
    platform::MessageBoxBackend m_previous;
};

// Counts algorithm builds and can run a block in the middle of a program recall, as an audio
// thread may.
class ProbedPlugIn : public WKSorvanePlugIn {
public:
    ProbedPlugIn() : WKSorvanePlugIn(quietHost) {}

    void createAlgorithm(VstInt32 numInputs, VstInt32 rate, VstInt32 numOutputs) override {
        ++builds;
        lastRate = rate;
        WKSorvanePlugIn::createAlgorithm(numInputs, rate, numOutputs);
    }
    void setParameter(VstInt32 index, float value) override {
        WKSorvanePlugIn::setParameter(index, value);
        if (blockDuringRecall && getOpcodes()->isRecallBusy() && index == 0)
            runBlock();
    }
    void runBlock() {
        std::vector<float> in(64, 0.0f), out(64 * kMaxChannels, 0.0f);
        float* ins[kMaxChannels];
        float* outs[kMaxChannels];
        for (int c = 0; c < kMaxChannels; ++c) {
            ins[c] = in.data();
            outs[c] = out.data() + 64 * c;
        }
        processReplacing(ins, outs, 64);
    }

    // The hand-over asks this just before it raises `ready`: what the store holds then is what
    // the first block after a rebuild hands over.
    bool hasAlgorithm() const override {
        const bool has = WKSorvanePlugIn::hasAlgorithm();
        if (has) {
            const COpcodesBasis& store = *getOpcodes();
            markedWhenReady = store.isChanged(kThreshold) && store.isChanged(kSensitivity) &&
                              store.isChanged(kListen);
        }
        return has;
    }

    using WKSorvanePlugIn::checkPluginLibVersion;
    using WKSorvanePlugIn::checkStandardLibVersion;

    int builds = 0;
    VstInt32 lastRate = 0;
    bool blockDuringRecall = false;
    mutable std::optional<bool> markedWhenReady;
};

} // namespace

TEST(PluginLifecycle, RebuildsOnlyWhenTheConfigurationChanged) {
    ProbedPlugIn fx;
    ASSERT_TRUE(fx.initialize());
    struct Step {
        const char* what;
        void (*act)(ProbedPlugIn&);
        int builds; // total afterwards
    };
    const Step steps[] = {
        {"first switch-on", [](ProbedPlugIn& e) { e.resume(); }, 1},
        {"off and on, nothing changed", [](ProbedPlugIn& e) { e.suspend(), e.resume(); }, 1},
        {"a new rate rebuilds at once", [](ProbedPlugIn& e) { e.setSampleRate(48000.0f); }, 2},
        {"and once more at the next switch-on", [](ProbedPlugIn& e) { e.resume(); }, 3},
        {"the same rate again", [](ProbedPlugIn& e) { e.setSampleRate(48000.0f); }, 3},
        {"a block size waits for the switch-on", [](ProbedPlugIn& e) { e.setBlockSize(512); }, 3},
        {"which rebuilds", [](ProbedPlugIn& e) { e.resume(); }, 4},
        {"a block longer than announced does not",
         [](ProbedPlugIn& e) {
             std::vector<float> buf(4096 * kMaxChannels, 0.0f);
             float* io[kMaxChannels];
             for (int c = 0; c < kMaxChannels; ++c)
                 io[c] = buf.data() + 4096 * c;
             e.processReplacing(io, io, 4096);
         },
         4},
        {"an arrangement rebuilds at the switch-on",
         [](ProbedPlugIn& e) {
             VstSpeakerArrangement in{}, out{};
             in.numChannels = out.numChannels = 2;
             e.setSpeakerArrangement(&in, &out);
             e.resume();
         },
         5},
    };
    for (const Step& s : steps) {
        s.act(fx);
        EXPECT_EQ(fx.builds, s.builds) << s.what;
    }
    EXPECT_EQ(fx.getChannels(), 2);
    EXPECT_EQ(fx.lastRate, 48000);
    fx.setSampleRate(44100.7f);
    EXPECT_EQ(fx.lastRate, 44100) << "the rate as a whole number";
}

TEST(PluginLifecycle, ARecallHoldsParametersBackFromTheAudioThread) {
    ProbedPlugIn fx;
    ASSERT_TRUE(fx.initialize());
    fx.resume();
    fx.runBlock(); // takes every change flag
    COpcodesBasis& store = *fx.getOpcodes();
    ASSERT_FALSE(store.isChanged(kThreshold));

    // A block that runs while program 1 is being recalled must leave its values alone, so the
    // engine never gets half of one program and half of another.
    fx.blockDuringRecall = true;
    fx.setProgram(1);
    fx.blockDuringRecall = false;
    EXPECT_TRUE(store.isChanged(kThreshold)) << "taken in the middle of the recall";
    fx.runBlock();
    EXPECT_FALSE(store.isChanged(kThreshold));
    EXPECT_FALSE(store.isChanged(kListen));
}

// A rebuild marks every parameter changed before the algorithm is declared ready, so that no
// block, on whatever thread, runs the new engine at its built-in settings.
TEST(PluginLifecycle, EveryParameterIsMarkedBeforeARebuiltAlgorithmIsReady) {
    ProbedPlugIn fx;
    ASSERT_TRUE(fx.initialize());
    fx.resume();
    struct Step {
        const char* what;
        void (*act)(ProbedPlugIn&);
    };
    const Step steps[] = {
        {"a new rate", [](ProbedPlugIn& e) { e.setSampleRate(48000.0f); }},
        {"a new block size at the switch-on",
         [](ProbedPlugIn& e) { e.setBlockSize(256), e.resume(); }},
        {"an arrangement at the switch-on",
         [](ProbedPlugIn& e) {
             VstSpeakerArrangement in{}, out{};
             in.numChannels = out.numChannels = 2;
             e.setSpeakerArrangement(&in, &out);
             e.resume();
         }},
    };
    for (const Step& s : steps) {
        fx.runBlock(); // takes every change flag
        ASSERT_FALSE(fx.getOpcodes()->isChanged(kListen)) << s.what;
        const int builds = fx.builds;
        fx.markedWhenReady.reset();
        s.act(fx);
        ASSERT_EQ(fx.builds, builds + 1) << s.what;
        ASSERT_TRUE(fx.markedWhenReady.has_value()) << s.what << ": ready was never raised";
        EXPECT_TRUE(*fx.markedWhenReady) << s.what;
    }
}

TEST(PluginLifecycle, VersionChecksShowTheirBoxOnlyOnAMismatch) {
    BoxRecorder boxes;
    {
        WKSorvanePlugIn fx(quietHost);
        EXPECT_TRUE(fx.initialize());
    }
    EXPECT_TRUE(g_boxes.empty()) << "no box when the versions match";

    ProbedPlugIn fx;
    g_boxes.clear();
    fx.checkStandardLibVersion({1990, 1, 1, 0});
    fx.checkPluginLibVersion({2003, 4, 31, 0});
    fx.checkStandardLibVersion({2007, 10, 15, 0});
    fx.checkPluginLibVersion({2003, 4, 30, 0});
    const std::vector<std::pair<std::string, std::string>> expected{
        {"StandardLib", "Please check version: 1990. 1. 1. 0"},
        {"PluginLib", "Please use version: 2003. 4. 31. 0"},
    };
    EXPECT_EQ(g_boxes, expected);
}
