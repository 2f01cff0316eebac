/*
 * Copies the key words at construction, then reads a stream in 16-byte blocks, deciphers each
 * independently in place and writes it out.
 */
#include "uidesc/StreamDecipher.h"

#include "uidesc/Cast256.h"
#include "uidesc/DescriptionKeys.h"

#include <algorithm>
#include <istream>
#include <ostream>

namespace {
constexpr std::streamsize kBlockBytes = 16;
} // namespace

StreamDecipher::StreamDecipher(const std::uint32_t* key) {
    std::copy_n(key ? key : kDefaultKey.data(), 4, m_key);
}

void StreamDecipher::decipher(std::istream& in, std::ostream& out) const {
    Cast256KeySchedule schedule;
    cast256SetKey(m_key, 128, schedule);
    for (;;) {
        std::uint8_t block[kBlockBytes] = {};
        in.read(reinterpret_cast<char*>(block), kBlockBytes);
        const std::streamsize n = in.gcount();
        // Input whose length is a multiple of 16 ends here, without an extra block.
        if (n <= 0)
            return;
        cast256DecryptBlock(block, block, schedule);
        out.write(reinterpret_cast<const char*>(block), kBlockBytes);
        if (n < kBlockBytes)
            return;
    }
}
