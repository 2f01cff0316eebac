/*
 * Checks how click lengths are sorted into bins and how the counts fade. A length first picks its
 * bin; an update then adds one per length and multiplies the bins by the decay once. The
 * step-by-step expectations repeat the same float operations in the same order, so they can be
 * compared exactly.
 */
#include "engine/declick/ClickLengthHistogram.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// The -1 fill exposes a bin that copyTo did not write.
std::vector<float> bins(const ClickLengthHistogram& h) {
    std::vector<float> out(static_cast<std::size_t>(h.getBins()), -1.0f);
    h.copyTo(out.data());
    return out;
}

} // namespace

TEST(ClickLengthHistogram, LengthToBin) {
    struct Case {
        int length, bin;
    };
    // The pairs follow length / 2 - 1, held between 0 and bins - 1: 7 gives 2, 31 gives 14 and
    // 1000 stops at 15.
    const Case cases[] = {{0, 0},     {1, 0},  {2, 0},   {3, 0},       {4, 1},       {5, 1},
                          {6, 2},     {7, 2},  {30, 14}, {31, 14},     {32, 15},     {33, 15},
                          {1000, 15}, {-1, 0}, {-6, 0},  {INT_MIN, 0}, {INT_MAX, 15}};
    for (const Case& c : cases)
        EXPECT_EQ(ClickLengthHistogram::binOf(c.length, 16), c.bin) << "length " << c.length;
    EXPECT_EQ(ClickLengthHistogram::binOf(40, 1), 0);
}

TEST(ClickLengthHistogram, CountsThenDecaysOncePerUpdate) {
    ClickLengthHistogram h(16, 0.97f);
    EXPECT_EQ(bins(h), std::vector<float>(16, 0.0f));

    const int two = 2;
    h.add(&two, 1);
    std::vector<float> expected(16, 0.0f);
    expected[0] = 0.97f;
    EXPECT_EQ(bins(h), expected);

    // Every length of one update counts before the single decay.
    const int several[] = {3, 40, 9, 2};
    // Of 16 bins, 3 and 2 fall in bin 0, 9 in bin 3 and 40 in bin 15.
    h.add(several, 4);
    expected[0] = ((0.97f + 1.0f) + 1.0f) * 0.97f;
    expected[3] = 0.97f;
    expected[15] = 0.97f;
    EXPECT_EQ(bins(h), expected);

    // An update without lengths still decays.
    h.add(nullptr, 0);
    for (float& v : expected)
        v *= 0.97f;
    EXPECT_EQ(bins(h), expected);

    h.clear();
    EXPECT_EQ(bins(h), std::vector<float>(16, 0.0f));
}

TEST(ClickLengthHistogram, OneLengthPerUpdateSettlesAtDecayOverOneMinusDecay) {
    // A settled bin satisfies x = (x + 1) * 0.97, which is about 32.33.
    ClickLengthHistogram h(16, 0.97f);
    const int length = 12;
    for (int i = 0; i < 2000; ++i)
        h.add(&length, 1);
    // 0.97 / 0.03; the float iteration settles within a few ulps of it.
    EXPECT_NEAR(h.getBin(ClickLengthHistogram::binOf(length, 16)), 0.97 / 0.03, 1e-3);
    EXPECT_EQ(h.getBin(0), 0.0f);
}
