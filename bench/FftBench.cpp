// Our 1024-point real transform pair against FFTW's in the same run, and one short-time hop.
// Build with -DCMAKE_BUILD_TYPE=Release. By default every benchmark runs 10 times, interleaved
// at random so that a busy spell of the machine hits both sides alike, and the summary takes
// the fastest repetition of each; flags given on the command line override these defaults.
#include "dsp/Fft.h"
#include "dsp/Stft.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kN = 1024;

std::vector<float> randomFloats(int n, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    std::vector<float> v(static_cast<std::size_t>(n));
    for (float& x : v)
        x = dist(rng);
    return v;
}

void BM_OurFftPair(benchmark::State& state) {
    standardLib::CFft<float> fft(kN);
    const std::vector<float> in = randomFloats(kN, 1);
    std::vector<float> re(kN / 2 + 1), im(kN / 2 + 1), out(kN);
    for (auto _ : state) {
        fft.forward(in.data(), re.data(), im.data());
        fft.inverse(re.data(), im.data(), out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_OurFftPair);

// Two channels' forward and inverse through the paired calls, side by side where the processor
// allows: compare with twice BM_OurFftPair.
void BM_OurFftTwoChannels(benchmark::State& state) {
    standardLib::CFft<float> fft(kN);
    const std::vector<float> in0 = randomFloats(kN, 1), in1 = randomFloats(kN, 3);
    std::vector<float> re0(kN / 2 + 1), im0(kN / 2 + 1), re1(kN / 2 + 1), im1(kN / 2 + 1);
    std::vector<float> out0(kN), out1(kN);
    for (auto _ : state) {
        fft.forwardPair(in0.data(), in1.data(), re0.data(), im0.data(), re1.data(), im1.data());
        fft.inversePair(re0.data(), im0.data(), re1.data(), im1.data(), out0.data(), out1.data());
        benchmark::DoNotOptimize(out0.data());
        benchmark::DoNotOptimize(out1.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_OurFftTwoChannels);

void BM_FftwPair(benchmark::State& state) {
    float* in = fftwf_alloc_real(kN);
    float* out = fftwf_alloc_real(kN);
    fftwf_complex* spectrum = fftwf_alloc_complex(kN / 2 + 1);
    // Planning with FFTW_MEASURE overwrites the arrays, so the input is written afterwards.
    fftwf_plan forward = fftwf_plan_dft_r2c_1d(kN, in, spectrum, FFTW_MEASURE);
    fftwf_plan inverse = fftwf_plan_dft_c2r_1d(kN, spectrum, out, FFTW_MEASURE);
    const std::vector<float> x = randomFloats(kN, 1);
    std::copy(x.begin(), x.end(), in);
    for (auto _ : state) {
        fftwf_execute(forward);
        fftwf_execute(
            inverse); // unscaled, and it overwrites the spectrum: the next forward rewrites it
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    fftwf_destroy_plan(inverse);
    fftwf_destroy_plan(forward);
    fftwf_free(spectrum);
    fftwf_free(out);
    fftwf_free(in);
}
BENCHMARK(BM_FftwPair);

// One hop of the engine's configuration: 1 channel, N 1024, Hann, default pads.
void BM_StftHop(benchmark::State& state) {
    standardLib::CStft stft(1, 1, kN, standardLib::CStft::kHann);
    std::vector<float> frame = randomFloats(stft.getHop(), 2), re(kN), im(kN);
    float* frames[] = {frame.data()};
    float* pre[] = {re.data()};
    float* pim[] = {im.data()};
    for (auto _ : state) {
        stft.analyze(frames, pre, pim);
        stft.synthesize(frames, pre, pim);
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_StftHop);

// Shows the usual table and keeps the fastest time of each benchmark for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const std::string name = run.run_name.function_name;
            const double ns = run.GetAdjustedRealTime() *
                              benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                              benchmark::GetTimeUnitMultiplier(run.time_unit);
            auto it = m_best.find(name);
            if (it == m_best.end() || ns < it->second)
                m_best[name] = ns;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    double best(const std::string& name) const {
        const auto it = m_best.find(name);
        return it == m_best.end() ? 0.0 : it->second;
    }

private:
    std::map<std::string, double> m_best;
};

} // namespace

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=10";
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, {repetitions, interleave});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double ours = reporter.best("BM_OurFftPair"), fftw = reporter.best("BM_FftwPair");
    const double hop = reporter.best("BM_StftHop"), two = reporter.best("BM_OurFftTwoChannels");
    std::printf("\n1024-point forward + inverse: ours %.0f ns, FFTW %.0f ns", ours, fftw);
    if (ours > 0.0 && fftw > 0.0)
        std::printf(", ours / FFTW = %.2f (goal <= 1.5)", ours / fftw);
    std::printf("\ntwo channels through the paired calls: %.0f ns per channel", two / 2.0);
    std::printf("\nshort-time hop (1 channel, analyse + synthesise): %.0f ns\n", hop);
    return 0;
}
