// The engine's output on the benchmark's material, pinned by a hash of its bytes: work on the
// engine's speed must leave every output bit as it was.
#include "engine/declick/Sorvane.h"
#include "tests/engine/EngineMaterial.h"
#include "tests/engine/SimdLevels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using namespace engine_material;

constexpr int kChannels = 6;
constexpr int kBlock = 1024;
constexpr std::size_t kLatency = 1154;

// 64-bit FNV-1a over the output's bytes, channel after channel.
std::uint64_t fnv1a(const Signal& x) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (const auto& ch : x) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(ch.data());
        for (std::size_t i = 0; i < ch.size() * sizeof(float); ++i) {
            h ^= bytes[i];
            h *= 0x100000001b3ULL;
        }
    }
    return h;
}

// The engine as the benchmark runs it, in host blocks of 1024.
Signal run(Signal in) {
    Sorvane engine(kChannels, static_cast<float>(kRate));
    engine.setDefaults();
    engine.setThreshold(0.20f);
    engine.setSensitivity(0.28f);
    Signal out = in;
    std::vector<float*> pi(kChannels), po(kChannels);
    for (int at = 0; at < kFrames; at += kBlock) {
        for (int c = 0; c < kChannels; ++c) {
            pi[static_cast<std::size_t>(c)] = in[static_cast<std::size_t>(c)].data() + at;
            po[static_cast<std::size_t>(c)] = out[static_cast<std::size_t>(c)].data() + at;
        }
        engine.process(pi.data(), po.data(), std::min(kBlock, kFrames - at));
    }
    return out;
}

// Output samples that are not the input delayed by the engine's latency: the repairs.
int repairedSamples(const Signal& in, const Signal& out) {
    int n = 0;
    for (std::size_t c = 0; c < in.size(); ++c)
        for (std::size_t i = kLatency; i < out[c].size(); ++i)
            n += std::memcmp(&out[c][i], &in[c][i - kLatency], sizeof(float)) != 0;
    return n;
}

struct Golden {
    const char* name;
    bool crackle;
    std::uint64_t hash;
};

// Regenerated only on purpose, when the engine's output is meant to change.
constexpr Golden kGolden[] = {
    {"clean", false, 0xdedf5242556ab78eULL},
    {"crackle", true, 0x18a61f8769def864ULL},
};

TEST(GoldenRun, OutputBytesAreUnchanged) {
    const bool print = std::getenv("SORVANE_PRINT_GOLDEN") != nullptr;
    const Signal clean = music(kChannels);
    for (const Golden& g : kGolden) {
        SCOPED_TRACE(g.name);
        Signal in = clean;
        if (g.crackle)
            addCrackle(in);
        // Every path of vector instructions the processor has gives the same bytes.
        atEverySimdLevel([&] {
            const Signal out = run(in);
            // A run that repaired nothing would pin little more than the delay.
            if (g.crackle) {
                EXPECT_GT(repairedSamples(in, out), kFrames / 10);
            }
            const std::uint64_t h = fnv1a(out);
            if (print)
                std::printf("    {\"%s\", %s, 0x%016llxULL},\n", g.name,
                            g.crackle ? "true" : "false", static_cast<unsigned long long>(h));
            EXPECT_EQ(h, g.hash)
                << "The engine's output for the " << g.name
                << " run is no longer byte-identical to the golden run. If the change of output "
                   "is intended (and only then), run this test with SORVANE_PRINT_GOLDEN=1 and "
                   "paste the printed lines into kGolden in tests/engine/GoldenRunTest.cpp.";
        });
    }
}

} // namespace
