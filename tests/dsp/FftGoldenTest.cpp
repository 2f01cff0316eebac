// The engine's transform size pinned by a hash of its output bytes: the four- and eight-lane
// paths, picked by the processor, must give the same bits, and so must any later speed work.
#include "dsp/Fft.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kN = 1024;

struct Fnv1a {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    void add(const std::vector<float>& v) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(v.data());
        for (std::size_t i = 0; i < v.size() * sizeof(float); ++i) {
            h ^= bytes[i];
            h *= 0x100000001b3ULL;
        }
    }
};

// Regenerated only on purpose, when the transform's output is meant to change.
constexpr std::uint64_t kGolden = 0x253d6c494610675aULL;

TEST(FftGolden, EngineSizeOutputBytesAreUnchanged) {
    standardLib::CFft<float> fft(kN);
    std::vector<float> x(kN), re(kN), im(kN / 2 + 1), y(kN);
    Fnv1a hash;
    std::uint32_t s = 1;
    // Frames from full scale down to the smallest normal floats, some of them zero-padded as the
    // short-time transform pads them, and each spectrum back through the inverse.
    for (int frame = 0; frame < 200; ++frame) {
        const float scale = frame % 3 == 0 ? 1e-30f : frame % 3 == 1 ? 1.0f : 3e-4f;
        for (int i = 0; i < kN; ++i) {
            s ^= s << 13;
            s ^= s >> 17;
            s ^= s << 5;
            const bool padded = frame % 2 == 0 && (i < kN / 4 || i >= 3 * kN / 4);
            x[static_cast<std::size_t>(i)] =
                padded ? 0.0f : (static_cast<float>(s >> 8) * (1.0f / 8388608.0f) - 1.0f) * scale;
        }
        fft.forward(x.data(), re.data(), im.data());
        re.resize(kN / 2 + 1);
        hash.add(re);
        hash.add(im);
        re.resize(kN);
        fft.inverse(re.data(), im.data(), y.data());
        hash.add(y);
    }
    if (std::getenv("SORVANE_PRINT_GOLDEN") != nullptr)
        std::printf("constexpr std::uint64_t kGolden = 0x%016llxULL;\n",
                    static_cast<unsigned long long>(hash.h));
    EXPECT_EQ(hash.h, kGolden)
        << "The transform's output is no longer byte-identical to the golden run. If the change "
           "is intended (and only then), run this test with SORVANE_PRINT_GOLDEN=1 and paste the "
           "printed constant into tests/dsp/FftGoldenTest.cpp.";
}

} // namespace
