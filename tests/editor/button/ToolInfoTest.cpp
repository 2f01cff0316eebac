// The tool record of the native tooltip follows the common-controls version.
#include "ButtonTestSupport.h"

#include "platform/gui/NativeButton.h"
#include "platform/gui/nativebutton/DrawnTooltip.h"

#include <gtest/gtest.h>

using gui::CommonControlsVersion;
using Status = gui::CommonControlsVersion::Status;

TEST(ToolInfo, RecordSizeFollowsTheCommonControlsVersion) {
    // The major number picks the size: 6 and above give 72, while 4 and 5 give 64 whatever the
    // minor number. A status other than ok gives 0 even beside a version of 6.0, so the status
    // must be looked at first.
    const struct {
        CommonControlsVersion version;
        uint32_t size;
    } cases[] = {
        {{Status::ok, 6, 0}, 72},       {{Status::ok, 6, 10}, 72},
        {{Status::ok, 7, 0}, 72},       {{Status::ok, 5, 80}, 64},
        {{Status::ok, 5, 82}, 64},      {{Status::ok, 4, 71}, 64},
        {{Status::notLoaded, 6, 0}, 0}, {{Status::noVersionExport, 0, 0}, 0},
        {{Status::failed, 6, 0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.version.major << "." << c.version.minor << " status "
                                        << static_cast<int>(c.version.status));
        // For an unknown version this is 0, and the check below then also shows that a record of
        // size 0 is refused.
        const uint32_t size = gui::toolInfoRecordSize(c.version);
        EXPECT_EQ(size, c.size);
        // The library takes the record we fill for it; an unknown version takes none.
        EXPECT_EQ(gui::toolInfoRecordAccepted(c.version, size), c.size != 0);
    }
}

TEST(ToolInfo, ALibraryBefore6RefusesTheNewerRecord) {
    const CommonControlsVersion v580{Status::ok, 5, 80};
    const CommonControlsVersion v600{Status::ok, 6, 0};
    EXPECT_FALSE(gui::toolInfoRecordAccepted(v580, gui::kToolInfoSizeV6));
    // Version 6 still takes the older, smaller records.
    for (uint32_t size : {gui::kToolInfoSizeV1, gui::kToolInfoSizeV3, gui::kToolInfoSizeV6})
        EXPECT_TRUE(gui::toolInfoRecordAccepted(v600, size)) << size;
    // Only known sizes pass, so this is no upper limit: 44 and 60 are below the accepted 72 and
    // are refused, as is 80 above it.
    for (uint32_t size : {0u, 44u, 60u, 80u})
        EXPECT_FALSE(gui::toolInfoRecordAccepted(v600, size)) << size;
}

TEST(ToolInfo, ThisPlatformReports6AndATestMaySayOtherwise) {
    const CommonControlsVersion platform = gui::commonControlsVersion();
    EXPECT_EQ(platform.status, Status::ok);
    EXPECT_EQ(platform.major, 6u);
    EXPECT_EQ(platform.minor, 0u);
    {
        // The override lasts to the end of this block. Its destructor puts the previous query
        // back, which the last check relies on.
        buttontest::VersionOverride old([] { return CommonControlsVersion{Status::ok, 5, 80}; });
        EXPECT_EQ(gui::commonControlsVersion().minor, 80u);
    }
    EXPECT_EQ(gui::commonControlsVersion().major, 6u);
}

TEST(ToolInfo, ToolTextIsWhatA512UnitBufferHolds) {
    const std::string ascii(600, 'a');
    // One of the 512 units is kept for the terminator, which leaves 511 characters of one unit
    // each.
    EXPECT_EQ(gui::fitToolText(ascii).size(), 511u);
    // Characters beyond the basic plane take two units and are never cut in half.
    std::string wide;
    for (int i = 0; i < 300; ++i)
        wide += "\xF0\x9F\x8E\xB5"; // U+1F3B5
    // 511 units hold 255 pairs, using 510, and the odd unit stays empty. The result is UTF-8 at
    // four bytes a character, so its size is 1020.
    EXPECT_EQ(gui::fitToolText(wide).size(), 255u * 4);
    EXPECT_EQ(gui::fitToolText("short"), "short");
}
