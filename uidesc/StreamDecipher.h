#pragma once
// Deciphers a stream enciphered with CAST-256 in ECB mode under a 128-bit key. The output is the
// input rounded up to whole 16-byte blocks: a short last block is completed with zero bytes and
// nothing is stripped.
#include <cstdint>
#include <iosfwd>

class StreamDecipher {
public:
    // Four key words as cast256SetKey takes them; null takes the built-in default key.
    explicit StreamDecipher(const std::uint32_t* key = nullptr);

    void decipher(std::istream& in, std::ostream& out) const;

private:
    std::uint32_t m_key[4];
};
