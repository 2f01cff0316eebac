/*
 * Checks encodePng, writePngFile and decodePng against each other and against PNG data built
 * without the encoder. Random surfaces go through the encoder and back, while foreignCases()
 * describes images in other colour types and depths, which writeRawPng turns into bytes for the
 * decoder beside a hand-written list of expected pixels. The refusal tests start from good data
 * and cut it, alter it or enlarge its dimensions, so that a refusal can be traced to that one
 * change. Random input comes from fixed seeds, so a failing case can be repeated.
 */
#include "GuiTestSupport.h"
#include "RawPngWriter.h"

#include "platform/gui/PngCodec.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace {

using guitest::RawPng;

TEST(PngCodec, RandomPixelsRoundTripBitExact) {
    std::mt19937 rng(11);
    for (CPoint size :
         {CPoint{1, 1}, CPoint{7, 3}, CPoint{64, 33}, CPoint{257, 5}, CPoint{2, 300}}) {
        // Noise has no repeated rows or symmetry to hide behind, so a swapped channel or a shifted
        // row shows up as a pixel difference.
        Surface image = guitest::randomSurface(size.x, size.y, rng);
        image.setPixel(0, 0, {123, 45, 67, 0}); // colour under alpha 0 survives too
        const std::vector<unsigned char> png = encodePng(image);
        ASSERT_FALSE(png.empty());
        const std::optional<Surface> back = decodePng(png);
        ASSERT_TRUE(back) << size;
        EXPECT_EQ(*back, image) << size;
    }
}

TEST(PngCodec, EmptySurfaceEncodesToNothing) {
    EXPECT_TRUE(encodePng(Surface()).empty());
    EXPECT_FALSE(writePngFile(Surface(), "/nonexistent-dir/x.png"));
}

TEST(PngCodec, WritesFileThatDecodesBack) {
    std::mt19937 rng(5);
    const Surface image = guitest::randomSurface(9, 4, rng);
    // The random number in the name keeps two test runs that share a temporary directory from
    // writing to the same file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("gui_png_" + std::to_string(std::random_device{}()) + ".png");
    ASSERT_TRUE(writePngFile(image, path.string()));
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                           std::istreambuf_iterator<char>()};
    // Removed as soon as the bytes are in memory, so a failed check below leaves no file behind.
    std::filesystem::remove(path);
    const std::optional<Surface> back = decodePng(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, image);
}

// A file of another colour type and what it must decode to.
struct ForeignCase {
    const char* name;
    RawPng png;
    std::vector<CColor> expected; // row-major
};

// One value in all three colour channels, opaque unless told otherwise. The casts keep the low 8
// bits, so v and a have to lie in 0 to 255.
CColor grey(int v, int a = 255) {
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v), static_cast<uint8_t>(v),
            static_cast<uint8_t>(a)};
}

// Each case is positional: width, height, colour type, bit depth, interlaced, palette, palette
// alpha, transparent colour, rows. The expected pixels are written out by hand rather than
// computed with the decoder, and there must be width * height of them, because the test indexes
// them without a size check.
std::vector<ForeignCase> foreignCases() {
    std::vector<ForeignCase> cases;
    auto add = [&](const char* name, RawPng png, std::vector<CColor> expected) {
        cases.push_back({name, std::move(png), std::move(expected)});
    };
    // The samples 1, 0, 0, 1 pack into the high half of one byte, 0x90. Grey of a low depth has to
    // be stretched to the full range, so a 1 becomes 255, not 1.
    add("grey1",
        {4, 1, PNG_COLOR_TYPE_GRAY, 1, false, {}, {}, {}, {guitest::packRow({1, 0, 0, 1}, 1)}},
        {grey(255), grey(0), grey(0), grey(255)});
    // Two bits give four levels 255 / 3 = 85 apart, so sample 2 becomes 170.
    add("grey2",
        {4, 1, PNG_COLOR_TYPE_GRAY, 2, false, {}, {}, {}, {guitest::packRow({0, 1, 2, 3}, 2)}},
        {grey(0), grey(85), grey(170), grey(255)});
    // Four bits give steps of 255 / 15 = 17, so 7 becomes 119. Three samples fill 12 bits, which
    // leaves the low half of the second byte as padding that must not turn into a fourth pixel.
    add("grey4",
        {3, 1, PNG_COLOR_TYPE_GRAY, 4, false, {}, {}, {}, {guitest::packRow({0, 7, 15}, 4)}},
        {grey(0), grey(119), grey(255)});
    add("grey8", {2, 2, PNG_COLOR_TYPE_GRAY, 8, false, {}, {}, {}, {{0, 77}, {200, 255}}},
        {grey(0), grey(77), grey(200), grey(255)});
    // Multiplying by 257 repeats a byte in both halves: 3 * 257 is 0x0303. Such samples come down
    // to the same 8-bit value whether the decoder drops the low byte or scales and rounds, so the
    // case doesn't depend on that choice.
    add("grey16",
        {2, 1, PNG_COLOR_TYPE_GRAY, 16, false, {}, {}, {}, {guitest::row16({3 * 257, 250 * 257})}},
        {grey(3), grey(250)});
    // The last field of png_color_16 is the grey level that counts as transparent. The sample 7
    // gets alpha 0 but keeps its colour, and its neighbours 6 and 8 stay opaque.
    add("grey8 tRNS",
        {3, 1, PNG_COLOR_TYPE_GRAY, 8, false, {}, {}, png_color_16{0, 0, 0, 0, 7}, {{6, 7, 8}}},
        {grey(6), grey(7, 0), grey(8)});
    add("grey-alpha8", {2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {}, {}, {}, {{10, 20, 30, 40}}},
        {grey(10, 20), grey(30, 40)});
    add("grey-alpha16",
        {1,
         1,
         PNG_COLOR_TYPE_GRAY_ALPHA,
         16,
         false,
         {},
         {},
         {},
         {guitest::row16({99 * 257, 128 * 257})}},
        {grey(99, 128)});
    add("rgb8", {2, 1, PNG_COLOR_TYPE_RGB, 8, false, {}, {}, {}, {{1, 2, 3, 4, 5, 6}}},
        {{1, 2, 3, 255}, {4, 5, 6, 255}});
    // The transparent colour has to match in all three channels. The second pixel (4, 5, 6) does
    // and gets alpha 0, with its colour kept.
    add("rgb8 tRNS",
        {2,
         1,
         PNG_COLOR_TYPE_RGB,
         8,
         false,
         {},
         {},
         png_color_16{0, 4, 5, 6, 0},
         {{1, 2, 3, 4, 5, 6}}},
        {{1, 2, 3, 255}, {4, 5, 6, 0}});
    add("rgb16",
        {1,
         1,
         PNG_COLOR_TYPE_RGB,
         16,
         false,
         {},
         {},
         {},
         {guitest::row16({257, 128 * 257, 65535})}},
        {{1, 128, 255, 255}});
    // The first pixel has alpha 0 but colour 0, 255, 9, so the case fails if colour is multiplied
    // by alpha or cleared on the way.
    add("rgba16",
        {2,
         1,
         PNG_COLOR_TYPE_RGB_ALPHA,
         16,
         false,
         {},
         {},
         {},
         {guitest::row16({0, 65535, 257 * 9, 0, 257 * 200, 257 * 100, 257 * 50, 257 * 25})}},
        {{0, 255, 9, 0}, {200, 100, 50, 25}});
    const std::vector<png_color> palette{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 8, 7}};
    // The transparency list may be shorter than the palette: entries 0 and 1 take alpha 0 and 128,
    // and entries 2 and 3, which it doesn't reach, are opaque.
    add("palette8 tRNS",
        {4, 1, PNG_COLOR_TYPE_PALETTE, 8, false, palette, {0, 128}, {}, {{0, 1, 2, 3}}},
        {{255, 0, 0, 0}, {0, 255, 0, 128}, {0, 0, 255, 255}, {9, 8, 7, 255}});
    // Indices must be unpacked but not stretched as grey samples are: index 3 stays 3 and picks
    // (9, 8, 7). They run backwards, so reading a byte from its low bits would reverse the
    // picture.
    add("palette2",
        {4,
         1,
         PNG_COLOR_TYPE_PALETTE,
         2,
         false,
         palette,
         {},
         {},
         {guitest::packRow({3, 2, 1, 0}, 2)}},
        {{9, 8, 7, 255}, {0, 0, 255, 255}, {0, 255, 0, 255}, {255, 0, 0, 255}});

    // Interlaced: big enough for every Adam7 pass to hold pixels.
    {
        RawPng png{13, 11, PNG_COLOR_TYPE_RGB_ALPHA, 8, true, {}, {}, {}, {}};
        std::vector<CColor> expected;
        for (png_uint_32 y = 0; y < png.height; ++y) {
            std::vector<png_byte> row;
            for (png_uint_32 x = 0; x < png.width; ++x) {
                // Red gives the column and green the row, so a pixel put in the wrong place by an
                // interlace pass can't pass for its neighbour. The largest values are 12 * 19 =
                // 228, 10 * 23 = 230 and 12 * 10 = 120, and alpha goes no lower than 233, so
                // nothing wraps.
                const CColor c{static_cast<uint8_t>(x * 19), static_cast<uint8_t>(y * 23),
                               static_cast<uint8_t>(x * y), static_cast<uint8_t>(255 - x - y)};
                row.insert(row.end(), {c.red, c.green, c.blue, c.alpha});
                expected.push_back(c);
            }
            // Rows are handed over whole and in image order even here; png_write_image splits them
            // into the Adam7 passes.
            png.rows.push_back(row);
        }
        add("rgba8 interlaced", png, expected);
    }
    {
        // Nine 4-bit indices take 36 bits, so each row ends in half a byte of padding. The
        // one-entry alpha list makes index 0 translucent and leaves the others opaque.
        RawPng png{9, 9, PNG_COLOR_TYPE_PALETTE, 4, true, palette, {50}, {}, {}};
        std::vector<CColor> expected;
        for (png_uint_32 y = 0; y < png.height; ++y) {
            std::vector<int> samples;
            for (png_uint_32 x = 0; x < png.width; ++x) {
                const int i = static_cast<int>((x + y) % 4);
                samples.push_back(i);
                const png_color p = palette[static_cast<std::size_t>(i)];
                expected.push_back(
                    {p.red, p.green, p.blue, static_cast<uint8_t>(i == 0 ? 50 : 255)});
            }
            png.rows.push_back(guitest::packRow(samples, 4));
        }
        add("palette4 interlaced", png, expected);
    }
    return cases;
}

TEST(PngCodec, OtherColourTypesDepthsAndInterlacingExpandToRgba8) {
    for (const ForeignCase& c : foreignCases()) {
        SCOPED_TRACE(c.name);
        const std::vector<unsigned char> file = guitest::writeRawPng(c.png);
        // An empty result means libpng refused the description, which is a mistake in the case and
        // not in the decoder.
        ASSERT_FALSE(file.empty());
        const std::optional<Surface> image = decodePng(file);
        ASSERT_TRUE(image);
        ASSERT_EQ(image->width(), static_cast<CCoord>(c.png.width));
        ASSERT_EQ(image->height(), static_cast<CCoord>(c.png.height));
        for (CCoord y = 0; y < image->height(); ++y)
            for (CCoord x = 0; x < image->width(); ++x)
                EXPECT_EQ(image->pixel(x, y),
                          c.expected[static_cast<std::size_t>(y * image->width() + x)])
                    << x << "," << y;
    }
}

// The generator is seeded anew on each call, so both tests that use this work on the same picture.
std::vector<unsigned char> samplePng() {
    std::mt19937 rng(3);
    return encodePng(guitest::randomSurface(16, 12, rng));
}

TEST(PngCodec, EveryTruncationIsRefused) {
    const std::vector<unsigned char> png = samplePng();
    // The whole file has to decode first, or the refusals below would prove nothing about the cut.
    ASSERT_TRUE(decodePng(png));
    for (std::size_t n = 0; n < png.size(); ++n)
        EXPECT_FALSE(decodePng(std::span(png).first(n))) << n << " of " << png.size();
}

TEST(PngCodec, CorruptBytesAreRefused) {
    const std::vector<unsigned char> png = samplePng();
    // Every single-byte change in the signature, the header, the image data and the end chunk
    // breaks either the signature or a checksum.
    for (std::size_t i = 0; i < png.size(); ++i) {
        std::vector<unsigned char> bad = png;
        // XOR with a non-zero mask is sure to change the byte, whatever it held.
        bad[i] ^= 0x5A;
        EXPECT_FALSE(decodePng(bad)) << "byte " << i;
    }
    std::mt19937 rng(8);
    // The junk keeps the genuine 8-byte signature, so it has to be refused for what follows and
    // not at the first check.
    std::vector<unsigned char> junk(png.begin(), png.begin() + 8);
    for (int i = 0; i < 500; ++i)
        junk.push_back(static_cast<unsigned char>(rng()));
    EXPECT_FALSE(decodePng(junk));
    EXPECT_FALSE(decodePng({}));
}

// Builds one PNG chunk: big-endian length, four type letters, data, big-endian CRC. The length
// counts the data alone, so {'k', 0, 'v'} gives the length bytes 0, 0, 0, 3 and a chunk of 3 + 12
// = 15 bytes. The type must have at least four characters.
std::vector<unsigned char> chunk(const char* type, const std::vector<unsigned char>& data) {
    std::vector<unsigned char> out;
    out.reserve(data.size() + 12);
    const auto length = static_cast<uint32_t>(data.size());
    for (int shift : {24, 16, 8, 0})
        out.push_back(static_cast<unsigned char>(length >> shift));
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(type[i]));
    for (unsigned char b : data)
        out.push_back(b);
    // The CRC covers the type and the data but not the length, hence the start at offset 4 and the
    // 4 extra bytes.
    const uLong crc = crc32(0, out.data() + 4, static_cast<uInt>(data.size() + 4));
    for (int shift : {24, 16, 8, 0})
        out.push_back(static_cast<unsigned char>(crc >> shift));
    return out;
}

TEST(PngCodec, AncillaryChunksAreSkipped) {
    std::mt19937 rng(21);
    const Surface image = guitest::randomSurface(5, 4, rng);
    std::vector<unsigned char> png = encodePng(image);
    // Text, compressed text that would inflate to 16 MiB, a broken colour profile and a private
    // chunk, all between the header and the image data.
    std::vector<unsigned char> zeros(16u << 20, 0);
    std::vector<unsigned char> packed(compressBound(static_cast<uLong>(zeros.size())));
    // Goes in as the room available and comes back as the compressed length, to which the buffer
    // is then cut.
    uLongf packedSize = static_cast<uLongf>(packed.size());
    ASSERT_EQ(compress(packed.data(), &packedSize, zeros.data(), static_cast<uLong>(zeros.size())),
              Z_OK);
    packed.resize(packedSize);
    // A zTXt chunk starts with the keyword, its terminating zero and the compression method 0; the
    // zlib stream follows.
    std::vector<unsigned char> ztxt{'k', 0, 0};
    ztxt.insert(ztxt.end(), packed.begin(), packed.end());
    std::vector<unsigned char> extra;
    // The lower-case first letter of each type marks the chunk as ancillary, which is what allows
    // a decoder to pass over it.
    for (const auto& c : {chunk("tEXt", {'k', 0, 'v'}), chunk("zTXt", ztxt),
                          chunk("iCCP", {'p', 0, 0, 1, 2, 3}), chunk("prVt", {9, 9, 9})})
        extra.insert(extra.end(), c.begin(), c.end());
    // 8 bytes of signature and 25 of IHDR: length 4, type 4, data 13, CRC 4.
    png.insert(png.begin() + 8 + 25, extra.begin(), extra.end()); // after IHDR
    const std::optional<Surface> back = decodePng(png);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, image);
}

// A valid 1-bit grey file of that size whose pixels are all black: tiny on disk, large decoded.
std::vector<unsigned char> blackGrey1(png_uint_32 w, png_uint_32 h) {
    RawPng png{w, h, PNG_COLOR_TYPE_GRAY, 1, false, {}, {}, {}, {}};
    // A row is rounded up to whole bytes: a width of 16385 needs 2049.
    png.rows.assign(h, std::vector<png_byte>((w + 7) / 8, 0));
    return guitest::writeRawPng(png);
}

TEST(PngCodec, SizeLimitsRefuseValidButHugeImages) {
    // The decoded size cap: 16384 x 1024 x 4 bytes is exactly 64 MiB.
    const std::optional<Surface> atCap = decodePng(blackGrey1(16384, 1024));
    ASSERT_TRUE(atCap);
    // Reading the last pixel shows that the image at the cap was decoded to its far corner.
    EXPECT_EQ(atCap->pixel(16383, 1023), kBlackCColor);
    EXPECT_FALSE(decodePng(blackGrey1(16384, 1025)));
    // The side cap.
    EXPECT_FALSE(decodePng(blackGrey1(16385, 1)));
    EXPECT_FALSE(decodePng(blackGrey1(1, 16385)));
}

TEST(PngCodec, HeaderClaimingAbsurdSizeIsRefusedBeforeAnyData) {
    // Signature and a header of 2^31-1 x 2^31-1 with a correct checksum, then nothing.
    std::vector<unsigned char> png{0x89, 'P',  'N',  'G',  '\r', '\n', 0x1A, '\n', 0,    0,
                                   0,    13,   'I',  'H',  'D',  'R',  0x7F, 0xFF, 0xFF, 0xFF,
                                   0x7F, 0xFF, 0xFF, 0xFF, 8,    6,    0,    0,    0};
    // Offset 12 skips the signature and the length; 17 bytes are the type and the 13 bytes of
    // header data. With a matching CRC the header can't be refused as merely damaged.
    const uLong crc = crc32(0, png.data() + 12, 17);
    for (int shift : {24, 16, 8, 0})
        png.push_back(static_cast<unsigned char>(crc >> shift));
    EXPECT_FALSE(decodePng(png));
}

} // namespace
