#pragma once
// Test signals for the click remover: a musical background, impulsive clicks laid over it, and
// helpers to run the engine and measure what it did to each click.
#include "engine/declick/Sorvane.h"
#include "support/Blocks.h"

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace engine_signals {

using testing_support::Channels;

// Sustained partials (a few hundred Hz to a few kHz at 48 kHz) and a little white noise; peak
// about 0.35, noise at about -66 dBFS rms.
inline Channels music(int channels, int samples, std::uint32_t seed) {
    static const double freqs[] = {196.0, 293.7, 440.0, 659.3, 987.8, 1480.0, 2217.0};
    static const double amps[] = {0.10, 0.07, 0.06, 0.04, 0.03, 0.02, 0.01};
    std::mt19937 rng(seed);
    std::normal_distribution<float> noise(0.0f, 5e-4f);
    Channels x = testing_support::zeros(channels, samples);
    for (int c = 0; c < channels; ++c)
        for (int n = 0; n < samples; ++n) {
            double s = 0.0;
            for (int k = 0; k < 7; ++k)
                s += amps[k] *
                     std::sin(2.0 * 3.14159265358979 * freqs[k] * n / 48000.0 + 0.7 * k + c);
            x[static_cast<std::size_t>(c)][static_cast<std::size_t>(n)] =
                static_cast<float>(s) + noise(rng);
        }
    return x;
}

struct Click {
    int channel;
    int start;
    int length;
};

// A click: samples of magnitude 0.3..0.5 and random sign added to the signal, never three of
// one sign in a row, so that no two differences in a row inside it are small. The random signs
// spread its energy over the spectrum, as in real crackle.
inline std::vector<float> clickShape(int length, std::mt19937& rng) {
    std::uniform_real_distribution<float> mag(0.3f, 0.5f);
    std::vector<float> v(static_cast<std::size_t>(length));
    float sign = 1.0f;
    int run = 0;
    for (int i = 0; i < length; ++i) {
        const float next = (rng() & 1) ? 1.0f : -1.0f;
        run = next == sign ? run + 1 : 1;
        if (run == 3) {
            sign = -next;
            run = 1;
        } else {
            sign = next;
        }
        v[static_cast<std::size_t>(i)] = sign * mag(rng);
    }
    return v;
}

// Adds clicks of the given lengths, one every `spacing` samples from `first` on, cycling over
// the channels, at a random offset in each slot. Answers where they went.
inline std::vector<Click> addClicks(Channels& x, const std::vector<int>& lengths, int first,
                                    int spacing, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<Click> clicks;
    const int channels = static_cast<int>(x.size());
    int slot = first;
    for (std::size_t i = 0; i < lengths.size(); ++i, slot += spacing) {
        const int len = lengths[i];
        std::uniform_int_distribution<int> jitter(0, spacing / 4);
        const Click k{static_cast<int>(i) % channels, slot + jitter(rng), len};
        const std::vector<float> shape = clickShape(len, rng);
        for (int j = 0; j < len; ++j)
            x[static_cast<std::size_t>(k.channel)][static_cast<std::size_t>(k.start + j)] +=
                shape[static_cast<std::size_t>(j)];
        clicks.push_back(k);
    }
    return clicks;
}

// Runs one engine over the whole signal in calls of `block` samples (out of place).
inline Channels run(Sorvane& engine, const Channels& in, int block = 1024) {
    Channels x = in;
    Channels y =
        testing_support::zeros(static_cast<int>(in.size()), static_cast<int>(in[0].size()));
    const int total = static_cast<int>(in[0].size());
    for (int at = 0; at < total; at += block) {
        const int n = std::min(block, total - at);
        std::vector<float*> pi = testing_support::pointersAt(x, at);
        std::vector<float*> po = testing_support::pointersAt(y, at);
        engine.process(pi.data(), po.data(), n);
    }
    return y;
}

// Energy of a - b over [from, from + n) of one channel.
inline double energy(const std::vector<float>& a, const std::vector<float>* b, int from, int n) {
    double e = 0.0;
    for (int i = from; i < from + n; ++i) {
        const double d =
            a[static_cast<std::size_t>(i)] - (b ? (*b)[static_cast<std::size_t>(i)] : 0.0f);
        e += d * d;
    }
    return e;
}

} // namespace engine_signals
