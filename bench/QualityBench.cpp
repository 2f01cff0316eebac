// How well the built module restores audio, not how fast: speech-like and music-like material at
// 44.1 and 48 kHz, with clicks and longer events at known positions, with crackle, and clean, run
// through the module's entry point at its defaults. Prints one row of figures per case.
// Usage: quality_bench [--module PATH] [--param INDEX=VALUE]... [--seconds S]
#include "support/VstModule.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

using Channels = std::vector<std::vector<float>>;

// A click laid into one channel, covering the samples from start up to but not including start +
// length. Positions count from the beginning of the clean material, and they fit the module's
// output too because runModule takes the latency off.
struct Event {
    int channel;
    int start;
    int length;
};

// Two-pole resonator, unit gain at its centre, for the formants.
struct Resonator {
    // y1 and y2 hold the last two outputs. set leaves them alone, so a filter retuned at a
    // syllable boundary keeps ringing from the previous syllable instead of restarting from rest.
    double a1 = 0, a2 = 0, g = 0, y1 = 0, y2 = 0;
    void set(double freq, double bandwidth, double rate) {
        // The pole radius stays below 1 for any positive bandwidth, which keeps the filter stable.
        // A bandwidth of 80 Hz at 48 kHz gives r of about 0.9948; a wider one gives a smaller r
        // and a faster decay.
        const double r = std::exp(-kPi * bandwidth / rate);
        a1 = 2.0 * r * std::cos(2.0 * kPi * freq / rate);
        a2 = -r * r;
        g = 1.0 - r;
    }
    double step(double x) {
        const double y = g * x + a1 * y1 + a2 * y2;
        // The older output has to be saved before y1 is overwritten, or both delays would hold the
        // same sample.
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Utterances of voiced and unvoiced syllables, with pauses of digital silence between them.
std::vector<float> speech(int rate, int samples, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::normal_distribution<double> gauss(0.0, 1.0);
    // Only syllables write into x, so the zeros set here are what later forms the lead-in and the
    // pauses.
    std::vector<float> x(static_cast<std::size_t>(samples), 0.0f);
    int at = static_cast<int>(0.3 * rate);
    while (at < samples) {
        const int utterance = static_cast<int>((0.6 + 1.2 * u(rng)) * rate);
        // Clipping the utterance to the buffer also bounds every syllable inside it, so the writes
        // at at + i need no check of their own.
        const int end = std::min(samples, at + utterance);
        // Phase and filters live for a whole utterance, so the pitch pulses run on from one voiced
        // syllable to the next without a jump.
        double phase = 0.0;
        Resonator f1, f2, f3;
        while (at < end) {
            const int syllable =
                std::min(end - at, static_cast<int>((0.12 + 0.18 * u(rng)) * rate));
            const bool voiced = u(rng) < 0.8;
            // The pitch starts between 100 and 220 Hz and moves in a straight line towards glide
            // times that value: 200 Hz with a glide of 0.7 ends near 140 Hz.
            const double pitch0 = 100.0 + 120.0 * u(rng), glide = 0.7 + 0.6 * u(rng);
            f1.set(300.0 + 500.0 * u(rng), 80.0, rate);
            f2.set(900.0 + 1300.0 * u(rng), 120.0, rate);
            f3.set(2400.0 + 600.0 * u(rng), 200.0, rate);
            const double level = 0.15 + 0.35 * u(rng);
            for (int i = 0; i < syllable; ++i) {
                const double t = static_cast<double>(i) / syllable;
                // Half a sine over the syllable: it starts at zero and ends close to it, so
                // neighbouring syllables with different formants and levels join without a step
                // that could pass for a click.
                const double env = std::sin(kPi * t);
                double src;
                if (voiced) {
                    // Phase counts cycles, not radians. Adding frequency / rate for each sample
                    // keeps it continuous while the pitch glides, and the next line wraps it into
                    // 0 to 1.
                    phase += pitch0 * (1.0 + (glide - 1.0) * t) / rate;
                    phase -= std::floor(phase);
                    // A glottal-like pulse: a smooth rise and a sharp closure.
                    src = phase < 0.6 ? std::sin(kPi * phase / 0.6) : 0.0;
                    // The pulse averages about 0.6 * 2 / pi = 0.38 over a cycle, so taking off
                    // 0.35 removes most of its constant offset. The scaled pulse runs from -1.4 to
                    // 2.6, plus a little breath noise.
                    src = (src - 0.35) * 4.0 + 0.02 * gauss(rng);
                } else {
                    src = gauss(rng);
                }
                double y = 0.5 * f1.step(src) + 0.3 * f2.step(src) + 0.2 * f3.step(src);
                if (!voiced)
                    y *= 0.5;
                // The noise term lies outside the envelope, so it is present from the first to the
                // last sample of a syllable, even where the envelope is zero.
                x[static_cast<std::size_t>(at + i)] =
                    static_cast<float>(level * env * y * 6.0 + 3e-4 * gauss(rng));
            }
            at += syllable;
        }
        at += static_cast<int>((0.2 + 0.6 * u(rng)) * rate); // the pause stays exactly zero
    }
    return x;
}

// Notes of a few voices with harmonics, vibrato and decays over a low noise floor; one stretch of
// digital silence between two "tracks" in the middle.
std::vector<float> music(int rate, int samples, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::normal_distribution<double> gauss(0.0, 1.0);
    // The voices overlap, so they are summed in double and converted to float once, after the gap
    // and the noise have been applied.
    std::vector<double> y(static_cast<std::size_t>(samples), 0.0);
    for (int voice = 0; voice < 3; ++voice) {
        int at = static_cast<int>(u(rng) * 0.2 * rate);
        while (at < samples) {
            const int len = static_cast<int>((0.3 + 0.9 * u(rng)) * rate);
            // Picks one of 30 semitone steps above 110 Hz: step 12 gives 220 Hz, and the highest,
            // step 29, gives about 587 Hz.
            const double f0 = 110.0 * std::pow(2.0, std::floor(u(rng) * 30.0) / 12.0);
            const double amp = 0.06 + 0.08 * u(rng), decay = 1.0 + 4.0 * u(rng);
            const double vib = 4.0 + 2.0 * u(rng);
            for (int i = 0; i < len && at + i < samples; ++i) {
                const double t = static_cast<double>(i) / rate;
                // A quick attack and a release, so that no note starts or stops with a step.
                const double left = static_cast<double>(len - i) / rate;
                // The smallest of the three ramps wins: 2.5 ms into a note the attack gives 0.5,
                // and 10 ms before its end the release gives 0.5. The exponential decay then
                // applies to the whole note.
                const double env = std::min({1.0, t / 0.005, left / 0.02}) * std::exp(-decay * t);
                double s = 0.0;
                // The bound keeps harmonics under the Nyquist frequency. Vibrato depth grows with
                // h so that the harmonics stay in tune with each other, and the added h gives each
                // one its own starting phase.
                for (int h = 1; h <= 8 && f0 * h < 0.45 * rate; ++h)
                    s += std::sin(2.0 * kPi * f0 * h * t +
                                  0.004 * std::sin(2.0 * kPi * vib * t) * h + h) /
                         h;
                y[static_cast<std::size_t>(at + i)] += amp * env * s;
            }
            at += len;
        }
    }
    std::vector<float> x(static_cast<std::size_t>(samples));
    // The silence lasts half a second and each fade 20 ms. At 48 kHz the fade is 960 samples, so
    // 480 samples before the gap the edge factor is 0.5; within the gap the distance is negative
    // and clamps to 0.
    const int gapFrom = samples / 2, gapTo = gapFrom + rate / 2, fade = rate / 50;
    for (int i = 0; i < samples; ++i) {
        // Faded out into the silence and in again after it.
        const double edge =
            std::clamp(std::max(gapFrom - i, i - gapTo) / static_cast<double>(fade), 0.0, 1.0);
        // The gap is written as an exact zero, without the noise floor. Outside it the noise is
        // scaled by the same edge, so it fades along with the notes.
        x[static_cast<std::size_t>(i)] =
            i >= gapFrom && i < gapTo
                ? 0.0f
                : static_cast<float>(edge * (y[static_cast<std::size_t>(i)] + 3e-4 * gauss(rng)));
    }
    return x;
}

// A click of the given length: impulsive with random signs, a sharp onset with a decaying tail,
// or a one-sided pulse.
std::vector<float> clickShape(int length, float height, std::mt19937& rng) {
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    std::vector<float> v(static_cast<std::size_t>(length));
    // Kind 0 has random signs with magnitudes of 0.6 to 1, kind 1 alternates between 1 and -0.7
    // under a decay, and kind 2 is half a sine. The half-sample offset in kind 2 keeps its end
    // samples off zero: at length 2 both are 0.707 of the height.
    const int kind = static_cast<int>(rng() % 3);
    const float sign = (rng() & 1) ? 1.0f : -1.0f;
    for (int i = 0; i < length; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(length);
        float s;
        if (kind == 0)
            s = ((rng() & 1) ? 1.0f : -1.0f) * (0.6f + 0.4f * u(rng));
        else if (kind == 1)
            s = (i % 2 == 0 ? 1.0f : -0.7f) * std::exp(-3.0f * t);
        else
            s = std::sin(static_cast<float>(kPi) * (static_cast<float>(i) + 0.5f) /
                         static_cast<float>(length));
        v[static_cast<std::size_t>(i)] = sign * height * s;
    }
    return v;
}

// Events at known, non-overlapping positions: one every `spacing` samples on average.
std::vector<Event> addEvents(Channels& x, int minLen, int maxLen, float minHeight, float maxHeight,
                             int spacing, std::uint32_t seed, std::vector<char>& taken) {
    std::mt19937 rng(seed);
    // Each step is spacing / 2 plus a jitter of 0 to spacing, which averages one spacing. With
    // spacing 4800 the steps run from 2400 to 7200 samples.
    std::uniform_int_distribution<int> len(minLen, maxLen), jitter(0, spacing);
    std::uniform_real_distribution<float> height(minHeight, maxHeight);
    std::vector<Event> events;
    const int channels = static_cast<int>(x.size());
    const int samples = static_cast<int>(x[0].size());
    // The first position is at least spacing, so spacing has to be 100 or more for the margin
    // below to stay inside the buffer. The 200 spare samples at the end cover the margin after the
    // longest event.
    for (int c = 0; c < channels; ++c)
        for (int at = spacing + jitter(rng); at + maxLen + 200 < samples;
             at += spacing / 2 + jitter(rng)) {
            const int n = len(rng);
            // taken is one flat table of channels times samples, with the channels one after
            // another. The caller sizes it, and snr reads its mask in the same layout.
            const std::size_t key = static_cast<std::size_t>(c) * static_cast<std::size_t>(samples);
            // Keep a margin between events so each is measured on its own.
            bool clear = true;
            for (int i = at - 100; i < at + n + 100 && clear; ++i)
                clear = !taken[key + static_cast<std::size_t>(i)];
            // A blocked event is dropped, not moved. As taken is shared between calls, events
            // added later give way to those added earlier, so the count can fall below one per
            // spacing.
            if (!clear)
                continue;
            const std::vector<float> shape = clickShape(n, height(rng), rng);
            for (int i = 0; i < n; ++i) {
                x[static_cast<std::size_t>(c)][static_cast<std::size_t>(at + i)] +=
                    shape[static_cast<std::size_t>(i)];
                // Only the event itself is marked; the margin is applied when a later candidate is
                // checked. This keeps the table usable as an exact mask of the event samples.
                taken[key + static_cast<std::size_t>(at + i)] = 1;
            }
            events.push_back({c, at, n});
        }
    return events;
}

// Dense crackle: short, small clicks everywhere.
void addCrackle(Channels& x, std::uint32_t seed) {
    std::mt19937 rng(seed);
    // The draw starts at 0 and averages about 1.9, so with the added 1 a typical click has about 3
    // samples; the cap below holds it to 12.
    std::geometric_distribution<int> len(0.35);
    std::uniform_int_distribution<int> gap(20, 300);
    std::uniform_real_distribution<float> height(0.02f, 0.2f);
    // Gaps are counted from start to start. The shortest, 20, exceeds the longest click, 12, so
    // clicks never overlap, and the 50 spare samples keep the last one inside the channel.
    for (auto& ch : x)
        for (int at = gap(rng); at + 50 < static_cast<int>(ch.size()); at += gap(rng)) {
            const int n = std::min(12, 1 + len(rng));
            const std::vector<float> shape = clickShape(n, height(rng), rng);
            for (int i = 0; i < n; ++i)
                ch[static_cast<std::size_t>(at + i)] += shape[static_cast<std::size_t>(i)];
        }
}

// Runs the module over the input at its defaults (and the given parameters) and answers the
// output with the latency taken off.
Channels runModule(const testing_support::VstModule& module, const Channels& in, int rate,
                   const std::vector<std::pair<int, float>>& params, int* latency) {
    testing_support::HostedEffect fx(module);
    constexpr int kBlock = 512;
    fx.start(static_cast<float>(rate), kBlock);
    // Parameters go in after start and before the first block, so the whole run is processed with
    // them.
    for (const auto& [index, value] : params)
        fx->setParameter(fx.get(), index, value);
    const int channels = fx->numInputs;
    const int delay = fx->initialDelay;
    *latency = delay;
    const int samples = static_cast<int>(in[0].size());
    // The input is extended by delay zeros, which push the last real samples out of the module.
    // Without them the end of the output would be missing.
    const int total = samples + delay;
    Channels x(static_cast<std::size_t>(channels),
               std::vector<float>(static_cast<std::size_t>(total)));
    // If the module has more inputs than the material has channels, the material repeats: with two
    // channels, input 4 gets channel 0 again.
    for (int c = 0; c < channels; ++c)
        std::copy(in[static_cast<std::size_t>(c) % in.size()].begin(),
                  in[static_cast<std::size_t>(c) % in.size()].end(),
                  x[static_cast<std::size_t>(c)].begin());
    Channels y = x;
    std::vector<float*> pi(static_cast<std::size_t>(channels)), po(pi.size());
    for (int at = 0; at < total; at += kBlock) {
        // The last block is usually shorter: a total of 1000 samples is sent as 512 and then 488.
        const int n = std::min(kBlock, total - at);
        for (int c = 0; c < channels; ++c) {
            pi[static_cast<std::size_t>(c)] = x[static_cast<std::size_t>(c)].data() + at;
            po[static_cast<std::size_t>(c)] = y[static_cast<std::size_t>(c)].data() + at;
        }
        fx.process(pi.data(), po.data(), n);
    }
    fx.dispatch(effMainsChanged, 0, 0);
    Channels out(in.size());
    // Output sample delay + i belongs to input sample i, so dropping the first delay samples lines
    // both up and restores the input's length.
    for (std::size_t c = 0; c < in.size(); ++c)
        out[c].assign(y[c].begin() + delay, y[c].begin() + delay + samples);
    return out;
}

// Sums the squared difference over from up to but not including to, clamped to the buffer, so
// callers may reach one sample beyond an event on either side.
double errorEnergy(const std::vector<float>& a, const std::vector<float>& b, int from, int to) {
    double e = 0.0;
    for (int i = std::max(0, from); i < std::min(to, static_cast<int>(a.size())); ++i) {
        const double d =
            static_cast<double>(a[static_cast<std::size_t>(i)]) - b[static_cast<std::size_t>(i)];
        e += d * d;
    }
    return e;
}

// SNR of x against clean over the samples that are not excluded (the long events, which are
// left alone on purpose, would otherwise dominate the error).
double snr(const Channels& clean, const Channels& x, const std::vector<char>* excluded = nullptr) {
    // Both energies are pooled over all channels, so a loud channel weighs more than a quiet one;
    // this is not an average of per-channel figures.
    double s = 0.0, e = 0.0;
    for (std::size_t c = 0; c < clean.size(); ++c)
        for (std::size_t i = 0; i < clean[c].size(); ++i) {
            if (excluded && (*excluded)[c * clean[c].size() + i])
                continue;
            const double v = clean[c][i], d = static_cast<double>(x[c][i]) - v;
            s += v * v;
            e += d * d;
        }
    // The floor on the error keeps an exact match finite: a signal energy of 1000 with no error
    // gives 330 dB.
    return 10.0 * std::log10(s / std::max(e, 1e-30));
}

struct Material {
    const char* name;
    std::vector<float> (*make)(int, int, std::uint32_t);
};

} // namespace

int main(int argc, char** argv) {
    std::string path = SORVANE_MODULE_PATH;
    std::vector<std::pair<int, float>> params;
    double seconds = 30.0;
    // Arguments are read in pairs of flag and value. An unknown flag is skipped together with its
    // value, and a last flag without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--module"))
            path = argv[i + 1];
        else if (!std::strcmp(argv[i], "--seconds"))
            seconds = std::atof(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--param"))
            params.emplace_back(std::atoi(argv[i + 1]),
                                static_cast<float>(std::atof(std::strchr(argv[i + 1], '=') + 1)));
    }
    const testing_support::VstModule module(path);

    std::printf("%-12s %8s %9s %9s %8s %9s %10s %8s\n", "case", "SNR+ dB", "fixed %", "missed %",
                "long %", "crackle+", "clean dB", "chg %");
    const Material materials[] = {{"speech", speech}, {"music", music}};
    int latency = 0;
    for (const Material& m : materials)
        for (int rate : {44100, 48000}) {
            // The seed below depends on the rate and the channel, so the two channels carry
            // different material while repeated runs get the same.
            const int samples = static_cast<int>(seconds * rate);
            Channels clean(2);
            for (int c = 0; c < 2; ++c)
                clean[static_cast<std::size_t>(c)] =
                    m.make(rate, samples, static_cast<std::uint32_t>(rate + 17 * c));

            // Clicks of 2 to 39 samples about ten a second, and an event of 45 to 80 samples
            // about every second, per channel.
            Channels clicked = clean;
            std::vector<char> taken(2 * static_cast<std::size_t>(samples), 0);
            std::vector<char> longExtent;
            const std::vector<Event> longs = addEvents(clicked, 45, 80, 0.1f, 0.4f, rate,
                                                       5u + static_cast<unsigned>(rate), taken);
            // The copy has to be taken between the two addEvents calls: it then marks the long
            // events alone, and the short clicks stay inside the SNR measurement.
            longExtent = taken;
            const std::vector<Event> shorts = addEvents(clicked, 2, 39, 0.05f, 0.5f, rate / 10,
                                                        7u + static_cast<unsigned>(rate), taken);
            const Channels out = runModule(module, clicked, rate, params, &latency);
            // Both ratios use the same mask, so the difference is what the module gained on the
            // short clicks, less any harm done to the music or speech around them.
            const double gain = snr(clean, out, &longExtent) - snr(clean, clicked, &longExtent);
            int fixed = 0, missed = 0;
            for (const Event& e : shorts) {
                const auto c = static_cast<std::size_t>(e.channel);
                const double before =
                    errorEnergy(clicked[c], clean[c], e.start - 1, e.start + e.length + 1);
                const double after =
                    errorEnergy(out[c], clean[c], e.start - 1, e.start + e.length + 1);
                // Fixed means the error energy fell to a tenth or less: from 0.01 to at most
                // 0.001, for example. The range takes in one sample on each side, so damage right
                // beside the click counts against the repair.
                const bool ok = 10.0 * std::log10(before / std::max(after, 1e-30)) >= 10.0;
                fixed += ok;
                bool same = true;
                for (int i = e.start; i < e.start + e.length; ++i)
                    same = same && out[c][static_cast<std::size_t>(i)] ==
                                       clicked[c][static_cast<std::size_t>(i)];
                // Untouched means every sample equals the input exactly. A click that was altered
                // but gained less than 10 dB is neither fixed nor missed, so the two percentages
                // need not add up to 100.
                missed += same;
                // Setting this environment variable, to any value, lists each click that was not
                // fixed.
                if (!ok && std::getenv("QUALITY_MISSES"))
                    std::printf("miss ch%d at %d len %d %s: in %.1f dB err %.1f dB\n", e.channel,
                                e.start, e.length, same ? "untouched" : "touched",
                                10.0 * std::log10(before),
                                10.0 * std::log10(std::max(after, 1e-30)));
            }
            // For the long events untouched is the wanted outcome, so here a higher percentage is
            // better.
            int untouched = 0;
            for (const Event& e : longs) {
                const auto c = static_cast<std::size_t>(e.channel);
                bool same = true;
                for (int i = e.start; i < e.start + e.length; ++i)
                    same = same && out[c][static_cast<std::size_t>(i)] ==
                                       clicked[c][static_cast<std::size_t>(i)];
                untouched += same;
            }

            Channels crackly = clean;
            addCrackle(crackly, 11u + static_cast<unsigned>(rate));
            // No mask is needed here because this copy starts from the clean material and holds no
            // long events.
            const double crackleGain =
                snr(clean, runModule(module, crackly, rate, params, &latency)) -
                snr(clean, crackly);

            const Channels cleanOut = runModule(module, clean, rate, params, &latency);
            // The sign is turned round to give error relative to signal: -60 dB means the error
            // lies 60 dB below the material, and lower is better.
            const double damage = -snr(clean, cleanOut);
            long changed = 0;
            for (std::size_t c = 0; c < 2; ++c)
                for (int i = 0; i < samples; ++i)
                    changed += cleanOut[c][static_cast<std::size_t>(i)] !=
                               clean[c][static_cast<std::size_t>(i)];

            char name[32];
            // The rate is cut to whole kilohertz, so 44100 is shown as 44.
            std::snprintf(name, sizeof name, "%s %d", m.name, rate / 1000);
            std::printf(
                "%-12s %8.2f %9.1f %9.1f %8.1f %9.2f %10.2f %8.3f   (%zu clicks, %zu long)\n", name,
                gain, 100.0 * fixed / static_cast<double>(shorts.size()),
                100.0 * missed / static_cast<double>(shorts.size()),
                100.0 * untouched / static_cast<double>(longs.size()), crackleGain, damage,
                100.0 * static_cast<double>(changed) / (2.0 * samples), shorts.size(),
                longs.size());
        }

    // A clean logarithmic sine sweep must come out as the input, delayed, bit for bit.
    const int rate = 48000, samples = 10 * rate;
    Channels sweep(2, std::vector<float>(static_cast<std::size_t>(samples)));
    for (int i = 0; i < samples; ++i) {
        const double t = static_cast<double>(i) / rate, T = 10.0, f0 = 20.0, f1 = 20000.0;
        const double k = std::log(f1 / f0);
        // This is the integral of a frequency that rises exponentially from f0 to f1 over T
        // seconds. Halfway, at 5 s, it passes 20 * sqrt(1000), about 632 Hz. Sine and cosine of
        // the same phase give the two channels different samples.
        const double phase = 2.0 * kPi * f0 * T / k * (std::exp(t / T * k) - 1.0);
        // Faded in and out over 50 ms: a step at either end would be a click.
        const double fade = std::min({1.0, t / 0.05, (T - t) / 0.05});
        sweep[0][static_cast<std::size_t>(i)] = static_cast<float>(0.5 * fade * std::sin(phase));
        sweep[1][static_cast<std::size_t>(i)] = static_cast<float>(0.5 * fade * std::cos(phase));
    }
    const Channels swept = runModule(module, sweep, rate, params, &latency);
    // The comparison is on the bytes of each float, stricter than ==: a zero that changed its sign
    // counts as a difference.
    long differ = 0;
    for (std::size_t c = 0; c < 2; ++c)
        for (int i = 0; i < samples; ++i)
            differ += std::memcmp(&swept[c][static_cast<std::size_t>(i)],
                                  &sweep[c][static_cast<std::size_t>(i)], sizeof(float)) != 0;
    std::printf("sine sweep at 48 kHz, delayed by %d: %s (%ld samples differ)\n", latency,
                differ == 0 ? "bit-exact" : "CHANGED", differ);
    std::printf("SNR+: SNR gain on clicks (outside the long events); fixed: short clicks whose "
                "error fell by 10 dB or more;\n"
                "missed: short clicks left wholly untouched;\n"
                "long: 45-80-sample events left untouched; crackle+: SNR gain on crackle;\n"
                "clean: error on clean input relative to it; chg: clean samples changed.\n");
    // The status is 0 whatever the figures are, even for a changed sweep; the verdict is only in
    // the printed text.
    return 0;
}
