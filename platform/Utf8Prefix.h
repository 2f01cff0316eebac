#pragma once
// Where a bounded copy of UTF-8 text may stop: the host-facing copies and the description's
// fixed-size fields share it, so a stored text never ends in half a character. Header-only and
// free of any host API, so the description records can use it too.
#include <cstddef>
#include <string_view>

namespace platform {

// Length of the longest prefix of text within maxBytes that ends between two characters: a
// character that would not fit whole is left out. Only the first byte left out is looked at.
constexpr std::size_t utf8PrefixLength(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes)
        return text.size();
    // A continuation byte (10xxxxxx) right after the cut means its character began before it.
    std::size_t n = maxBytes;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    return n;
}

} // namespace platform
