// Writes the bundled crackly example: a short stereo passage of sustained partials with a little
// noise, with short clicks of 2 to 39 samples and a few longer pops scattered over it.
// Usage: make-crackly-example OUT.wav [seconds [CLEAN.wav]]; CLEAN.wav gets the passage without
// the clicks, for measuring a repair.
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

constexpr int kSampleRate = 44100;
constexpr int kChannels = 2;
constexpr double kPi = 3.14159265358979323846;

// A slow chord progression: each chord's partials fade in and out so the spectrum keeps moving.
float music(int channel, int n) {
    static const double chords[3][3] = {
        {220.0, 277.18, 329.63}, {196.0, 246.94, 293.66}, {174.61, 220.0, 261.63}};
    const double t = static_cast<double>(n) / kSampleRate;
    const int chord = static_cast<int>(t / 2.0) % 3;
    const double phaseInChord = std::fmod(t, 2.0) / 2.0;
    const double envelope = std::sin(kPi * phaseInChord);
    double sum = 0.0;
    for (int k = 0; k < 3; ++k) {
        const double f = chords[chord][k];
        for (int h = 1; h <= 4; ++h)
            sum += std::sin(2.0 * kPi * f * h * t + channel * 0.3 * h) / (h * h);
    }
    return static_cast<float>(0.12 * envelope * sum);
}

bool writeWav(const char* path, const std::vector<float>& audio, int frames) {
    SF_INFO info{};
    info.samplerate = kSampleRate;
    info.channels = kChannels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path, SFM_WRITE, &info);
    if (!file) {
        std::fprintf(stderr, "cannot write %s: %s\n", path, sf_strerror(nullptr));
        return false;
    }
    sf_writef_float(file, audio.data(), frames);
    sf_close(file);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT.wav [seconds [CLEAN.wav]]\n", argv[0]);
        return 2;
    }
    const double seconds = argc > 2 ? std::atof(argv[2]) : 6.0;
    const int frames = static_cast<int>(seconds * kSampleRate);
    std::vector<float> audio(static_cast<std::size_t>(frames) * kChannels);

    std::mt19937 rng(20261227);
    std::normal_distribution<float> noise(0.0f, 0.002f);
    for (int n = 0; n < frames; ++n)
        for (int c = 0; c < kChannels; ++c)
            audio[static_cast<std::size_t>(n) * kChannels + c] = music(c, n) + noise(rng);

    if (argc > 3 && !writeWav(argv[3], audio, frames))
        return 1;

    // Crackle: about 40 clicks per second per channel; every clicked sample gets a sharp offset
    // with a random sign so the click is impulsive, not a smooth bump.
    std::uniform_int_distribution<int> where(0, frames - 64);
    std::uniform_int_distribution<int> length(2, 39);
    std::uniform_real_distribution<float> height(0.1f, 0.5f);
    std::bernoulli_distribution sign(0.5);
    const int clicks = static_cast<int>(40 * seconds);
    for (int c = 0; c < kChannels; ++c)
        for (int i = 0; i < clicks; ++i) {
            const int at = where(rng), len = length(rng);
            const float h = height(rng) * (sign(rng) ? 1.0f : -1.0f);
            for (int k = 0; k < len; ++k) {
                const float shape = (k % 2 == 0 ? 1.0f : -0.6f) * (1.0f - 0.5f * k / len);
                audio[static_cast<std::size_t>(at + k) * kChannels + c] += h * shape;
            }
        }

    return writeWav(argv[1], audio, frames) ? 0 : 1;
}
