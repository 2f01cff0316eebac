/*
 * Pins down the contract of the sample buffers: new storage is zeroed, channel queries refuse bad
 * indices, and a failed resize leaves an empty buffer that can be used again. Output arguments
 * start with a wrong value, so a call that writes nothing shows up.
 */
#include "dsp/Buffer.h"

#include <gtest/gtest.h>

using standardLib::CBuffer;
using standardLib::CBuffer2D;

TEST(Buffer2D, IsZeroedAndAnswersItsChannels) {
    CBuffer2D<float> b(2, 4);
    for (int r = 0; r < 2; ++r)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(b[r][i], 0.0f);
    int n = -1;
    EXPECT_TRUE(b.getNumChannels(&n));
    EXPECT_EQ(n, 2);
    void* p = nullptr;
    EXPECT_TRUE(b.getChannel(1, &p));
    EXPECT_EQ(p, b[1]);
    // One index just past the end and one below zero; p is made non-null first to prove that the
    // refusal clears it.
    for (int bad : {2, -1}) {
        p = &n;
        EXPECT_FALSE(b.getChannel(bad, &p));
        EXPECT_EQ(p, nullptr);
    }
}

TEST(Buffer2D, ResizeDropsContentsAndZeroes) {
    CBuffer2D<float> b(3, 5);
    // Old contents of 7 would show up if the resize kept them.
    b.fill(7.0f);
    b.resize(4, 9);
    ASSERT_EQ(b.rows(), 4);
    ASSERT_EQ(b.cols(), 9);
    for (int r = 0; r < 4; ++r)
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(b[r][i], 0.0f);
    // Rows are distinct storage.
    b[0][8] = 1.0f;
    // b[0][8] is the last column of row 0, so rows spaced too closely would let it land in row 1.
    EXPECT_EQ(b[1][0], 0.0f);
}

TEST(Buffer2D, EmptyBufferIsHarmless) {
    CBuffer2D<float> empty;
    int n = -1;
    empty.getNumChannels(&n);
    EXPECT_EQ(n, 0);
    empty.fill(1.0f);
    void* p = nullptr;
    EXPECT_FALSE(empty.getChannel(0, &p));

    CBuffer2D<float> zeroRows(0, 16);
    zeroRows.getNumChannels(&n);
    EXPECT_EQ(n, 0);
    zeroRows.fill(1.0f);
}

TEST(Buffer2D, FailedResizeThrowsAndLeavesAConsistentEmptyBuffer) {
    CBuffer2D<float> b(2, 4);
    // A negative size is reported as bad_alloc too, and the old 2 by 4 contents are gone
    // afterwards.
    EXPECT_THROW(b.resize(-1, 4), std::bad_alloc);
    EXPECT_EQ(b.rows(), 0);
    EXPECT_EQ(b.data(), nullptr);
    b.fill(1.0f); // must not touch a missing table
    // 2^30 rows of 2^30 floats make 2^62 bytes, and the element count alone overflows an int.
    EXPECT_THROW(b.resize(1 << 30, 1 << 30), std::bad_alloc);
    EXPECT_EQ(b.rows(), 0);
    b.resize(1, 1); // usable again
    EXPECT_EQ(b[0][0], 0.0f);
}

TEST(Allocate2D, RefusesNegativeSizesWithANullTable) {
    float** t = reinterpret_cast<float**>(&t);
    standardLib::allocate2D(&t, 2, -3);
    EXPECT_EQ(t, nullptr);
    // Freeing a null table must be allowed.
    standardLib::free2D(t);
}

TEST(PointerBuffer, HoldsNullsAndIsOneChannel) {
    CBuffer<float*> b(6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(b[i], nullptr);
    void* p = nullptr;
    // A buffer of pointers counts as one channel whose data is the pointer table itself, however
    // many entries it has.
    EXPECT_TRUE(b.getChannel(0, &p));
    EXPECT_EQ(p, b.data());
    EXPECT_FALSE(b.getChannel(1, &p));
    EXPECT_EQ(p, nullptr);
    int n = 0;
    b.getNumChannels(&n);
    EXPECT_EQ(n, 1);
}
