#pragma once
// Writes PNG files of any colour type, depth and interlacing straight through libpng, to check
// what the decoder makes of files that our own encoder never writes.
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <optional>
#include <vector>

namespace guitest {

struct RawPng {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<png_color> palette;
    std::vector<png_byte> paletteAlpha;      // tRNS for palette images
    std::optional<png_color_16> trnsColour;  // tRNS for grey and RGB images
    std::vector<std::vector<png_byte>> rows; // as stored in the file: packed, 16-bit big-endian
};

namespace detail {

inline void appendBytes(png_structp png, png_bytep data, std::size_t n) {
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

inline void noFlush(png_structp) {}

inline bool writeRaw(png_structp png, png_infop info, const RawPng* raw, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_IHDR(png, info, raw->width, raw->height, raw->bitDepth, raw->colorType,
                 raw->interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!raw->palette.empty())
        png_set_PLTE(png, info, raw->palette.data(), static_cast<int>(raw->palette.size()));
    if (!raw->paletteAlpha.empty())
        png_set_tRNS(png, info, raw->paletteAlpha.data(),
                     static_cast<int>(raw->paletteAlpha.size()), nullptr);
    if (raw->trnsColour) {
        png_color_16 c = *raw->trnsColour;
        png_set_tRNS(png, info, nullptr, 0, &c);
    }
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

} // namespace detail

// Empty when libpng refuses the description.
inline std::vector<unsigned char> writeRawPng(const RawPng& raw) {
    std::vector<unsigned char> out;
    std::vector<png_bytep> rows;
    std::vector<std::vector<png_byte>> copy = raw.rows;
    for (auto& r : copy)
        rows.push_back(r.data());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, detail::appendBytes, detail::noFlush);
    const bool ok = detail::writeRaw(png, info, &raw, rows.data());
    png_destroy_write_struct(&png, &info);
    if (!ok)
        out.clear();
    return out;
}

// Packs sample values of a sub-byte depth into a row, first sample in the high bits.
inline std::vector<png_byte> packRow(const std::vector<int>& samples, int bitDepth) {
    std::vector<png_byte> row((samples.size() * static_cast<std::size_t>(bitDepth) + 7) / 8);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const std::size_t bit = i * static_cast<std::size_t>(bitDepth);
        const int shift = 8 - bitDepth - static_cast<int>(bit % 8);
        row[bit / 8] = static_cast<png_byte>(row[bit / 8] | (samples[i] << shift));
    }
    return row;
}

// 16-bit samples, big-endian as the file stores them.
inline std::vector<png_byte> row16(const std::vector<int>& samples) {
    std::vector<png_byte> row;
    for (int v : samples) {
        row.push_back(static_cast<png_byte>(v >> 8));
        row.push_back(static_cast<png_byte>(v & 0xFF));
    }
    return row;
}

} // namespace guitest
