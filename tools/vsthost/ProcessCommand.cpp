/*
 * Runs an audio file through one effect block by block, writes the result to a second file and
 * counts the samples that differ from the input. The effect is configured before it is resumed,
 * and its initial delay is read after that. Each pass of the loop splits interleaved frames into
 * one buffer per channel, processes them, then interleaves and writes the output. A queue holds
 * input samples across blocks, so a written frame is compared with the input frame at the same
 * position even when the delay is compensated. The result is 3 for a file that cannot be opened or
 * written, 2 when there is no channel to write and 0 on success.
 */
#include "Commands.h"
#include "HostedEffect.h"

#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <deque>
#include <memory>

namespace {

// Lets unique_ptr close the file on each return path and when an exception passes through; it is
// not called for a null handle.
struct SndFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndFile = std::unique_ptr<SNDFILE, SndFileCloser>;

// A speaker arrangement for n channels, with room for at least the declared eight speakers.
std::vector<std::byte> makeArrangement(int channels) {
    const std::size_t speakers = static_cast<std::size_t>(std::max(channels, 8));
    // The vector zero-fills its bytes, so speaker fields that are not assigned below stay zero.
    std::vector<std::byte> bytes(offsetof(VstSpeakerArrangement, speakers) +
                                 speakers * sizeof(VstSpeakerProperties));
    auto* arrangement = reinterpret_cast<VstSpeakerArrangement*>(bytes.data());
    arrangement->type = channels == 1   ? kSpeakerArrMono
                        : channels == 2 ? kSpeakerArrStereo
                                        : kSpeakerArrUserDefined;
    arrangement->numChannels = channels;
    // One channel gives M, two give L and R, and six give L, R and four undefined speakers.
    for (int c = 0; c < channels; ++c)
        arrangement->speakers[c].type = channels == 1 ? kSpeakerM
                                        : c == 0      ? kSpeakerL
                                        : c == 1      ? kSpeakerR
                                                      : kSpeakerUndefined;
    return bytes;
}

// Draws a one-line bar on stderr and redraws it only when the whole percentage changes. A total of
// zero or less hides it, which also keeps update() from dividing by zero. The percentage starts at
// -1 so that 0% is drawn too.
class ProgressBar {
public:
    ProgressBar(sf_count_t total, bool shown) : m_nTotal(total), m_bShown(shown && total > 0) {}
    void update(sf_count_t done) {
        if (!m_bShown)
            return;
        const int percent = static_cast<int>(100 * done / m_nTotal);
        if (percent == m_nPercent)
            return;
        m_nPercent = percent;
        constexpr int kWidth = 40;
        const int filled = percent * kWidth / 100;
        // The carriage return overwrites the previous bar. At 37% filled is 37 * 40 / 100 = 14,
        // giving 14 marks and 26 blanks.
        std::fprintf(stderr, "\r[%.*s%*s] %3d%%", filled,
                     "########################################", kWidth - filled, "", percent);
        // 100% is reached only when done reaches the total, and a repeated percentage returns
        // early, so the line is ended once.
        if (done >= m_nTotal)
            std::fprintf(stderr, "\n");
        std::fflush(stderr);
    }

private:
    sf_count_t m_nTotal;
    bool m_bShown;
    int m_nPercent = -1;
};

} // namespace

int runProcess(const HostOptions& options) {
    SF_INFO inInfo{};
    SndFile in(sf_open(options.input.c_str(), SFM_READ, &inInfo));
    if (!in) {
        std::fprintf(stderr, "cannot read %s: %s\n", options.input.c_str(), sf_strerror(nullptr));
        return 3;
    }
    HostedEffect host(options.module);
    const AEffect& e = host.effect();
    const int fileChannels = inInfo.channels;
    const int numInputs = std::max(e.numInputs, 0);
    const int numOutputs = std::max(e.numOutputs, 0);
    // File channels beyond the effect's outputs are dropped: a stereo file through an effect with
    // one output gives a mono file.
    const int outChannels = std::min(fileChannels, numOutputs);
    if (outChannels < 1) {
        std::fprintf(stderr, "the effect has no outputs\n");
        return 2;
    }
    if (fileChannels > numInputs || fileChannels > numOutputs)
        std::fprintf(stderr, "note: %d channels in the file, the effect has %d in and %d out\n",
                     fileChannels, numInputs, numOutputs);

    // Tell the effect the file's shape; it may decline and keep its own.
    const int arrangedInputs = std::min(fileChannels, numInputs);
    if (arrangedInputs >= 1) {
        // The input arrangement travels in the value argument and the output one in the pointer
        // argument. Both buffers must outlive the dispatch call.
        auto input = makeArrangement(arrangedInputs);
        auto output = makeArrangement(outChannels);
        host.dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(input.data()),
                      output.data());
    }
    host.setSampleRate(static_cast<float>(inInfo.samplerate));
    host.setBlockSize(options.blockSize);
    for (const auto& [index, value] : options.parameters) {
        host.setParameter(index, value);
        std::printf("parameter %d (%s) = %.6g [%s %s]\n", index,
                    host.text(effGetParamName, index).c_str(), static_cast<double>(value),
                    host.text(effGetParamDisplay, index).c_str(),
                    host.text(effGetParamLabel, index).c_str());
    }
    host.resume();
    // Read after resume(), when the effect may have updated it; a negative delay counts as none.
    const sf_count_t delay = std::max(e.initialDelay, 0);

    SF_INFO outInfo{};
    outInfo.samplerate = inInfo.samplerate;
    outInfo.channels = outChannels;
    outInfo.format = inInfo.format;
    // The input's format may be one that libsndfile cannot write with this channel count; float
    // WAV then replaces it, while the output path stays as given.
    if (!sf_format_check(&outInfo))
        outInfo.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SndFile out(sf_open(options.output.c_str(), SFM_WRITE, &outInfo));
    if (!out) {
        std::fprintf(stderr, "cannot write %s: %s\n", options.output.c_str(), sf_strerror(nullptr));
        return 3;
    }

    const auto block = static_cast<std::size_t>(options.blockSize);
    // The effect expects a buffer for each channel it declares, even those the file cannot feed.
    // The inner vectors must not be resized later, since inputPtrs and outputPtrs keep their
    // addresses.
    std::vector<std::vector<float>> inputs(static_cast<std::size_t>(numInputs),
                                           std::vector<float>(block));
    std::vector<std::vector<float>> outputs(static_cast<std::size_t>(numOutputs),
                                            std::vector<float>(block));
    std::vector<float*> inputPtrs, outputPtrs;
    for (auto& channel : inputs)
        inputPtrs.push_back(channel.data());
    for (auto& channel : outputs)
        outputPtrs.push_back(channel.data());
    std::vector<float> readFrames(block * static_cast<std::size_t>(fileChannels));
    std::vector<float> writeFrames(block * static_cast<std::size_t>(outChannels));
    // Input samples still waiting for the output frame they are compared with.
    std::deque<float> pending;

    const sf_count_t total = inInfo.frames;
    // With a delay of 100, blocks of 512 and 1000 frames, the first pass skips 100 and writes 412,
    // the second writes 488, and a third pass of 100 silent frames brings out the last 100.
    sf_count_t toSkip = options.compensate ? delay : 0;
    sf_count_t written = 0;
    sf_count_t differing = 0;
    ProgressBar progress(total, options.progress ||
                                    (isatty(STDERR_FILENO) && total > 30 * inInfo.samplerate));
    while (written < total) {
        const sf_count_t read = sf_readf_float(in.get(), readFrames.data(), options.blockSize);
        // After the file, silence flushes the effect's tail; only as much as is still owed.
        const sf_count_t frames =
            read > 0 ? read : std::min<sf_count_t>(options.blockSize, toSkip + (total - written));
        // Without compensation no tail is owed, so the end of the input ends the loop even if the
        // header announced more frames.
        if (read <= 0 && !options.compensate)
            break;
        // Channels the file lacks and frames after its end are set to zero, replacing what the
        // previous block left there.
        for (std::size_t c = 0; c < inputs.size(); ++c)
            for (sf_count_t i = 0; i < frames; ++i)
                inputs[c][static_cast<std::size_t>(i)] =
                    static_cast<int>(c) < fileChannels && i < read
                        ? readFrames[static_cast<std::size_t>(i * fileChannels) + c]
                        : 0.0f;
        // Queued in the order in which the output loop takes them out, frame by frame and only for
        // the channels that are written.
        for (sf_count_t i = 0; i < std::max<sf_count_t>(read, 0); ++i)
            for (int c = 0; c < outChannels; ++c)
                pending.push_back(readFrames[static_cast<std::size_t>(i * fileChannels + c)]);
        // An effect that leaves an output untouched then gives silence instead of the previous
        // block.
        for (auto& channel : outputs)
            std::fill(channel.begin(), channel.end(), 0.0f);

        host.processReplacing(inputPtrs.data(), outputPtrs.data(), static_cast<VstInt32>(frames));

        sf_count_t ready = 0;
        for (sf_count_t i = 0; i < frames && written + ready < total; ++i) {
            // The skip can span several blocks; ready then stays 0 and nothing is written for that
            // pass.
            if (toSkip > 0) {
                --toSkip;
                continue;
            }
            for (int c = 0; c < outChannels; ++c) {
                const float sample =
                    outputs[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)];
                writeFrames[static_cast<std::size_t>(ready * outChannels + c)] = sample;
                // The comparison is exact, so the smallest rounding difference counts.
                differing += sample != pending.front() ? 1 : 0;
                pending.pop_front();
            }
            ++ready;
        }
        if (sf_writef_float(out.get(), writeFrames.data(), ready) != ready) {
            std::fprintf(stderr, "cannot write %s: %s\n", options.output.c_str(),
                         sf_strerror(out.get()));
            return 3;
        }
        written += ready;
        progress.update(written);
    }
    std::printf("frames: %lld\n", static_cast<long long>(written));
    std::printf("initial delay: %lld samples%s\n", static_cast<long long>(delay),
                options.compensate ? " (compensated)" : "");
    // Counts single samples, not frames: 1000 stereo frames are reported as "of 2000".
    std::printf("differing samples: %lld of %lld\n", static_cast<long long>(differing),
                static_cast<long long>(written * outChannels));
    return 0;
}
