// The audio thread allocates nothing: every processReplacing through the module's entry point
// runs with this thread's heap calls counted, host blocks longer than announced included. The
// counter sits in the executable's allocation functions, so the module's own calls reach it.
#include "support/Blocks.h"
#include "support/CountingAllocator.h"
#include "support/SorvaneModule.h"

#include <gtest/gtest.h>

#include <vector>

using namespace testing_support;

namespace {
constexpr int kChannels = kModuleChannels;
} // namespace

TEST(EffectModuleAllocation, TheCountSeesTheModulesOwnCalls) {
    // Otherwise a count of zero below could mean that the module's calls bypass the counter.
    const VstModule& module = sorvaneModule(); // loaded first: the loader's calls are not its own
    HeapCalls calls;
    {
        const HeapCallCount counting;
        const HostedEffect fx(module);
        fx.start(44100.0f, 512);
        calls = counting.calls();
    }
    EXPECT_GT(calls.news, 0) << calls;
    if (countsMalloc()) {
        EXPECT_GT(calls.mallocs, 0) << calls << " (the description is read with malloc)";
    }
}

TEST(EffectModuleAllocation, ProcessingAllocatesNothing) {
    struct Case {
        const char* what;
        int arrangement; // channels asked for with effSetSpeakerArrangement; 0: none asked
        VstInt32 announced;
        std::vector<int> blocks; // the host's block lengths, over and over
        bool inPlace;
    };
    const Case cases[] = {
        {"announced blocks", 0, 512, {512}, false},
        {"shorter and empty blocks", 0, 512, {100, 0, 511, 1, 300}, false},
        {"blocks longer than announced", 0, 256, {1000, 4096, 257, 2048}, false},
        {"two channels in place, the spare ones null", 2, 512, {512, 1500, 64}, true},
    };
    constexpr int kTotal = 24000;
    Channels x = randomSignal(kChannels, kTotal, 21, 0.25f);
    for (auto& channel : x)
        for (int i = 3000; i < kTotal; i += 997)
            channel[static_cast<std::size_t>(i)] = 0.9f; // clicks, for the repairs to run
    for (const Case& c : cases) {
        HostedEffect fx(sorvaneModule());
        fx.dispatch(effOpen);
        if (c.arrangement) {
            VstSpeakerArrangement in{}, out{};
            in.numChannels = out.numChannels = c.arrangement;
            fx.dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&in), &out);
        }
        fx.start(44100.0f, c.announced);
        Channels in = x, out = zeros(kChannels, kTotal);
        HeapCalls calls;
        for (int pos = 0, k = 0; pos < kTotal; ++k) {
            const int n =
                std::min(c.blocks[static_cast<std::size_t>(k) % c.blocks.size()], kTotal - pos);
            std::vector<float*> pi = pointersAt(in, pos);
            std::vector<float*> po = c.inPlace ? pi : pointersAt(out, pos);
            for (int ch = c.arrangement; c.arrangement && ch < kChannels; ++ch)
                pi[static_cast<std::size_t>(ch)] = po[static_cast<std::size_t>(ch)] = nullptr;
            // The host moves a control before each block: the block hands it to the engine.
            fx->setParameter(fx.get(), k % 3, static_cast<float>(k % 11) / 10.0f);
            {
                const HeapCallCount counting;
                fx.process(pi.data(), po.data(), n);
                calls += counting.calls();
            }
            pos += n;
        }
        EXPECT_EQ(calls.total(), 0) << c.what << ": " << calls;
    }
}
