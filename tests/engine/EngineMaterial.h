#pragma once
// The engine benchmark's material, also pinned by the golden run test: music-like partials and
// dense crackle at 48 kHz, from our own generator rather than the std:: distributions, whose
// output differs between standard libraries.
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine_material {

constexpr int kRate = 48000;
constexpr int kFrames = 2 * kRate;

using Signal = std::vector<std::vector<float>>;

// xorshift64*, and floats from its top 24 bits: the same numbers on every platform.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next() {
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
        return m_state * 0x2545F4914F6CDD1DULL;
    }
    // [0, 1) in steps of 2^-24, exact in a float.
    float unit() { return static_cast<float>(next() >> 40) * (1.0f / 16777216.0f); }
    float uniform(float lo, float hi) { return lo + (hi - lo) * unit(); }
    int between(int lo, int hi) {
        return lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1));
    }

private:
    std::uint64_t m_state;
};

// Sustained partials with a slow vibrato, different on every channel, and a little noise.
inline Signal music(int channels, int frames = kFrames) {
    Signal x(static_cast<std::size_t>(channels),
             std::vector<float>(static_cast<std::size_t>(frames)));
    Rng rng(1);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / kRate;
            double s = 0.0;
            for (int k = 1; k <= 6; ++k)
                s += 0.12 / k *
                     std::sin(2.0 * 3.14159265358979 * (110.0 * (c + 2) * k) * t +
                              0.3 * std::sin(5.0 * t) + k);
            // Triangular noise of about 5e-4 rms.
            const float noise = (rng.unit() + rng.unit() - 1.0f) * 1.2e-3f;
            x[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)] =
                static_cast<float>(s) + noise;
        }
    return x;
}

// 200 clicks per second and channel, 2 to 39 samples of random sign and magnitude 0.2..0.6.
inline void addCrackle(Signal& x) {
    Rng rng(2);
    for (auto& ch : x)
        for (int at = rng.between(40, 360); at + 40 < static_cast<int>(ch.size());
             at += 40 + rng.between(40, 360)) {
            const int len = rng.between(2, 39);
            for (int j = 0; j < len; ++j) {
                const float m = rng.uniform(0.2f, 0.6f);
                ch[static_cast<std::size_t>(at + j)] += (rng.next() >> 63) != 0 ? m : -m;
            }
        }
}

} // namespace engine_material
