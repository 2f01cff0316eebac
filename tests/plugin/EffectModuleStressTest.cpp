// The built module under hosts that call it from several threads at once: the dispatcher on
// their UI threads while the audio thread keeps processing. Labelled "stress" and run under
// ThreadSanitizer; the assertions check what a host can see.
#include "support/Blocks.h"
#include "support/SorvaneModule.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

using namespace testing_support;

namespace {
constexpr int kChannels = kModuleChannels;
} // namespace

TEST(EffectModule, ParametersAndChunksFromOtherThreadsWhileProcessing) {
    HostedEffect fx(sorvaneModule());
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
    stop.store(true);
    params.join();
    chunks.join();
    for (const auto& ch : y)
        for (float v : ch)
            ASSERT_TRUE(std::isfinite(v));
}

TEST(EffectModule, SwitchingAndReconfiguringFromOtherThreadsWhileProcessing) {
    // Hosts toggle effMainsChanged, change the rate or the arrangement from their UI thread while
    // the audio thread keeps calling processReplacing.
    HostedEffect fx(sorvaneModule());
    fx.start(48000.0f, 128);
    std::atomic<bool> stop{false};
    std::thread dispatcherThread([&] {
        VstSpeakerArrangement in{}, out{};
        for (int i = 0; !stop.load(); ++i) {
            switch (i % 5) {
            case 0:
                fx.dispatch(effMainsChanged, 0, 0);
                break;
            case 1:
                fx.dispatch(effMainsChanged, 0, 1);
                break;
            case 2:
                fx.dispatch(effSetSampleRate, 0, 0, nullptr, i % 2 ? 44100.0f : 48000.0f);
                break;
            case 3:
                out.numChannels = in.numChannels = 1 + i % 6;
                fx.dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&in), &out);
                break;
            default:
                fx.dispatch(effSetBlockSize, 0, 64 + 64 * (i % 3));
                fx.dispatch(effMainsChanged, 0, 1);
                break;
            }
        }
    });
    Channels x = randomSignal(kChannels, 512, 9, 0.25f), y = zeros(kChannels, 512);
    auto pi = pointersAt(x, 0), po = pointersAt(y, 0);
    for (int block = 0; block < 600; ++block)
        fx.process(pi.data(), po.data(), block % 7 == 0 ? 512 : 128);
    stop.store(true);
    dispatcherThread.join();
    for (const auto& ch : y)
        for (float v : ch)
            ASSERT_TRUE(std::isfinite(v));
}
