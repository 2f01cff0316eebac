#pragma once
// The enciphering direction, which only the build needs: CAST-256 in ECB mode, the last block
// completed with zero bytes.
#include "uidesc/Cast256.h"

#include <cstdint>
#include <vector>

void cast256EncryptBlock(const std::uint8_t* in, std::uint8_t* out,
                         const Cast256KeySchedule& schedule);

// The text rounded up to whole 16-byte blocks, each enciphered on its own.
std::vector<std::uint8_t> encipherEcb(const std::vector<std::uint8_t>& text,
                                      const std::uint32_t key[4]);
