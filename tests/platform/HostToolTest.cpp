// The command-line host run on the test delay module (kDelay samples, gain from parameter 0).
#include "tests/platform/TestEffectProbe.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

using namespace testfx;

namespace {

// A Wav left at its defaults has no channels, and frames() then answers 0 instead of dividing by
// zero. With 2000 samples in 2 channels it answers 1000.
struct Wav {
    int channels = 0;
    int rate = 0;
    std::vector<float> samples; // interleaved
    long long frames() const {
        return channels ? static_cast<long long>(samples.size()) / channels : 0;
    }
};

// Float WAV, so every sample passes the file bit-exactly.
void writeWav(const std::string& path, const Wav& wav) {
    SF_INFO info{};
    info.channels = wav.channels;
    info.samplerate = wav.rate;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    // This call counts in frames, not single samples: for 1000 stereo frames it takes 2000 floats
    // from the vector.
    sf_writef_float(file, wav.samples.data(), wav.frames());
    sf_close(file);
}

// A file that cannot be opened comes back as an empty Wav, not as a test failure here. The tests
// therefore check channels or frames before they index the samples.
Wav readWav(const std::string& path) {
    // libsndfile wants the format field zero when it opens a file for reading, hence the cleared
    // struct.
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    Wav wav;
    if (!file)
        return wav;
    wav.channels = info.channels;
    wav.rate = info.samplerate;
    // The vector must have its full size before the read, which fills frames times channels floats
    // through the raw pointer.
    wav.samples.resize(static_cast<std::size_t>(info.frames * info.channels));
    sf_readf_float(file, wav.samples.data(), info.frames);
    sf_close(file);
    return wav;
}

// A deterministic signal with no zero samples, so a misplaced frame always shows.
Wav makeSignal(int channels, int frames) {
    Wav wav{channels, 48000, {}};
    // Frames form the outer loop, which gives the interleaved order. Each channel has its own
    // frequency and offset, so swapped channels show too: frame 0 in stereo is 0.25, 0.26.
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            wav.samples.push_back(0.5f * std::sin(0.01f * static_cast<float>(i * (c + 1))) + 0.25f +
                                  0.01f * static_cast<float>(c));
    return wav;
}

// The status is the exit code, or -1 when there is none to report. Only standard output is kept.
struct HostRun {
    int status;
    std::string out;
};

// The shell splits the arguments string into words, so one string can carry several options and an
// empty one runs the tool with no arguments. Error output is dropped and does not appear in the
// text the tests search.
HostRun runHost(const std::string& arguments) {
    const std::string command = std::string(HOST_TOOL) + " " + arguments + " 2>/dev/null";
    HostRun run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[512];
    // Lines longer than 511 characters arrive in pieces and are joined again. Reading to the end
    // before pclose also keeps the tool from blocking on a full pipe or writing to a closed one.
    while (std::fgets(buffer, sizeof buffer, pipe))
        run.out += buffer;
    const int status = pclose(pipe);
    // pclose returns a wait status, not the exit code, so the code has to be extracted. An
    // abnormal end becomes -1, which matches none of the expected codes.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class HostToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes running at the same time from
        // overwriting each other's WAV files.
        dir = std::filesystem::temp_directory_path() /
              ("sorvane-host-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string path(const char* name) const { return (dir / name).string(); }
    std::filesystem::path dir;
};

TEST_F(HostToolTest, InfoShowsIdentityLatencyParametersAndPrograms) {
    const HostRun run = runHost(std::string("info ") + TEST_EFFECT_MODULE);
    ASSERT_EQ(run.status, 0) << run.out;
    // Each entry is searched for on its own, so only lines inside one entry must be adjacent.
    // Names are cut to the host buffer less its terminator: 31 characters for the effect, 63 for
    // the vendor, 7 for parameter texts, 23 for programs. The id is the bytes of SvT1 (53 76 54
    // 31), and the flags add up as 0x01 + 0x10 + 0x20 = 0x31.
    const std::string kExpectedLines[] = {
        "name: " + std::string(kEffectName).substr(0, 31) + "\n",
        "vendor: " + std::string(kVendor).substr(0, 63) + "\n",
        "unique id: 'SvT1' (0x53765431)\n",
        "vst version: 2400\n",
        "category: 1 (Effect)\n",
        "flags: 0x31 HasEditor CanReplacing ProgramChunks\n",
        "inputs: 2\noutputs: 2\n",
        "initial delay after resume: 37 samples at 44100 Hz\n",
        "parameters: 3\n  0 TextOfParameter = 1 [TextOfP TextOfP]\n",
        "  1 TextOfParameter = 0 [ TextOfP]\n", // its value and display throw: answered 0 and empty
        "programs: 3 (current 0)\n  0 Program number 0 with a\n  1 Program number 1 with a\n",
    };
    for (const std::string& line : kExpectedLines)
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "in:\n" << run.out;
}

TEST_F(HostToolTest, CompensatedProcessingGivesTheInputBack) {
    struct Case {
        int channels;
        int frames;
        int block;
        float gain;
    };
    // Blocks shorter than the delay, not dividing the file, longer than the file; mono into a
    // stereo effect; a gain of one half (exact in binary).
    const Case kCases[] = {{2, 1000, 64, 1.0f},
                           {2, 1000, 5, 1.0f},
                           {2, 100, 4096, 1.0f},
                           {1, 777, 100, 1.0f},
                           {2, 500, 128, 0.5f}};
    for (const Case& c : kCases) {
        SCOPED_TRACE("channels " + std::to_string(c.channels) + " block " +
                     std::to_string(c.block));
        const Wav input = makeSignal(c.channels, c.frames);
        writeWav(path("in.wav"), input);
        // std::to_string writes the gains as 1.000000 and 0.500000, and both read back as exactly
        // the same float, which the exact comparison below depends on.
        const HostRun run =
            runHost("process " + std::string(TEST_EFFECT_MODULE) + " " + path("in.wav") + " " +
                    path("out.wav") + " --compensate --block " + std::to_string(c.block) +
                    " --param 0=" + std::to_string(c.gain));
        ASSERT_EQ(run.status, 0) << run.out;
        const Wav output = readWav(path("out.wav"));
        ASSERT_EQ(output.channels, c.channels);
        // The length must match before the loop below indexes the output by input positions. It
        // also shows that compensation neither shortens nor lengthens the file.
        ASSERT_EQ(output.frames(), c.frames);
        EXPECT_EQ(output.rate, input.rate);
        long long mismatches = 0;
        // Mismatches are counted so that a broken run gives one number instead of a message per
        // sample. Exact equality is fair because a gain of 1 or 0.5 causes no rounding on these
        // values.
        for (std::size_t i = 0; i < input.samples.size(); ++i)
            mismatches += output.samples[i] != input.samples[i] * c.gain ? 1 : 0;
        EXPECT_EQ(mismatches, 0);
        EXPECT_NE(run.out.find("initial delay: 37 samples (compensated)"), std::string::npos);
        // At unity gain no sample may differ. At one half each nonzero sample does, so 500 stereo
        // frames should be reported as 1000 of 1000.
        const long long expectedDiffering = c.gain == 1.0f ? 0 : input.samples.size();
        EXPECT_NE(run.out.find("differing samples: " + std::to_string(expectedDiffering) + " of " +
                               std::to_string(input.samples.size())),
                  std::string::npos)
            << run.out;
    }
}

TEST_F(HostToolTest, UncompensatedOutputIsTheDelayedInput) {
    const Wav input = makeSignal(2, 300);
    writeWav(path("in.wav"), input);
    const HostRun run = runHost("process " + std::string(TEST_EFFECT_MODULE) + " " +
                                path("in.wav") + " " + path("out.wav") + " --block 50");
    ASSERT_EQ(run.status, 0) << run.out;
    const Wav output = readWav(path("out.wav"));
    // The output keeps the input's length, so the last kDelay input frames are pushed off the end
    // and do not appear.
    ASSERT_EQ(output.frames(), 300);
    for (long long i = 0; i < 300; ++i)
        for (int c = 0; c < 2; ++c) {
            // The first kDelay frames are silence, then input frame 0 follows. With a delay of 37,
            // frame 40 of channel 1 must equal input sample (40 - 37) * 2 + 1 = 7.
            const float expected =
                i < kDelay ? 0.0f : input.samples[static_cast<std::size_t>((i - kDelay) * 2 + c)];
            ASSERT_EQ(output.samples[static_cast<std::size_t>(i * 2 + c)], expected) << i;
        }
}

TEST_F(HostToolTest, FailuresEndWithTheirExitCodes) {
    writeWav(path("in.wav"), makeSignal(1, 10));
    // Code 1 stands for a bad command line, 2 for a module that cannot be loaded and 3 for an
    // input file that cannot be read. The WAV written above exists, so the case that passes it as
    // a module fails on its content, not on a missing path.
    const std::pair<std::string, int> kCases[] = {
        {"", 1},
        {"play " + std::string(TEST_EFFECT_MODULE), 1},
        {"info " + std::string(TEST_EFFECT_MODULE) + " --param 0", 1},
        {"info " + std::string(TEST_EFFECT_MODULE) + " --block 0", 1},
        {"info " + path("missing.so"), 2},
        {"info " + path("in.wav"), 2}, // a file that is no module
        {"process " + std::string(TEST_EFFECT_MODULE) + " " + path("missing.wav") + " " +
             path("out.wav"),
         3},
    };
    for (const auto& [arguments, status] : kCases)
        EXPECT_EQ(runHost(arguments).status, status) << arguments;
}

} // namespace
