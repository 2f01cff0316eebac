#include "platform/gui/PngCodec.h"

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <new>

// libpng reports errors by longjmp. Only the small functions that call setjmp (readHeader,
// readPixels, writeImage) and libpng's own frames lie between setjmp and longjmp; none of them
// holds an object with a destructor. Everything that owns memory lives in the callers.
namespace {

struct Reader {
    const unsigned char* data;
    std::size_t size;
    std::size_t pos;
};

void readBytes(png_structp png, png_bytep out, std::size_t n) {
    auto* r = static_cast<Reader*>(png_get_io_ptr(png));
    if (n > r->size - r->pos)
        png_error(png, "truncated");
    std::memcpy(out, r->data + r->pos, n);
    r->pos += n;
}

[[noreturn]] void onError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// Reads up to the image data and asks libpng to expand whatever the file holds to RGBA8.
bool readHeader(png_structp png, png_infop info, png_uint_32* width, png_uint_32* height) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    const int colorType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    const bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (hasTrns)
        png_set_tRNS_to_alpha(png);
    if (bitDepth == 16)
        png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && !hasTrns)
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    *width = png_get_image_width(png, info);
    *height = png_get_image_height(png, info);
    return png_get_bit_depth(png, info) == 8 && png_get_channels(png, info) == 4 &&
           png_get_rowbytes(png, info) == std::size_t{*width} * 4;
}

// Reads every pass of the image and the chunks after it, up to IEND.
bool readPixels(png_structp png, png_infop info, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_image(png, rows);
    png_read_end(png, info);
    return true;
}

uint32_t bigEndian(const unsigned char* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

// Every chunk after the signature lies wholly within the data, up to IEND. libpng sizes some
// buffers by a chunk's declared length before reading it; this keeps those within the input.
bool chunksFit(std::span<const unsigned char> data) {
    std::size_t pos = 8;
    while (data.size() - pos >= 12) {
        const std::size_t length = bigEndian(&data[pos]);
        if (length > data.size() - pos - 12)
            return false;
        if (std::memcmp(&data[pos + 4], "IEND", 4) == 0)
            return true;
        pos += length + 12;
    }
    return false;
}

struct ReadStructs {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~ReadStructs() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

struct Writer {
    std::vector<unsigned char>* out;
};

void writeBytes(png_structp png, png_bytep data, std::size_t n) {
    auto* w = static_cast<Writer*>(png_get_io_ptr(png));
    bool ok = true;
    try {
        w->out->insert(w->out->end(), data, data + n);
    } catch (...) {
        ok = false;
    }
    if (!ok)
        png_error(png, "out of memory");
}

void flushBytes(png_structp) {}

bool writeImage(png_structp png, png_infop info, png_uint_32 width, png_uint_32 height,
                png_bytepp rows) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

struct WriteStructs {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~WriteStructs() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

} // namespace

std::optional<Surface> decodePng(std::span<const unsigned char> data) {
    if (data.size() < 8 || png_sig_cmp(data.data(), 0, 8) != 0 || !chunksFit(data))
        return std::nullopt;
    ReadStructs s;
    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    if (!s.png)
        return std::nullopt;
    s.info = png_create_info_struct(s.png);
    if (!s.info)
        return std::nullopt;
    Reader reader{data.data(), data.size(), 0};
    png_set_read_fn(s.png, &reader, readBytes);
    png_set_user_limits(s.png, gui::kMaxPngSide, gui::kMaxPngSide);
    png_set_chunk_cache_max(s.png, 256);
    png_set_chunk_malloc_max(s.png, 8u << 20);
    // Text, colour profiles and the like mean nothing here; skipping them keeps libpng from
    // inflating compressed text. IHDR, PLTE, tRNS, IDAT and IEND are still read.
    png_set_keep_unknown_chunks(s.png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);

    png_uint_32 width = 0;
    png_uint_32 height = 0;
    if (!readHeader(s.png, s.info, &width, &height) || width == 0 || height == 0 ||
        width > png_uint_32{gui::kMaxPngSide} || height > png_uint_32{gui::kMaxPngSide} ||
        std::size_t{width} * height * 4 > gui::kMaxPngBytes)
        return std::nullopt;

    std::optional<Surface> image;
    std::vector<png_bytep> rows;
    try {
        image.emplace(static_cast<CCoord>(width), static_cast<CCoord>(height));
        rows.resize(height);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = image->data() + y * image->stride();
    if (!readPixels(s.png, s.info, rows.data()))
        return std::nullopt;
    return image;
}

std::vector<unsigned char> encodePng(const Surface& surface) {
    std::vector<unsigned char> out;
    if (surface.width() <= 0 || surface.height() <= 0)
        return out;
    WriteStructs s;
    s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    if (!s.png)
        return out;
    s.info = png_create_info_struct(s.png);
    if (!s.info)
        return out;
    Writer writer{&out};
    png_set_write_fn(s.png, &writer, writeBytes, flushBytes);

    // libpng's row type is not const; it only reads the rows.
    std::vector<png_bytep> rows(static_cast<std::size_t>(surface.height()));
    for (std::size_t y = 0; y < rows.size(); ++y)
        rows[y] = const_cast<png_bytep>(surface.data() + y * surface.stride());
    if (!writeImage(s.png, s.info, static_cast<png_uint_32>(surface.width()),
                    static_cast<png_uint_32>(surface.height()), rows.data()))
        out.clear();
    return out;
}

bool writePngFile(const Surface& surface, const std::string& path) {
    const std::vector<unsigned char> bytes = encodePng(surface);
    if (bytes.empty())
        return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file.flush());
}
