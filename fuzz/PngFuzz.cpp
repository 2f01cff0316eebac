// Fuzzes the PNG decoder: any input either fails cleanly or gives an image within the limits
// that survives our own encoder and decoder unchanged. Each input is tried as it is and with its
// chunk checksums repaired, so that mutations reach past the checksum test.
#include "platform/gui/PngCodec.h"

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

void check(bool condition) {
    if (!condition)
        __builtin_trap();
}

uint32_t bigEndian(const unsigned char* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

// Rewrites the checksum of every whole chunk after the signature.
std::vector<unsigned char> withRepairedChecksums(const uint8_t* data, std::size_t size) {
    std::vector<unsigned char> out(data, data + size);
    std::size_t pos = 8;
    while (pos + 12 <= out.size()) {
        const std::size_t length = bigEndian(&out[pos]);
        if (length > out.size() - pos - 12)
            break;
        const uLong crc = crc32(0, &out[pos + 4], static_cast<uInt>(length + 4));
        unsigned char* field = &out[pos + 8 + length];
        for (int i = 0; i < 4; ++i)
            field[i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
        pos += length + 12;
    }
    return out;
}

void decodeOnce(std::span<const unsigned char> bytes) {
    const std::optional<Surface> image = decodePng(bytes);
    if (!image)
        return;
    check(image->width() > 0 && image->height() > 0);
    check(image->width() <= gui::kMaxPngSide && image->height() <= gui::kMaxPngSide);
    check(image->byteSize() == image->stride() * static_cast<std::size_t>(image->height()));
    check(image->byteSize() <= gui::kMaxPngBytes);
    // Re-encoding large images would only slow the run down.
    if (image->byteSize() <= (std::size_t{1} << 20)) {
        const std::optional<Surface> again = decodePng(encodePng(*image));
        check(again && *again == *image);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    decodeOnce({data, size});
    decodeOnce(withRepairedChecksums(data, size));
    return 0;
}
