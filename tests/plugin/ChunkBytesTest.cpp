// The program and bank chunks byte for byte: hosts keep these blocks in their projects, and a
// build on any machine must write and read the same bytes.
#include "plugin/product/WKSorvaneOpcodes.h"
#include "plugin/product/WKSorvanePlugIn.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

constexpr int kProgramBytes = 76;
constexpr int kPrograms = 10;
constexpr int kNameOffset = 12;

VstIntPtr quietHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

// Normalised values as IEEE-754 singles, most significant byte first.
const Bytes kHalf{0x3F, 0x00, 0x00, 0x00};
const Bytes kQuarter{0x3E, 0x80, 0x00, 0x00};
const Bytes kOne{0x3F, 0x80, 0x00, 0x00};
const Bytes kZero{0x00, 0x00, 0x00, 0x00};

// Any value, most significant byte first, worked out from its bits.
Bytes bigEndian(float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    return {static_cast<unsigned char>(bits >> 24), static_cast<unsigned char>(bits >> 16),
            static_cast<unsigned char>(bits >> 8), static_cast<unsigned char>(bits)};
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

struct Program {
    Bytes values; // the first twelve bytes
    std::string name;
};

// Program j of a chunk: its values, and its name, which must end inside its 64 bytes.
Program programAt(const unsigned char* chunk, int j) {
    const unsigned char* p = chunk + kProgramBytes * j;
    const void* nul = std::memchr(p + kNameOffset, 0, kProgramBytes - kNameOffset);
    return {Bytes(p, p + kNameOffset),
            nul ? std::string(reinterpret_cast<const char*>(p + kNameOffset)) : "<no NUL>"};
}

struct Effect {
    WKSorvanePlugIn fx{quietHost};
    Effect() { EXPECT_TRUE(fx.initialize()); }
    void set(float threshold, float sensitivity, float listen) {
        fx.setParameter(kThreshold, threshold);
        fx.setParameter(kSensitivity, sensitivity);
        fx.setParameter(kListen, listen);
    }
};

} // namespace

TEST(ChunkBytes, AProgramIsItsValuesBigEndianThenItsName) {
    Effect e;
    e.set(0.5f, 0.25f, 1.0f);
    void* data = nullptr;
    ASSERT_EQ(e.fx.getChunk(&data, true), kProgramBytes);
    const Program p = programAt(static_cast<const unsigned char*>(data), 0);
    EXPECT_EQ(p.values, concat({kHalf, kQuarter, kOne}));
    EXPECT_EQ(p.name, "Init 1");
}

TEST(ChunkBytes, ABankIsTheTenProgramsBackToBack) {
    Effect e;
    // The description's defaults, 20 and 75 of 0..100 and off, as the store normalises them.
    const Bytes defaults =
        concat({bigEndian(e.fx.getParameter(kThreshold)),
                bigEndian(e.fx.getParameter(kSensitivity)), bigEndian(e.fx.getParameter(kListen))});
    ASSERT_EQ(defaults[0], 0x3E) << "about 0.2";
    e.fx.setProgram(3);
    e.set(0.5f, 0.25f, 1.0f);
    char name[] = "Scratchy 78";
    e.fx.setProgramName(name);
    void* data = nullptr;
    ASSERT_EQ(e.fx.getChunk(&data, false), kProgramBytes * kPrograms);
    const auto* bank = static_cast<const unsigned char*>(data);
    for (int j = 0; j < kPrograms; ++j) {
        const Program p = programAt(bank, j);
        if (j == 3) {
            EXPECT_EQ(p.values, concat({kHalf, kQuarter, kOne}));
            EXPECT_EQ(p.name, "Scratchy 78");
        } else {
            EXPECT_EQ(p.values, defaults) << "program " << j;
            EXPECT_EQ(p.name, "Init " + std::to_string(j + 1));
        }
    }
}

TEST(ChunkBytes, ChunksFromTheHostAreReadBigEndian) {
    Effect e;
    Bytes program = concat({kQuarter, kHalf, kOne});
    const std::string name = "From the host";
    program.insert(program.end(), name.begin(), name.end());
    program.resize(kProgramBytes, 0);
    e.fx.setChunk(program.data(), kProgramBytes, true);
    EXPECT_EQ(e.fx.getParameter(kThreshold), 0.25f);
    EXPECT_EQ(e.fx.getParameter(kSensitivity), 0.5f);
    EXPECT_EQ(e.fx.getParameter(kListen), 1.0f);

    // A bank: program 0, the current one, is applied at once; program 1 is the one above.
    Bytes bank = concat({kOne, kQuarter, kZero});
    bank.resize(kProgramBytes, 0);
    bank.insert(bank.end(), program.begin(), program.end());
    bank.resize(static_cast<std::size_t>(kProgramBytes * kPrograms), 0);
    e.fx.setChunk(bank.data(), static_cast<VstInt32>(bank.size()), false);
    EXPECT_EQ(e.fx.getParameter(kThreshold), 1.0f);
    EXPECT_EQ(e.fx.getParameter(kSensitivity), 0.25f);
    EXPECT_EQ(e.fx.getParameter(kListen), 0.0f);
    e.fx.setProgram(1);
    EXPECT_EQ(e.fx.getParameter(kThreshold), 0.25f);
    char text[64] = {};
    e.fx.getProgramName(text);
    EXPECT_STREQ(text, "From the host");
}
