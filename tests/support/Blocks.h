#pragma once
// Test helpers: channel-major signals and host-style block splits.
#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace testing_support {

using Channels = std::vector<std::vector<float>>;

inline Channels randomSignal(int channels, int samples, std::uint32_t seed, float scale = 1.0f) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> dist(-scale, scale);
    Channels x(static_cast<std::size_t>(channels),
               std::vector<float>(static_cast<std::size_t>(samples)));
    for (auto& ch : x)
        for (auto& v : ch)
            v = dist(rng);
    return x;
}

// Random call lengths from 0 to maxLength that add up to total, zeros included: hosts do send them.
inline std::vector<int> randomSplit(int total, int maxLength, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> len(0, maxLength);
    std::vector<int> parts;
    for (int done = 0; done < total;) {
        const int n = std::min(len(rng), total - done);
        parts.push_back(n);
        done += n;
    }
    return parts;
}

// Pointers to every channel at sample offset `at`.
inline std::vector<float*> pointersAt(Channels& x, int at) {
    std::vector<float*> p;
    for (auto& ch : x)
        p.push_back(ch.data() + at);
    return p;
}

inline Channels zeros(int channels, int samples) {
    return Channels(static_cast<std::size_t>(channels),
                    std::vector<float>(static_cast<std::size_t>(samples)));
}

// x delayed by d samples, silence first.
inline Channels delayed(const Channels& x, int d) {
    Channels y = x;
    for (auto& ch : y) {
        std::rotate(ch.rbegin(),
                    ch.rbegin() + std::min<std::size_t>(static_cast<std::size_t>(d), ch.size()),
                    ch.rend());
        std::fill_n(ch.begin(), std::min<std::size_t>(static_cast<std::size_t>(d), ch.size()),
                    0.0f);
    }
    return y;
}

} // namespace testing_support
