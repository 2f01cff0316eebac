#pragma once
// UTF-8 decoding for text drawing.
#include <cstddef>
#include <string_view>

namespace gui {

inline constexpr char32_t kReplacementChar = U'?';

// The code point that starts at pos, advancing pos past it. An ill-formed sequence (its longest
// valid-looking start, or one stray byte) gives one kReplacementChar. pos must be < text.size().
char32_t nextCodePoint(std::string_view text, std::size_t& pos);

} // namespace gui
