#pragma once
// PNG files to and from surfaces. Every colour type, bit depth and interlacing comes out as RGBA8.
#include "platform/gui/Surface.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace gui {
// Limits on what decodePng accepts, so a hostile file cannot make us allocate without bound.
inline constexpr CCoord kMaxPngSide = 16384;
inline constexpr std::size_t kMaxPngBytes = std::size_t{64} << 20; // decoded RGBA8
} // namespace gui

// Empty when the data is not a whole, valid PNG within the limits above.
std::optional<Surface> decodePng(std::span<const unsigned char> data);
// 8-bit RGBA, not interlaced. Empty only when memory runs out.
std::vector<unsigned char> encodePng(const Surface& surface);
bool writePngFile(const Surface& surface, const std::string& path);
