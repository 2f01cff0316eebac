#pragma once
// The engine's dither: a xorshift32 drawn sample by sample, channel 0 first, mapped to a uniform
// +-5e-7. A whole hop is drawn at once, as sixteen stretches of the sequence side by side, each
// started from the generator's state jumped ahead: the generator is linear over bits, so a jump
// of any fixed length is one table lookup per byte.
#include <cstdint>
#include <memory>

class HopDither {
public:
    // hop must be a multiple of 64.
    HopDither(int channels, int hop);
    ~HopDither();
    HopDither(const HopDither&) = delete;
    HopDither& operator=(const HopDither&) = delete;

    // The next channels x hop draws from state, which is left past them: out[c * hop + j] takes
    // the draw of sample j, channel c.
    void drawHop(std::uint32_t& state, float* out);

    // One draw, the reference the hop follows.
    static float draw(std::uint32_t& state) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The top 15 bits give 0..32767.
        const float r = static_cast<float>(static_cast<int>(state >> 17));
        return (r * (1.0f / 32767.0f) - 0.5f) * 1e-6f;
    }
    static std::uint32_t advance(std::uint32_t state, long long steps);

private:
    static constexpr int kLanes = 16;
    std::uint32_t jump(std::uint32_t state) const;

    int m_nChannels;
    int m_nHop;
    // Draws per stretch, and the jump over one stretch: entry [b][v] is the jump of v << 8 b.
    int m_nStretch;
    std::uint32_t m_jumpTable[4][256];
    // The draws of the sixteen stretches, in groups of four lanes interleaved as they come out.
    std::unique_ptr<float[]> m_pfLanes;
};
