// The hop-at-once dither against the generator drawn one by one.
#include "engine/declick/HopDither.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

TEST(HopDither, HopsEqualDrawsOneByOne) {
    for (const int channels : {1, 2, 3, 6, 8}) {
        SCOPED_TRACE(channels);
        constexpr int kHop = 256;
        HopDither dither(channels, kHop);
        std::uint32_t state = 0x2545F491u, reference = state;
        std::vector<float> hop(static_cast<std::size_t>(channels * kHop));
        std::vector<float> expected(hop.size());
        // The state carries over from hop to hop, so later hops also test where the previous one
        // left it.
        for (int h = 0; h < 3; ++h) {
            dither.drawHop(state, hop.data());
            // Draws run across the channels before moving on in time, but each channel is stored
            // contiguously: with 2 channels the fourth draw lands at index 257.
            for (int j = 0; j < kHop; ++j)
                for (int c = 0; c < channels; ++c)
                    expected[static_cast<std::size_t>(c * kHop + j)] = HopDither::draw(reference);
            ASSERT_EQ(std::memcmp(hop.data(), expected.data(), hop.size() * sizeof(float)), 0);
            ASSERT_EQ(state, reference);
        }
        // Jumping straight from the seed must match all three hops, 4608 draws for 6 channels.
        EXPECT_EQ(HopDither::advance(0x2545F491u, 3LL * channels * kHop), state);
    }
}
