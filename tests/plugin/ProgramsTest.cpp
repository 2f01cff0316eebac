// The ten programs: their first names, and switching, which keeps what was changed in the
// program left and brings back what the next one holds.
#include "plugin/product/WKSorvaneOpcodes.h"
#include "plugin/product/WKSorvanePlugIn.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// Answers the version query with 2400 and gives 0 for the rest, so the effect can be built without
// a real host behind it.
VstIntPtr quietHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

using Values = std::array<float, 3>;

// Order matters: index 0 is threshold, 1 sensitivity, 2 listen, and the expected arrays below are
// filled by these indexes. They are compared exactly, so a value that was set must read back
// equal.
Values values(WKSorvanePlugIn& fx) {
    return {fx.getParameter(kThreshold), fx.getParameter(kSensitivity), fx.getParameter(kListen)};
}

} // namespace

TEST(Programs, TenProgramsNamedInit1ToInit10WithTheFirstCurrent) {
    WKSorvanePlugIn fx(quietHost);
    ASSERT_TRUE(fx.initialize());
    EXPECT_EQ(fx.getAeffect()->numPrograms, 10);
    EXPECT_EQ(fx.getProgram(), 0);
    const Values initial = values(fx);
    for (int j = 0; j < 10; ++j) {
        char name[64] = {};
        fx.getProgramNameOf(name, j);
        EXPECT_EQ(std::string(name), "Init " + std::to_string(j + 1));
        // No parameter is changed in this loop, so each switch shows what the program held from
        // the start.
        fx.setProgram(j);
        EXPECT_EQ(values(fx), initial) << "program " << j << " starts from the defaults";
    }
}

TEST(Programs, SwitchingKeepsTheChangeInTheProgramLeftAndRecallsTheNext) {
    WKSorvanePlugIn fx(quietHost);
    ASSERT_TRUE(fx.initialize());
    const Values defaults = values(fx);
    fx.setParameter(kThreshold, 0.5f);
    fx.setParameter(kListen, 1.0f);
    const Values first{0.5f, defaults[1], 1.0f};
    ASSERT_EQ(values(fx), first);

    fx.setProgram(3);
    EXPECT_EQ(fx.getProgram(), 3);
    EXPECT_EQ(values(fx), defaults) << "program 3 comes with its own values";
    fx.setParameter(kSensitivity, 0.25f);
    const Values third{defaults[0], 0.25f, defaults[2]};

    fx.setProgram(0);
    EXPECT_EQ(values(fx), first) << "the change made in program 0 was kept";
    fx.setProgram(3);
    EXPECT_EQ(values(fx), third) << "and so was the one made in program 3";

    // Numbers outside the table change nothing.
    for (int outside : {-1, 10, 1000}) {
        // -1 and 10 lie just outside the valid 0 to 9. Program 3 is current and holds a changed
        // sensitivity, so a fallback to program 0 or a reload of the defaults would show.
        fx.setProgram(outside);
        EXPECT_EQ(fx.getProgram(), 3);
        EXPECT_EQ(values(fx), third);
    }
}
