#pragma once
// The CAST round functions over the four constant S-boxes, shared by the key schedule, the
// decryption and the build-time encipher tool.
#include <bit>
#include <cstdint>

namespace cast256 {

extern const std::uint32_t kS1[256];
extern const std::uint32_t kS2[256];
extern const std::uint32_t kS3[256];
extern const std::uint32_t kS4[256];

// The rotated word split into bytes, most significant first; the masks keep every index inside
// its table.
inline std::uint32_t sboxMix1(std::uint32_t i) {
    return ((kS1[i >> 24] ^ kS2[(i >> 16) & 0xFF]) - kS3[(i >> 8) & 0xFF]) + kS4[i & 0xFF];
}
inline std::uint32_t sboxMix2(std::uint32_t i) {
    return ((kS1[i >> 24] - kS2[(i >> 16) & 0xFF]) + kS3[(i >> 8) & 0xFF]) ^ kS4[i & 0xFF];
}
inline std::uint32_t sboxMix3(std::uint32_t i) {
    return ((kS1[i >> 24] + kS2[(i >> 16) & 0xFF]) ^ kS3[(i >> 8) & 0xFF]) - kS4[i & 0xFF];
}

// std::rotl takes the count modulo 32, so a rotation by 0 is well defined.
inline std::uint32_t f1(std::uint32_t d, std::uint32_t kr, std::uint32_t km) {
    return sboxMix1(std::rotl(km + d, static_cast<int>(kr & 31)));
}
inline std::uint32_t f2(std::uint32_t d, std::uint32_t kr, std::uint32_t km) {
    return sboxMix2(std::rotl(km ^ d, static_cast<int>(kr & 31)));
}
inline std::uint32_t f3(std::uint32_t d, std::uint32_t kr, std::uint32_t km) {
    return sboxMix3(std::rotl(km - d, static_cast<int>(kr & 31)));
}

inline std::uint32_t loadBigEndian(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

inline void storeBigEndian(std::uint32_t v, std::uint8_t* p) {
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}

} // namespace cast256
