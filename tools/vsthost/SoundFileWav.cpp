// RIFF WAVE of our own, where libsndfile is not available: reads what the host is given in
// practice and converts samples to float as libsndfile does, so either host hands the effect the
// same numbers.
#include "SoundFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace vsthost {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

std::uint32_t le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t le16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
void put32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void put16(std::vector<unsigned char>& out, std::uint16_t v) {
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}
void putTag(std::vector<unsigned char>& out, const char* tag) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(tag[i]));
}

// One sample of the stored encoding as float, scaled as libsndfile scales it.
float decode(const unsigned char* p, std::uint16_t format, int bytes) {
    if (format == kFormatFloat) {
        const std::uint32_t bits = le32(p);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    switch (bytes) {
    case 1:
        return static_cast<float>(static_cast<int>(p[0]) - 128) / 128.0f;
    case 2:
        return static_cast<float>(static_cast<std::int16_t>(le16(p))) / 32768.0f;
    case 3: {
        const auto v = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) << 8 |
                                                 static_cast<std::uint32_t>(p[1]) << 16 |
                                                 static_cast<std::uint32_t>(p[2]) << 24);
        return static_cast<float>(static_cast<double>(v) / 2147483648.0);
    }
    default:
        return static_cast<float>(static_cast<double>(static_cast<std::int32_t>(le32(p))) /
                                  2147483648.0);
    }
}

} // namespace

struct SoundReader::Impl {
    std::ifstream in;
    std::uint16_t format = 0;
    int bytes = 0; // per sample
    int channels = 0;
    int rate = 0;
    long long frames = 0;
    long long left = 0; // frames not yet read
    std::vector<unsigned char> buffer;
};

struct SoundWriter::Impl {
    std::ofstream out;
    std::string path;
    std::uint16_t format = kFormatFloat;
    int channels = 0;
    int rate = 0;
    std::uint64_t dataBytes = 0;
    bool failed = false;
    std::vector<unsigned char> buffer;

    std::vector<unsigned char> header() const {
        const int bytes = format == kFormatFloat ? 4 : 2;
        const bool isFloat = format == kFormatFloat;
        // Sizes beyond 4 GiB cannot be told: they are capped, as other writers do.
        const auto data =
            static_cast<std::uint32_t>(std::min<std::uint64_t>(dataBytes, 0xFFFFFFF0u));
        std::vector<unsigned char> h;
        putTag(h, "RIFF");
        put32(h, (isFloat ? 4 + 26 + 12 + 8 : 4 + 24 + 8) + data);
        putTag(h, "WAVE");
        putTag(h, "fmt ");
        put32(h, isFloat ? 18 : 16);
        put16(h, format);
        put16(h, static_cast<std::uint16_t>(channels));
        put32(h, static_cast<std::uint32_t>(rate));
        put32(h, static_cast<std::uint32_t>(rate * channels * bytes));
        put16(h, static_cast<std::uint16_t>(channels * bytes));
        put16(h, static_cast<std::uint16_t>(8 * bytes));
        if (isFloat) {
            put16(h, 0); // no extension
            putTag(h, "fact");
            put32(h, 4);
            put32(h, data / static_cast<std::uint32_t>(channels * bytes));
        }
        putTag(h, "data");
        put32(h, data);
        return h;
    }
};

SoundReader::SoundReader(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SoundReader::~SoundReader() = default;

std::unique_ptr<SoundReader> SoundReader::open(const std::string& path, std::string& error) {
    auto r = std::make_unique<Impl>();
    r->in.open(path, std::ios::binary);
    if (!r->in) {
        error = "cannot open the file";
        return nullptr;
    }
    r->in.seekg(0, std::ios::end);
    const long long fileSize = r->in.tellg();
    r->in.seekg(0);
    unsigned char riff[12];
    if (!r->in.read(reinterpret_cast<char*>(riff), sizeof riff) || std::memcmp(riff, "RIFF", 4) ||
        std::memcmp(riff + 8, "WAVE", 4)) {
        error = "not a RIFF WAVE file";
        return nullptr;
    }
    bool haveFormat = false;
    long long dataOffset = -1, dataSize = 0;
    unsigned char chunk[8];
    while (r->in.read(reinterpret_cast<char*>(chunk), sizeof chunk)) {
        const long long size = le32(chunk + 4);
        const long long start = r->in.tellg();
        if (!std::memcmp(chunk, "fmt ", 4) && size >= 16) {
            unsigned char f[40] = {};
            r->in.read(reinterpret_cast<char*>(f), std::min<long long>(size, sizeof f));
            r->format = le16(f);
            r->channels = le16(f + 2);
            r->rate = static_cast<int>(le32(f + 4));
            r->bytes = le16(f + 14) / 8;
            // The extensible form names the real encoding in its sub-format's first two bytes.
            if (r->format == kFormatExtensible && size >= 26)
                r->format = le16(f + 24);
            haveFormat = true;
        } else if (!std::memcmp(chunk, "data", 4)) {
            dataOffset = start;
            dataSize = std::min(size, fileSize - start);
        }
        // Chunks are padded to an even size.
        r->in.clear();
        r->in.seekg(start + size + (size & 1));
        if (dataOffset >= 0 && haveFormat)
            break;
    }
    const bool pcm = r->format == kFormatPcm && r->bytes >= 1 && r->bytes <= 4;
    const bool flt = r->format == kFormatFloat && r->bytes == 4;
    if (!haveFormat || dataOffset < 0 || r->channels < 1 || r->rate < 1 || !(pcm || flt)) {
        error = !haveFormat || dataOffset < 0 ? "no format or no data chunk"
                                              : "an encoding this reader does not know";
        return nullptr;
    }
    r->frames = dataSize / (static_cast<long long>(r->channels) * r->bytes);
    r->left = r->frames;
    r->in.clear();
    r->in.seekg(dataOffset);
    return std::unique_ptr<SoundReader>(new SoundReader(std::move(r)));
}

long long SoundReader::frames() const {
    return impl_->frames;
}
int SoundReader::channels() const {
    return impl_->channels;
}
int SoundReader::rate() const {
    return impl_->rate;
}

long long SoundReader::read(float* frames, long long count) {
    Impl& r = *impl_;
    const long long n = std::min(std::max(count, 0LL), r.left);
    const std::size_t frameBytes = static_cast<std::size_t>(r.channels * r.bytes);
    r.buffer.resize(static_cast<std::size_t>(n) * frameBytes);
    r.in.read(reinterpret_cast<char*>(r.buffer.data()),
              static_cast<std::streamsize>(r.buffer.size()));
    const long long got =
        static_cast<long long>(r.in.gcount()) / static_cast<long long>(frameBytes);
    const std::size_t samples =
        static_cast<std::size_t>(got) * static_cast<std::size_t>(r.channels);
    for (std::size_t i = 0; i < samples; ++i)
        frames[i] =
            decode(r.buffer.data() + i * static_cast<std::size_t>(r.bytes), r.format, r.bytes);
    r.left = got < n ? 0 : r.left - got;
    return got;
}

SoundWriter::SoundWriter(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SoundWriter::~SoundWriter() {
    Impl& w = *impl_;
    if (!w.out.is_open())
        return;
    const auto h = w.header();
    if (w.dataBytes & 1)
        w.out.put('\0');
    w.out.seekp(0);
    w.out.write(reinterpret_cast<const char*>(h.data()), static_cast<std::streamsize>(h.size()));
}

std::unique_ptr<SoundWriter> SoundWriter::open(const std::string& path, int channels, int rate,
                                               const SoundReader& like, std::string& error) {
    auto w = std::make_unique<Impl>();
    w->path = path;
    w->channels = channels;
    w->rate = rate;
    w->format =
        like.impl_->format == kFormatPcm && like.impl_->bytes == 2 ? kFormatPcm : kFormatFloat;
    if (channels < 1 || channels > 0xFFFF || rate < 1) {
        error = "no such file shape";
        return nullptr;
    }
    w->out.open(path, std::ios::binary | std::ios::trunc);
    const auto h = w->header();
    if (!w->out || !w->out.write(reinterpret_cast<const char*>(h.data()),
                                 static_cast<std::streamsize>(h.size()))) {
        error = "cannot create the file";
        return nullptr;
    }
    return std::unique_ptr<SoundWriter>(new SoundWriter(std::move(w)));
}

bool SoundWriter::write(const float* frames, long long count) {
    Impl& w = *impl_;
    if (count <= 0)
        return count == 0;
    const std::size_t samples =
        static_cast<std::size_t>(count) * static_cast<std::size_t>(w.channels);
    w.buffer.clear();
    for (std::size_t i = 0; i < samples; ++i) {
        if (w.format == kFormatFloat) {
            std::uint32_t bits;
            std::memcpy(&bits, &frames[i], sizeof bits);
            put32(w.buffer, bits);
        } else {
            const float x = std::isnan(frames[i]) ? 0.0f : std::clamp(frames[i], -1.0f, 1.0f);
            const long v = std::lrint(x * 32767.0f);
            put16(w.buffer, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
        }
    }
    if (!w.out.write(reinterpret_cast<const char*>(w.buffer.data()),
                     static_cast<std::streamsize>(w.buffer.size()))) {
        w.failed = true;
        return false;
    }
    w.dataBytes += w.buffer.size();
    return true;
}

std::string SoundWriter::error() const {
    return impl_->failed ? "write failed" : "";
}

} // namespace vsthost
