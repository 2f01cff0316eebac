/*
 * Renders a sound file through an effect into a new file and counts the samples that came out
 * changed. The effect is offered the file's channel layout, then gets its rate, block size and
 * parameters, and is resumed before the block loop reads, processes and writes. Input samples wait
 * in a queue until their output frame arrives, which keeps the comparison aligned when leading
 * output is dropped to make up for the effect's delay. The result is 0 on success, 2 when there is
 * no channel to write and 3 when a sound file fails; a HostError from loading passes to the
 * caller.
 */
#include "Commands.h"
#include "HostedEffect.h"
#include "SoundFile.h"

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <deque>
#include <memory>

namespace {

// A speaker arrangement for n channels, with room for at least the declared eight speakers.
std::vector<std::byte> makeArrangement(int channels) {
    // An effect may read the whole declared struct, so 2 channels still get room for 8 speakers,
    // while 12 channels get 12. The vector starts zeroed, so fields not set below are 0.
    const std::size_t speakers = static_cast<std::size_t>(std::max(channels, 8));
    std::vector<std::byte> bytes(offsetof(VstSpeakerArrangement, speakers) +
                                 speakers * sizeof(VstSpeakerProperties));
    auto* arrangement = reinterpret_cast<VstSpeakerArrangement*>(bytes.data());
    arrangement->type = channels == 1   ? kSpeakerArrMono
                        : channels == 2 ? kSpeakerArrStereo
                                        : kSpeakerArrUserDefined;
    arrangement->numChannels = channels;
    // One channel is the middle speaker. Six channels become left, right and four undefined ones.
    for (int c = 0; c < channels; ++c)
        arrangement->speakers[c].type = channels == 1 ? kSpeakerM
                                        : c == 0      ? kSpeakerL
                                        : c == 1      ? kSpeakerR
                                                      : kSpeakerUndefined;
    return bytes;
}

// Draws on stderr, apart from the results on stdout. A total of 0 hides the bar, which also keeps
// update from dividing by zero.
class ProgressBar {
public:
    ProgressBar(long long total, bool shown) : m_nTotal(total), m_bShown(shown && total > 0) {}
    void update(long long done) {
        if (!m_bShown)
            return;
        // With 3000 of 8000 frames done this is 37 percent, which fills 37 * 40 / 100 = 14 places
        // and leaves 26 blank.
        const int percent = static_cast<int>(100 * done / m_nTotal);
        if (percent == m_nPercent)
            return;
        m_nPercent = percent;
        constexpr int kWidth = 40;
        const int filled = percent * kWidth / 100;
        std::fprintf(stderr, "\r[%.*s%*s] %3d%%", filled,
                     "########################################", kWidth - filled, "", percent);
        if (done >= m_nTotal)
            std::fprintf(stderr, "\n");
        std::fflush(stderr);
    }

private:
    long long m_nTotal;
    bool m_bShown;
    // Matches no real percentage, so the first update draws even at 0.
    int m_nPercent = -1;
};

} // namespace

int runProcess(const HostOptions& options) {
    std::string error;
    const auto in = vsthost::SoundReader::open(options.input, error);
    if (!in) {
        std::fprintf(stderr, "cannot read %s: %s\n", options.input.c_str(), error.c_str());
        return 3;
    }
    HostedEffect host(options.module);
    const AEffect& e = host.effect();
    const int fileChannels = in->channels();
    const int numInputs = std::max(e.numInputs, 0);
    const int numOutputs = std::max(e.numOutputs, 0);
    // A mono file through a stereo effect writes the first output only; a six-channel file through
    // it writes two channels.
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
    // An effect without inputs is not asked. The input arrangement travels in the value argument
    // as an integer, the output arrangement in ptr.
    if (arrangedInputs >= 1) {
        auto input = makeArrangement(arrangedInputs);
        auto output = makeArrangement(outChannels);
        host.dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(input.data()),
                      output.data());
    }
    // Rate and block size are set while the effect is still off, so it can prepare for them when
    // it is resumed.
    host.setSampleRate(static_cast<float>(in->rate()));
    host.setBlockSize(options.blockSize);
    for (const auto& [index, value] : options.parameters) {
        host.setParameter(index, value);
        // The display text is asked for after the value is set, so it shows what the effect made
        // of it.
        std::printf("parameter %d (%s) = %.6g [%s %s]\n", index,
                    host.text(effGetParamName, index).c_str(), static_cast<double>(value),
                    host.text(effGetParamDisplay, index).c_str(),
                    host.text(effGetParamLabel, index).c_str());
    }
    host.resume();
    // Read only now, because an effect may change its delay when it is configured or switched on;
    // e refers to the live structure.
    const long long delay = std::max(e.initialDelay, 0);

    // Opened late, so an effect that fails to load or has no outputs leaves an existing output
    // file untouched.
    const auto out =
        vsthost::SoundWriter::open(options.output, outChannels, in->rate(), *in, error);
    if (!out) {
        std::fprintf(stderr, "cannot write %s: %s\n", options.output.c_str(), error.c_str());
        return 3;
    }

    const auto block = static_cast<std::size_t>(options.blockSize);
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

    const long long total = in->frames();
    long long toSkip = options.compensate ? delay : 0;
    long long written = 0;
    long long differing = 0;
    ProgressBar progress(total,
                         options.progress || (isatty(STDERR_FILENO) && total > 30LL * in->rate()));
    // With 1000 frames, a delay of 100, blocks of 512 and compensation on, the first block drops
    // 100 frames and writes 412, and the second reads and writes 488. That makes 900, so a last
    // block of 100 silent frames brings out the rest.
    while (written < total) {
        const long long read = in->read(readFrames.data(), options.blockSize);
        // After the file, silence flushes the effect's tail; only as much as is still owed.
        const long long frames =
            read > 0 ? read : std::min<long long>(options.blockSize, toSkip + (total - written));
        // Without compensation there is no tail to fetch, so the end of the input ends the loop.
        if (read <= 0 && !options.compensate)
            break;
        // Splits the interleaved frames into one buffer per input: in a stereo file, channel 1 of
        // frame 3 is at 3 * 2 + 1 = 7. Inputs beyond the file's channels, and frames past its end,
        // get silence.
        for (std::size_t c = 0; c < inputs.size(); ++c)
            for (long long i = 0; i < frames; ++i)
                inputs[c][static_cast<std::size_t>(i)] =
                    static_cast<int>(c) < fileChannels && i < read
                        ? readFrames[static_cast<std::size_t>(i * fileChannels) + c]
                        : 0.0f;
        // Only the channels that will be written are queued, in the order the output loop takes
        // them, so the front is the sample to compare.
        for (long long i = 0; i < std::max<long long>(read, 0); ++i)
            for (int c = 0; c < outChannels; ++c)
                pending.push_back(readFrames[static_cast<std::size_t>(i * fileChannels + c)]);
        // An output the effect leaves untouched would otherwise repeat the previous block.
        for (auto& channel : outputs)
            std::fill(channel.begin(), channel.end(), 0.0f);

        host.processReplacing(inputPtrs.data(), outputPtrs.data(), static_cast<VstInt32>(frames));

        long long ready = 0;
        // The second condition keeps the output from growing longer than the input.
        for (long long i = 0; i < frames && written + ready < total; ++i) {
            if (toSkip > 0) {
                --toSkip;
                continue;
            }
            for (int c = 0; c < outChannels; ++c) {
                const float sample =
                    outputs[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)];
                writeFrames[static_cast<std::size_t>(ready * outChannels + c)] = sample;
                // The comparison is exact, so even a tiny rounding difference counts as a change.
                differing += sample != pending.front() ? 1 : 0;
                pending.pop_front();
            }
            ++ready;
        }
        // ready is 0 when the whole block fell within the delay; the write is then for no frames.
        if (!out->write(writeFrames.data(), ready)) {
            std::fprintf(stderr, "cannot write %s: %s\n", options.output.c_str(),
                         out->error().c_str());
            return 3;
        }
        written += ready;
        progress.update(written);
    }
    std::printf("frames: %lld\n", static_cast<long long>(written));
    std::printf("initial delay: %lld samples%s\n", static_cast<long long>(delay),
                options.compensate ? " (compensated)" : "");
    std::printf("differing samples: %lld of %lld\n", static_cast<long long>(differing),
                static_cast<long long>(written * outChannels));
    return 0;
}
