#pragma once
#include "Canvas.h"

#include <string>

namespace bitmaps {

// 8-bit RGBA, no time stamp or other varying chunk: the same canvas gives the same bytes.
// Throws std::runtime_error when the file cannot be written.
void writePng(const Canvas& canvas, const std::string& path);

} // namespace bitmaps
