#pragma once
// Sound files as the host reads and writes them, as interleaved float frames: libsndfile where
// it is available (Linux), else a RIFF WAVE reader and writer of our own (16, 24 and 32-bit PCM
// and 32-bit float in; 16-bit PCM and 32-bit float out).
#include <memory>
#include <string>

namespace vsthost {

class SoundReader {
public:
    // Null, with the reason in error, when the file cannot be read.
    static std::unique_ptr<SoundReader> open(const std::string& path, std::string& error);
    ~SoundReader();
    SoundReader(const SoundReader&) = delete;
    SoundReader& operator=(const SoundReader&) = delete;

    long long frames() const;
    int channels() const;
    int rate() const;
    // Up to count frames into frames (count * channels() floats); answers how many, 0 at the end.
    long long read(float* frames, long long count);

    struct Impl;

private:
    explicit SoundReader(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    friend class SoundWriter;
};

class SoundWriter {
public:
    // A new file of `channels` at `rate`, in the encoding of `like` when that encoding can be
    // written, else as 32-bit float WAVE. Null, with the reason in error, when it cannot be made.
    static std::unique_ptr<SoundWriter> open(const std::string& path, int channels, int rate,
                                             const SoundReader& like, std::string& error);
    // Completes the file.
    ~SoundWriter();
    SoundWriter(const SoundWriter&) = delete;
    SoundWriter& operator=(const SoundWriter&) = delete;

    // False, with the reason in error(), when not all frames could be written.
    bool write(const float* frames, long long count);
    std::string error() const;

    struct Impl;

private:
    explicit SoundWriter(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace vsthost
