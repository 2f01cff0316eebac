// sorvane-snr on files whose ratios are known: the difference is a fixed fraction of the clean
// signal, so the figures follow from that fraction alone.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Samples are interleaved by channel and stored as floats, so no rounding to integers disturbs the
// ratio. A failed ASSERT leaves this function alone; the calling test runs on.
void writeWav(const std::string& path, int channels, const std::vector<float>& samples) {
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = 44100;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    // The count is in frames, not values: 8000 values make 4000 stereo frames.
    sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size()) / channels);
    sf_close(file);
}

// A stereo passage, scaled by `gain`.
std::vector<float> passage(float gain, int frames = 4000) {
    std::vector<float> x;
    for (int i = 0; i < frames; ++i) {
        x.push_back(gain * 0.5f * std::sin(0.013f * static_cast<float>(i)));
        x.push_back(gain * 0.3f * std::cos(0.007f * static_cast<float>(i)));
    }
    return x;
}

struct ToolRun {
    // Stays -1 if the pipe cannot be opened or the command ends by a signal. Exit statuses lie in
    // 0 to 255, so -1 cannot be taken for one.
    int status = -1;
    std::string out;
};

// The shell splits `arguments` at blanks, so paths must not contain any. Standard error is
// dropped; `out` holds standard output alone.
ToolRun snr(const std::string& arguments) {
    const std::string command = std::string(SNR_TOOL) + " " + arguments + " 2>/dev/null";
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        run.out += buffer;
    // Reading to the end comes first; pclose then waits for the command and gives its wait status,
    // which still has to be unpacked.
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class SnrTool : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's files.
        dir = std::filesystem::temp_directory_path() /
              ("sorvane-snr-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string path(const char* name) const { return (dir / name).string(); }
    std::filesystem::path dir;
};

} // namespace

TEST_F(SnrTool, PrintsTheRatioOfEachFileAgainstTheCleanOne) {
    // Off by a tenth of the signal: 20 dB; by a hundredth: 40 dB; by half: 6 dB.
    writeWav(path("clean.wav"), 2, passage(1.0f));
    writeWav(path("tenth.wav"), 2, passage(1.1f));
    writeWav(path("hundredth.wav"), 2, passage(0.99f));
    writeWav(path("half.wav"), 2, passage(0.5f));
    const std::string clean = path("clean.wav") + " ";
    ToolRun run = snr(clean + path("tenth.wav") + " " + path("hundredth.wav"));
    EXPECT_EQ(run.status, 0);
    // A gain g leaves a difference of |g - 1| times the signal, so the figure is -20 log10 |g -
    // 1|: 1.1 gives 20, 0.99 gives 40, and 0.5 gives 6.02, printed as 6.0.
    EXPECT_EQ(run.out, "SNR: 20.0 dB before, 40.0 dB after\n");
    run = snr(clean + path("hundredth.wav") + " " + path("half.wav"));
    EXPECT_EQ(run.out, "SNR: 40.0 dB before, 6.0 dB after\n");
}

TEST_F(SnrTool, RefusesFilesThatDoNotLineUp) {
    writeWav(path("clean.wav"), 2, passage(1.0f));
    writeWav(path("shorter.wav"), 2, passage(1.0f, 3999));
    writeWav(path("mono.wav"), 1, passage(1.0f));
    const std::string clean = path("clean.wav") + " ";
    for (const char* other : {"shorter.wav", "mono.wav", "missing.wav"}) {
        // The second argument is the clean file itself, so a refusal can come from the last one
        // alone.
        const ToolRun run = snr(clean + path("clean.wav") + " " + path(other));
        EXPECT_EQ(run.status, 2) << other;
        EXPECT_EQ(run.out, "") << other;
    }
    EXPECT_EQ(snr(clean).status, 1) << "usage";
}
