/*
 * Enciphers a byte vector with CAST-256: encipherEcb expands the 128-bit key once, pads the text,
 * and passes each 16-byte block through cast256EncryptBlock. No state is carried from one block to
 * the next, so equal blocks give equal output under the same key.
 */
#include "tools/encipher/Cast256Encipher.h"

#include "uidesc/Cast256Rounds.h"

#include <algorithm>

using cast256::f1;
using cast256::f2;
using cast256::f3;

void cast256EncryptBlock(const std::uint8_t* in, std::uint8_t* out,
                         const Cast256KeySchedule& schedule) {
    // All four words are loaded before anything is stored, so in and out may be the same buffer,
    // as they are in encipherEcb.
    std::uint32_t a = cast256::loadBigEndian(in);
    std::uint32_t b = cast256::loadBigEndian(in + 4);
    std::uint32_t c = cast256::loadBigEndian(in + 8);
    std::uint32_t d = cast256::loadBigEndian(in + 12);
    for (int i = 0; i < 6; ++i) {
        const auto& q = schedule.entry[i];
        c ^= f1(d, q.kr[0], q.km[0]);
        b ^= f2(c, q.kr[1], q.km[1]);
        a ^= f3(b, q.kr[2], q.km[2]);
        d ^= f1(a, q.kr[3], q.km[3]);
    }
    // The last six rounds take the same four steps in the opposite order.
    for (int i = 6; i < 12; ++i) {
        const auto& q = schedule.entry[i];
        d ^= f1(a, q.kr[3], q.km[3]);
        a ^= f3(b, q.kr[2], q.km[2]);
        b ^= f2(c, q.kr[1], q.km[1]);
        c ^= f1(d, q.kr[0], q.km[0]);
    }
    cast256::storeBigEndian(a, out);
    cast256::storeBigEndian(b, out + 4);
    cast256::storeBigEndian(c, out + 8);
    cast256::storeBigEndian(d, out + 12);
}

std::vector<std::uint8_t> encipherEcb(const std::vector<std::uint8_t>& text,
                                      const std::uint32_t key[4]) {
    Cast256KeySchedule schedule;
    cast256SetKey(key, 128, schedule);
    // Rounds the size up to whole blocks: 17 bytes become 32, 16 stay 16, and an empty text stays
    // empty.
    std::vector<std::uint8_t> out((text.size() + 15) / 16 * 16, 0);
    std::copy(text.begin(), text.end(), out.begin());
    for (std::size_t i = 0; i < out.size(); i += 16)
        cast256EncryptBlock(&out[i], &out[i], schedule);
    return out;
}
