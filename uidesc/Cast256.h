#pragma once
// CAST-256 block decryption and key schedule (RFC 2612). The module only deciphers.
#include <cstdint>

struct Cast256KeySchedule {
    struct QuadRound {
        // Only the low five bits of a rotation word take effect.
        std::uint32_t kr[4];
        std::uint32_t km[4];
    };
    QuadRound entry[12];
};

// Key words are given with their bytes in memory order: the cipher's first key byte is the least
// significant byte of key[0]. keyBits must be a multiple of 32 and at most 256; shorter keys are
// zero-padded to 256 bits.
void cast256SetKey(const std::uint32_t* key, std::uint32_t keyBits, Cast256KeySchedule& schedule);

// One block; in and out may be the same 16 bytes.
void cast256DecryptBlock(const std::uint8_t* in, std::uint8_t* out,
                         const Cast256KeySchedule& schedule);
