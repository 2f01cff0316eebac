/*
 * Checks version comparison and formatting. Fields are compared from the first to the last as
 * signed numbers, and support means one exact version, not a minimum.
 */
#include "dsp/LibraryVersion.h"

#include <gtest/gtest.h>

using standardLib::LibraryVersion;

TEST(LibraryVersion, RangeIsTheExactVersion) {
    struct Case {
        LibraryVersion v;
        bool supported;
    };
    // Near misses on both sides: 2007.10.14.99 shows that a large last field cannot make up for a
    // smaller one before it.
    const Case cases[] = {
        {{2007, 10, 15, 0}, true},   {{2007, 10, 15, 1}, false},  {{2007, 10, 16, 0}, false},
        {{2008, 1, 1, 0}, false},    {{2007, 10, 14, 99}, false}, {{2007, 9, 30, 0}, false},
        {{2007, 10, 15, -1}, false}, {{-1, 10, 15, 0}, false},    {{2007, 11, -5, -5}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(standardLib::isVersionSupported(c.v), c.supported)
            << standardLib::formatVersion(c.v);
}

TEST(LibraryVersion, OrdersFieldByFieldAsSignedIntegers) {
    // An unsigned comparison would place -1 above 0.
    EXPECT_LT((LibraryVersion{2007, 10, 15, -1}), (LibraryVersion{2007, 10, 15, 0}));
    // The second field decides, 9 against 10, before the 99s are looked at.
    EXPECT_LT((LibraryVersion{2007, 9, 99, 99}), (LibraryVersion{2007, 10, 0, 0}));
    EXPECT_EQ(standardLib::formatVersion({2007, 10, 15, 0}), "2007. 10. 15. 0");
}
