/*
 * Writes a canvas as an RGBA PNG through libpng's simplified API, throwing if that fails.
 */
#include "PngFile.h"

#include <png.h>

#include <cstring>
#include <stdexcept>

namespace bitmaps {

void writePng(const Canvas& canvas, const std::string& path) {
    const auto pixels = canvas.rgba8();
    png_image image;
    // libpng requires the opaque pointer to be null before the write, which zeroing ensures.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(canvas.width());
    image.height = static_cast<png_uint_32>(canvas.height());
    image.format = PNG_FORMAT_RGBA;
    // A row stride of 0 means tightly packed rows, as rgba8 produces.
    if (!png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr))
        throw std::runtime_error("cannot write " + path + ": " + image.message);
}

} // namespace bitmaps
