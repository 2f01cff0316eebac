/*
 * Backs the sound reader and writer with libsndfile. Each Impl owns one handle and closes it when
 * destroyed, so the file stays open exactly as long as its reader or writer lives. A writer takes
 * its encoding from the reader's stored info, so the input has to be opened first.
 */
#include "SoundFile.h"

#include <sndfile.h>

namespace vsthost {

struct SoundReader::Impl {
    SF_INFO info{};
    SNDFILE* file = nullptr;
    // After a failed open the handle is null, and there is nothing to close.
    ~Impl() {
        if (file)
            sf_close(file);
    }
};

struct SoundWriter::Impl {
    SNDFILE* file = nullptr;
    ~Impl() {
        if (file)
            sf_close(file);
    }
};

SoundReader::SoundReader(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here because unique_ptr needs the complete Impl to delete it, and the header only
// declares it.
SoundReader::~SoundReader() = default;

std::unique_ptr<SoundReader> SoundReader::open(const std::string& path, std::string& error) {
    auto impl = std::make_unique<Impl>();
    impl->file = sf_open(path.c_str(), SFM_READ, &impl->info);
    if (!impl->file) {
        // No handle exists after a failed open, so the null argument asks for the error of that
        // last attempt.
        error = sf_strerror(nullptr);
        return nullptr;
    }
    return std::unique_ptr<SoundReader>(new SoundReader(std::move(impl)));
}

long long SoundReader::frames() const {
    return impl_->info.frames;
}
int SoundReader::channels() const {
    return impl_->info.channels;
}
int SoundReader::rate() const {
    return impl_->info.samplerate;
}

long long SoundReader::read(float* frames, long long count) {
    // Counts frames, not samples: 512 stereo frames fill 1024 floats.
    const sf_count_t n = sf_readf_float(impl_->file, frames, count);
    return n > 0 ? n : 0;
}

SoundWriter::SoundWriter(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SoundWriter::~SoundWriter() = default;

std::unique_ptr<SoundWriter> SoundWriter::open(const std::string& path, int channels, int rate,
                                               const SoundReader& like, std::string& error) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = like.impl_->info.format;
    // The check covers the format together with channel count and rate. The fallback changes the
    // encoding only; the path keeps its extension.
    if (!sf_format_check(&info))
        info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    auto impl = std::make_unique<Impl>();
    impl->file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!impl->file) {
        error = sf_strerror(nullptr);
        return nullptr;
    }
    return std::unique_ptr<SoundWriter>(new SoundWriter(std::move(impl)));
}

bool SoundWriter::write(const float* frames, long long count) {
    // A partial write counts as failure, while writing 0 frames succeeds.
    return sf_writef_float(impl_->file, frames, count) == count;
}

std::string SoundWriter::error() const {
    return sf_strerror(impl_->file);
}

} // namespace vsthost
