// Throughput of the whole click remover on music: clean, with dense crackle, and scaled into the
// subnormal range.
// Counters: ns per channel-sample, and how many times faster than real time at 48 kHz, both
// from the processor time of the timed loop.
#include "engine/declick/Sorvane.h"
#include "tests/engine/EngineMaterial.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <vector>

namespace {

using namespace engine_material;

constexpr int kBlock = 1024;
constexpr int kSeconds = kFrames / kRate;

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The inputs: music, crackly music, and music scaled into the subnormal range, which must cost
// no more than music does.
enum Input { kMusic = 0, kCrackly = 1, kSubnormal = 2 };

void engineThroughput(benchmark::State& state) {
    const int channels = static_cast<int>(state.range(0));
    const int input = static_cast<int>(state.range(1));
    Signal in = music(channels);
    if (input == kCrackly)
        addCrackle(in);
    if (input == kSubnormal)
        for (auto& ch : in)
            for (float& v : ch)
                v *= 1e-39f;
    Signal out = in;
    Sorvane engine(channels, static_cast<float>(kRate));
    engine.setDefaults();
    engine.setThreshold(0.20f);
    engine.setSensitivity(0.28f);
    std::vector<float*> pi(static_cast<std::size_t>(channels)), po(pi.size());
    const int frames = kRate * kSeconds;
    // Timed here as well, so that the counters are plain figures rather than rates.
    double cpuSeconds = 0.0;
    for (auto _ : state) {
        const double t0 = threadCpuSeconds();
        for (int at = 0; at < frames; at += kBlock) {
            for (int c = 0; c < channels; ++c) {
                pi[static_cast<std::size_t>(c)] = in[static_cast<std::size_t>(c)].data() + at;
                po[static_cast<std::size_t>(c)] = out[static_cast<std::size_t>(c)].data() + at;
            }
            engine.process(pi.data(), po.data(), std::min(kBlock, frames - at));
        }
        benchmark::DoNotOptimize(out[0].data());
        benchmark::ClobberMemory();
        cpuSeconds += threadCpuSeconds() - t0;
    }
    const double iters = static_cast<double>(state.iterations());
    if (cpuSeconds > 0.0) {
        state.counters["ns_per_channel_sample"] = cpuSeconds * 1e9 / (iters * frames * channels);
        state.counters["x_realtime"] = iters * kSeconds / cpuSeconds;
    }
}

} // namespace

BENCHMARK(engineThroughput)
    ->ArgNames({"channels", "input"})
    ->ArgsProduct({{1, 2, 6}, {kMusic, kCrackly, kSubnormal}})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
