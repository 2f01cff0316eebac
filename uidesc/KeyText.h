#pragma once
// A 128-bit key written as 32 hex digits: the key bytes in the cipher's order. Key word i holds
// bytes 4i .. 4i+3 in memory order (least significant first), the form cast256SetKey takes.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

using Cast256Key128 = std::array<std::uint32_t, 4>;

constexpr std::optional<Cast256Key128> parseKeyHex(std::string_view hex) {
    if (hex.size() != 32)
        return std::nullopt;
    Cast256Key128 key{};
    for (std::size_t i = 0; i < 32; ++i) {
        const char c = hex[i];
        std::uint32_t nibble = 0;
        if (c >= '0' && c <= '9')
            nibble = static_cast<std::uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            nibble = static_cast<std::uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            nibble = static_cast<std::uint32_t>(c - 'A' + 10);
        else
            return std::nullopt;
        const std::size_t byte = i / 2;
        // The high nibble comes first within a byte.
        const std::uint32_t shift = static_cast<std::uint32_t>(8 * (byte % 4) + (i % 2 ? 0 : 4));
        key[byte / 4] |= nibble << shift;
    }
    return key;
}
