// The editor's bitmap table over the module's PNG resources 1001 to 1006.
#include "editor/framework/BitmapTable.h"
#include "platform/gui/Bitmap.h"

#include <gtest/gtest.h>

#include <vector>

TEST(BitmapTable, SlotsSpanTheIdentifiersWithHoles) {
    BitmapTable table;
    const int ids[] = {1003, 1001, 1006};
    EXPECT_EQ(table.build(ids, 3, -1, true), 0);
    EXPECT_EQ(table.getFirstId(), 1001);
    EXPECT_EQ(table.getCount(), 6);
    EXPECT_EQ(table.getBackgroundId(), 1001);
    const std::vector<int> slots{1001, -1, 1003, -1, -1, 1006};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(table.getSlotId(i), slots[static_cast<std::size_t>(i)]) << i;
    for (int id : {1001, 1003, 1006}) {
        ASSERT_NE(table.getBitmap(id), nullptr) << id;
        EXPECT_GT(table.getBitmap(id)->getWidth(), 0);
        EXPECT_FALSE(table.getBitmap(id)->getNoAlpha()) << "alpha on: blended";
    }
    for (int id : {1000, 1002, 1004, 1005, 1007, -1, 0, 1 << 30, -(1 << 30)})
        EXPECT_EQ(table.getBitmap(id), nullptr) << id;
    EXPECT_EQ(table.getBackgroundBitmap(), table.getBitmap(1001));
    table.releaseAll();
    EXPECT_EQ(table.getCount(), 0);
    EXPECT_EQ(table.getBitmap(1001), nullptr);
}

TEST(BitmapTable, EmptyRepeatedAndUnloadableIdentifiers) {
    BitmapTable table;
    EXPECT_EQ(table.getBitmap(1001), nullptr) << "empty table";
    table.releaseAll();
    EXPECT_EQ(table.getCount(), 0);
    EXPECT_EQ(table.build(nullptr, 0, -1, true), 0);
    EXPECT_EQ(table.getCount(), 0);

    // Repeats are taken once: every later identifier still gets its bitmap.
    const int repeated[] = {1002, 1001, 1002, 1003};
    table.build(repeated, 4, 1003, false);
    EXPECT_EQ(table.getCount(), 3);
    EXPECT_EQ(table.getBackgroundId(), 1003);
    for (int id : {1001, 1002, 1003}) {
        ASSERT_NE(table.getBitmap(id), nullptr) << id;
        EXPECT_TRUE(table.getBitmap(id)->getNoAlpha()) << "alpha off: copied";
    }
    table.releaseAll();

    // An identifier the module does not carry is a slot without a bitmap; an absurd spread
    // builds nothing rather than a giant table.
    const int missing[] = {1001, 1010};
    table.build(missing, 2, -1, true);
    EXPECT_EQ(table.getCount(), 10);
    EXPECT_EQ(table.getBitmap(1010), nullptr);
    table.releaseAll();
    const int spread[] = {1, 2000000000};
    table.build(spread, 2, -1, true);
    EXPECT_EQ(table.getCount(), 0);
}

TEST(BitmapTable, ReleaseAfterReleaseAllDropsNothingTwice) {
    // Each bitmap carries the table's reference and one of ours; after both releases ours must be
    // the last one left.
    BitmapTable table;
    const int ids[] = {1001, 1002};
    table.build(ids, 2, -1, true);
    CBitmap* a = table.getBitmap(1001);
    CBitmap* b = table.getBitmap(1002);
    a->remember();
    b->remember();
    table.releaseAll();
    table.release();
    EXPECT_EQ(a->getNbReference(), 1);
    EXPECT_EQ(b->getNbReference(), 1);
    a->forget();
    b->forget();
}
