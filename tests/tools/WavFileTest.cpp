// The host's own WAVE reader and writer, which the Windows build uses instead of libsndfile,
// against libsndfile itself: the same samples come out of every file either of them reads, and
// libsndfile reads what ours writes.
#include "SoundFile.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

class WavFileTest : public ::testing::Test {
protected:
    // Runs before each test, and TearDown deletes the directory after it, so no test finds files
    // left by another.
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("sorvane-wav-test-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

private:
    fs::path dir_;
};

// Full scale at both ends, just inside them, zero and a sweep between.
std::vector<float> signal(int channels, int frames) {
    std::vector<float> x;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) {
            // k counts interleaved values, not frames: the five edge values fill frames 0 to 4 in
            // mono but all sit in frame 0 with six channels. In the sweep, c shifts the phase, so
            // that exchanged channels would show.
            const int k = i * channels + c;
            const float edges[] = {-1.0f, 0.99996f, 0.0f, -0.5f, 1.0f / 32768.0f};
            x.push_back(k < 5 ? edges[k] : 0.9f * std::sin(0.01f * static_cast<float>(k) + c));
        }
    return x;
}

void writeWithSndfile(const std::string& path, int format, int channels,
                      const std::vector<float>& samples) {
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = 48000;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    // libsndfile converts the floats to the encoding in `format` here, so integer files hold
    // rounded values.
    sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size()) / channels);
    sf_close(file);
}

struct SndfileRead {
    SF_INFO info{};
    std::vector<float> samples;
};

SndfileRead readWithSndfile(const std::string& path) {
    SndfileRead r;
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &r.info);
    // EXPECT, not ASSERT, because ASSERT needs a function that returns void. On failure the caller
    // gets no samples and a test comparing them fails there.
    EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
    if (!file)
        return r;
    // sf_open has filled in `info` by now; the buffer needs frames times channels values, for
    // example 999 * 6 = 5994.
    r.samples.resize(static_cast<std::size_t>(r.info.frames * r.info.channels));
    sf_readf_float(file, r.samples.data(), r.info.frames);
    sf_close(file);
    return r;
}

// Everything through our reader, in pieces that do not divide the file.
std::vector<float> readWithOurs(vsthost::SoundReader& reader) {
    // read() counts in frames, so the buffer has room for 7 frames of all channels. A read that
    // returns n frames adds n * channels values, and one that returns 0 ends the loop.
    std::vector<float> all, piece(7 * static_cast<std::size_t>(reader.channels()));
    while (const long long n = reader.read(piece.data(), 7))
        all.insert(all.end(), piece.begin(), piece.begin() + n * reader.channels());
    return all;
}

// Stricter than ==: 0.0 and -0.0 count as different, and a NaN equals one with the same bits. The
// sizes must be compared first, since std::equal takes the length from `a` and would run past a
// shorter `b`.
bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](float x, float y) {
               return std::memcmp(&x, &y, sizeof x) == 0;
           });
}

TEST_F(WavFileTest, ReadsEveryEncodingAsLibsndfileDoes) {
    // The extensible files name their encoding in a sub-format field instead of the format tag, so
    // they take the reader through another part of the header.
    const struct {
        int format;
        const char* name;
    } formats[] = {{SF_FORMAT_WAV | SF_FORMAT_PCM_U8, "8-bit"},
                   {SF_FORMAT_WAV | SF_FORMAT_PCM_16, "16-bit"},
                   {SF_FORMAT_WAV | SF_FORMAT_PCM_24, "24-bit"},
                   {SF_FORMAT_WAV | SF_FORMAT_PCM_32, "32-bit"},
                   {SF_FORMAT_WAV | SF_FORMAT_FLOAT, "float"},
                   {SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, "extensible 16-bit"},
                   {SF_FORMAT_WAVEX | SF_FORMAT_FLOAT, "extensible float"}};
    for (const auto& f : formats)
        for (int channels : {1, 2, 3}) {
            SCOPED_TRACE(std::string(f.name) + ", " + std::to_string(channels) + " channels");
            const std::string file = path("in.wav");
            // One name serves all rounds, as opening for writing replaces the previous file. The
            // 1001 frames make an odd number of data bytes in some rounds, such as 1001 for 8-bit
            // mono and 3003 for 24-bit mono.
            writeWithSndfile(file, f.format, channels, signal(channels, 1001));
            // The expected values are read back from the file, not taken from signal(), because
            // the integer encodings have already rounded them.
            const SndfileRead expected = readWithSndfile(file);
            std::string error;
            const auto reader = vsthost::SoundReader::open(file, error);
            ASSERT_NE(reader, nullptr) << error;
            EXPECT_EQ(reader->frames(), 1001);
            EXPECT_EQ(reader->channels(), channels);
            EXPECT_EQ(reader->rate(), 48000);
            EXPECT_TRUE(sameBits(readWithOurs(*reader), expected.samples));
        }
}

TEST_F(WavFileTest, LibsndfileReadsWhatOursWrites) {
    // The writer takes the reader's encoding where it has it (16-bit), else float.
    const struct {
        // `inFormat` is the encoding of the file handed to the writer as its model, `outFormat`
        // the one its output must then have.
        int inFormat;
        int outFormat;
    } cases[] = {{SF_FORMAT_WAV | SF_FORMAT_FLOAT, SF_FORMAT_WAV | SF_FORMAT_FLOAT},
                 {SF_FORMAT_WAV | SF_FORMAT_PCM_16, SF_FORMAT_WAV | SF_FORMAT_PCM_16},
                 {SF_FORMAT_WAV | SF_FORMAT_PCM_24, SF_FORMAT_WAV | SF_FORMAT_FLOAT}};
    for (const auto& c : cases)
        for (int channels : {1, 2, 6}) {
            SCOPED_TRACE(std::to_string(c.inFormat) + ", " + std::to_string(channels) +
                         " channels");
            const auto samples = signal(channels, 999);
            // The model holds a single mono frame, so in the rounds with 2 and 6 channels the
            // channel count of the output must come from the argument, not from the model.
            writeWithSndfile(path("like.wav"), c.inFormat, 1, {0.0f});
            // libsndfile's own file of the same samples in the output encoding: the reference.
            writeWithSndfile(path("reference.wav"), c.outFormat, channels, samples);
            std::string error;
            const auto like = vsthost::SoundReader::open(path("like.wav"), error);
            ASSERT_NE(like, nullptr) << error;
            {
                // The block ends the writer before libsndfile opens out.wav, so whatever is
                // completed at its destruction is already in the file.
                const auto writer =
                    vsthost::SoundWriter::open(path("out.wav"), channels, 48000, *like, error);
                ASSERT_NE(writer, nullptr) << error;
                // In two calls, as the host writes block by block.
                ASSERT_TRUE(writer->write(samples.data(), 500));
                // The length is in frames but the pointer moves by values: with 6 channels the
                // second call starts at value 3000. Together the calls write 500 + 499 = 999
                // frames.
                ASSERT_TRUE(writer->write(samples.data() + 500 * channels, 499));
            }
            const SndfileRead ours = readWithSndfile(path("out.wav"));
            const SndfileRead reference = readWithSndfile(path("reference.wav"));
            // The whole format word is compared, container included: an extensible header would
            // fail here, even with 6 channels.
            EXPECT_EQ(ours.info.format, c.outFormat);
            EXPECT_EQ(ours.info.channels, channels);
            EXPECT_EQ(ours.info.samplerate, 48000);
            EXPECT_EQ(ours.info.frames, 999);
            // In the 16-bit case this holds the writer to libsndfile's rounding, edge values
            // included; in the float cases the samples must pass unchanged.
            EXPECT_TRUE(sameBits(ours.samples, reference.samples));
        }
}

TEST_F(WavFileTest, DamagedFilesAreRefusedOrCut) {
    writeWithSndfile(path("good.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, signal(2, 100));
    std::ifstream in(path("good.wav"), std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as the
    // declaration of a function.
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto write = [&](const std::string& name, const std::string& bytes) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the caller opens the returned path.
        std::ofstream(path(name), std::ios::binary) << bytes;
        return path(name);
    };
    std::string error;
    EXPECT_EQ(vsthost::SoundReader::open(path("missing.wav"), error), nullptr);
    // WAVE stands where it belongs, so the refusal must come from the first four bytes, which are
    // not RIFF.
    EXPECT_EQ(vsthost::SoundReader::open(write("text.wav", "RIFX....WAVE"), error), nullptr);
    // 36 bytes hold the 12-byte RIFF header and the 24-byte format chunk, so the file ends before
    // a data chunk begins.
    EXPECT_EQ(vsthost::SoundReader::open(write("header.wav", good.substr(0, 36)), error), nullptr);
    EXPECT_FALSE(error.empty());
    // A data chunk that claims more than the file holds gives the whole frames there are.
    const auto cut =
        vsthost::SoundReader::open(write("cut.wav", good.substr(0, good.size() - 5)), error);
    ASSERT_NE(cut, nullptr) << error;
    // 100 frames of 2 channels at 2 bytes are 400 data bytes. Less 5 that leaves 395, and 395 / 4
    // is 98 whole frames with 3 bytes over, which must be dropped.
    EXPECT_EQ(cut->frames(), 98);
    EXPECT_EQ(readWithOurs(*cut).size(), 98u * 2);
}

} // namespace
