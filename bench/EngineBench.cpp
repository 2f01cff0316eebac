// Throughput of the whole click remover on music: clean, with dense crackle, and scaled into the
// subnormal range.
// Counters: ns per channel-sample, and how many times faster than real time at 48 kHz, both
// from the processor time of the timed loop.
#include "engine/declick/Sorvane.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <random>
#include <vector>

namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 1024;
constexpr int kSeconds = 2;

using Signal = std::vector<std::vector<float>>;

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Sustained partials with a slow vibrato and a little noise, different on every channel.
Signal music(int channels) {
    const int n = kRate * kSeconds;
    Signal x(static_cast<std::size_t>(channels), std::vector<float>(static_cast<std::size_t>(n)));
    std::mt19937 rng(1);
    std::normal_distribution<float> noise(0.0f, 5e-4f);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / kRate;
            double s = 0.0;
            for (int k = 1; k <= 6; ++k)
                s += 0.12 / k *
                     std::sin(2.0 * 3.14159265358979 * (110.0 * (c + 2) * k) * t +
                              0.3 * std::sin(5.0 * t) + k);
            x[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)] =
                static_cast<float>(s) + noise(rng);
        }
    return x;
}

// 200 clicks per second and channel, 2 to 39 samples of random sign and magnitude 0.2..0.6.
void addCrackle(Signal& x) {
    std::mt19937 rng(2);
    std::uniform_int_distribution<int> length(2, 39), gap(40, 440 - 2 * 40);
    std::uniform_real_distribution<float> mag(0.2f, 0.6f);
    for (auto& ch : x)
        for (int at = gap(rng); at + 40 < static_cast<int>(ch.size()); at += 40 + gap(rng)) {
            const int len = length(rng);
            for (int j = 0; j < len; ++j)
                ch[static_cast<std::size_t>(at + j)] += (rng() & 1 ? mag(rng) : -mag(rng));
        }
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
