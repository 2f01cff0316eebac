// sorvane-snr CLEAN.wav NOISY.wav PROCESSED.wav: the signal-to-noise ratio of the noisy and of
// the processed file against the clean one, each over all channels and samples:
//   SNR: 11.7 dB before, 19.9 dB after
// The three files must have the same rate, channels and length, and line up sample for sample.
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Audio {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples; // interleaved
};

struct SndFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

bool load(const char* path, Audio& audio) {
    SF_INFO info{};
    std::unique_ptr<SNDFILE, SndFileCloser> file(sf_open(path, SFM_READ, &info));
    if (!file) {
        std::fprintf(stderr, "sorvane-snr: cannot read %s: %s\n", path, sf_strerror(nullptr));
        return false;
    }
    audio.rate = info.samplerate;
    audio.channels = info.channels;
    audio.samples.resize(static_cast<std::size_t>(info.frames * info.channels));
    if (sf_readf_float(file.get(), audio.samples.data(), info.frames) != info.frames) {
        std::fprintf(stderr, "sorvane-snr: %s ends early\n", path);
        return false;
    }
    return true;
}

// 10 log10 of the clean energy over the energy of the difference; infinite when they are equal.
double snr(const Audio& clean, const Audio& other) {
    double signal = 0.0, noise = 0.0;
    for (std::size_t i = 0; i < clean.samples.size(); ++i) {
        const double s = clean.samples[i];
        const double d = static_cast<double>(other.samples[i]) - s;
        signal += s * s;
        noise += d * d;
    }
    return 10.0 * std::log10(signal / noise);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: sorvane-snr CLEAN.wav NOISY.wav PROCESSED.wav\n");
        return 1;
    }
    Audio files[3];
    for (int i = 0; i < 3; ++i)
        if (!load(argv[i + 1], files[i]))
            return 2;
    if (files[0].samples.empty()) {
        std::fprintf(stderr, "sorvane-snr: %s holds no samples\n", argv[1]);
        return 2;
    }
    for (int i = 1; i < 3; ++i)
        if (files[i].rate != files[0].rate || files[i].channels != files[0].channels ||
            files[i].samples.size() != files[0].samples.size()) {
            std::fprintf(stderr, "sorvane-snr: %s does not match %s in rate, channels or length\n",
                         argv[i + 1], argv[1]);
            return 2;
        }
    std::printf("SNR: %.1f dB before, %.1f dB after\n", snr(files[0], files[1]),
                snr(files[0], files[2]));
    return 0;
}
