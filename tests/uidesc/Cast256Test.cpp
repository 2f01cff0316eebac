/*
 * Checks CAST-256 block decipherment against published vectors, then the stream layer built on it,
 * and last the round trip with the build's encipher tool. Hex text becomes bytes, bytes become key
 * words with the first byte lowest, and the words feed either a key schedule for single blocks or
 * a StreamDecipher for whole strings. The stream tests use the block function as their reference,
 * so a failure in the vector test should be looked at first.
 */
#include "uidesc/Cast256.h"
#include "tools/encipher/Cast256Encipher.h"
#include "uidesc/DescriptionKeys.h"
#include "uidesc/KeyText.h"
#include "uidesc/StreamDecipher.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes fromHex(const std::string& hex) {
    Bytes out;
    // Takes two digits at a time; an odd last digit would be dropped without notice.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// Key words in memory order: the cipher's first key byte is the low byte of word 0.
std::vector<std::uint32_t> keyWords(const Bytes& key) {
    std::vector<std::uint32_t> w(key.size() / 4);
    // The words start at zero, so OR is enough to place each byte: 23 42 bb 9e becomes 0x9ebb4223.
    // The key length must be a multiple of four, since w has a word only for each full group.
    for (std::size_t i = 0; i < key.size(); ++i)
        w[i / 4] |= std::uint32_t{key[i]} << (8 * (i % 4));
    return w;
}

// Passes the key on as it is, null included, which the default key test relies on.
std::string decipherStream(const std::string& in, const std::uint32_t* key) {
    std::istringstream is(in);
    std::ostringstream os;
    StreamDecipher(key).decipher(is, os);
    return os.str();
}

std::string asString(const Bytes& b) {
    return std::string(b.begin(), b.end());
}

// RFC 2612, appendix B: the all-zero block under three keys.
struct Vector {
    const char* key;
    const char* cipher;
};
constexpr Vector kRfc2612[] = {
    {"2342bb9efa38542c0af75647f29f615d", "c842a08972b43d20836c91d1b7530f6b"},
    {"2342bb9efa38542cbed0ac83940ac298bac77a7717942863", "1b386c0210dcadcbdd0e41aa08a7a7e8"},
    {"2342bb9efa38542cbed0ac83940ac2988d7c47ce264908461cc1b5137ae6b604",
     "4f6a2038286897b9c9870136553317fa"},
};

} // namespace

TEST(Cast256, Rfc2612VectorsDecipherToZero) {
    for (const Vector& v : kRfc2612) {
        SCOPED_TRACE(v.key);
        const Bytes key = fromHex(v.key);
        const auto words = keyWords(key);
        Cast256KeySchedule schedule;
        // The schedule takes its key length in bits: the 16, 24 and 32 byte keys give 128, 192 and
        // 256.
        cast256SetKey(words.data(), static_cast<std::uint32_t>(8 * key.size()), schedule);
        const Bytes cipher = fromHex(v.cipher);
        std::uint8_t plain[16];
        cast256DecryptBlock(cipher.data(), plain, schedule);
        EXPECT_EQ(Bytes(plain, plain + 16), Bytes(16, 0));

        // The enciphering direction gives the published ciphertext back.
        std::uint8_t again[16];
        // Starts from the block just deciphered, so the two directions are checked as inverses.
        // That alone would also hold for a wrong but matching pair, which is why the zero check
        // comes first.
        cast256EncryptBlock(plain, again, schedule);
        EXPECT_EQ(Bytes(again, again + 16), cipher);
    }
}

TEST(Cast256, StreamTakesTheKeyAsByteReversedRfcWords) {
    // The RFC's words A..D are 2342bb9e fa38542c 0af75647 f29f615d.
    const std::uint32_t key[4] = {0x9ebb4223u, 0x2c5438fau, 0x4756f70au, 0x5d619ff2u};
    EXPECT_EQ(decipherStream(asString(fromHex(kRfc2612[0].cipher)), key), std::string(16, '\0'));
    // The key text of the build settings reads the same way.
    const auto parsed = parseKeyHex(kRfc2612[0].key);
    // Must stop the test on failure, because the next line dereferences the result.
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, (Cast256Key128{key[0], key[1], key[2], key[3]}));
    // One digit short, at 31; the line after has all 32 but ends in a character that is not hex.
    EXPECT_FALSE(parseKeyHex("2342bb9efa38542c0af75647f29f615"));
    EXPECT_FALSE(parseKeyHex("2342bb9efa38542c0af75647f29f615g"));
}

TEST(Cast256, DecipheringInPlaceMatchesSeparateBuffers) {
    Cast256KeySchedule schedule;
    cast256SetKey(kDescriptionKey.data(), 128, schedule);
    std::uint8_t block[16];
    // The cast keeps the low eight bits: i = 7 gives 264, stored as 8.
    for (int i = 0; i < 16; ++i)
        block[i] = static_cast<std::uint8_t>(37 * i + 5);
    std::uint8_t separate[16];
    cast256DecryptBlock(block, separate, schedule);
    // Must come after the separate call, as it overwrites the input. A routine that wrote output
    // before it had read the whole block would differ here; the decryptBlock helper in the next
    // test also works in place.
    cast256DecryptBlock(block, block, schedule);
    EXPECT_EQ(std::memcmp(block, separate, 16), 0);
}

// ECB: each 16-byte block on its own, a short last block completed with zeros and written whole.
TEST(StreamDecipher, OutputIsTheInputInWholeBlocks) {
    const std::uint32_t* key = kDescriptionKey.data();
    Cast256KeySchedule schedule;
    cast256SetKey(key, 128, schedule);
    // Takes its block by value, so the zero padding and the in-place result never reach the
    // caller's bytes.
    auto decryptBlock = [&](Bytes block) {
        block.resize(16, 0);
        cast256DecryptBlock(block.data(), block.data(), schedule);
        return asString(block);
    };

    EXPECT_EQ(decipherStream("", key), "");

    const Bytes half = fromHex("00112233445566778899aabbccddeeff");
    Bytes two = half;
    two.insert(two.end(), half.begin(), half.end());
    const std::string out32 = decipherStream(asString(two), key);
    // Fatal, because substr throws when its start lies beyond the end of a shorter string.
    ASSERT_EQ(out32.size(), 32u);
    EXPECT_EQ(out32.substr(0, 16), out32.substr(16, 16)) << "equal blocks decipher alike";
    EXPECT_EQ(out32.substr(0, 16), decryptBlock(half));

    Bytes three = two;
    // One byte past two blocks: 33 bytes in, 48 out, with the first 32 unchanged by the extra one.
    three.push_back(0x5a);
    const std::string out33 = decipherStream(asString(three), key);
    ASSERT_EQ(out33.size(), 48u);
    EXPECT_EQ(out33.substr(0, 32), out32);
    EXPECT_EQ(out33.substr(32), decryptBlock(Bytes{0x5a}));
}

TEST(StreamDecipher, WithoutKeyTakesTheDefaultKey) {
    const std::string cipher = asString(fromHex("0f1e2d3c4b5a69788796a5b4c3d2e1f0"));
    EXPECT_EQ(decipherStream(cipher, nullptr), decipherStream(cipher, kDefaultKey.data()));
    // The two keys must give different results, otherwise the line above could not tell which one
    // a null key selects.
    EXPECT_NE(decipherStream(cipher, nullptr), decipherStream(cipher, kDescriptionKey.data()));
}

// The build's encipher step followed by the module's decipherment gives the text back, padded
// with zeros to whole blocks, for lengths around the block size.
TEST(StreamDecipher, RoundTripsTheEncipherTool) {
    for (std::size_t length : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 33u, 1000u}) {
        SCOPED_TRACE(length);
        Bytes text(length);
        // Letters only, so no text byte can be mistaken for the zero padding.
        for (std::size_t i = 0; i < length; ++i)
            text[i] = static_cast<std::uint8_t>('a' + i % 26);
        const Bytes cipher = encipherEcb(text, kDescriptionKey.data());
        // Rounds up to whole blocks: 17 gives 32, 16 stays 16 and 0 stays 0, so an empty text
        // gains no padding block.
        ASSERT_EQ(cipher.size(), (length + 15) / 16 * 16);
        // Shorter texts have no full first block to compare, and begin() + 16 would run past their
        // end.
        if (length >= 16) {
            EXPECT_NE(Bytes(cipher.begin(), cipher.begin() + 16),
                      Bytes(text.begin(), text.begin() + 16));
        }
        std::string expected = asString(text);
        // The padding stays in the deciphered text: 17 letters come back followed by 15 zero
        // bytes, as the original length is not stored.
        expected.resize(cipher.size(), '\0');
        EXPECT_EQ(decipherStream(asString(cipher), kDescriptionKey.data()), expected);
    }
}
