// The effect object in process, for what no host request reaches before the editor exists: the
// automated setter that the editor's gestures and its reset button use.
#include "plugin/product/WKSorvaneOpcodes.h"
#include "plugin/product/WKSorvanePlugIn.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

std::vector<std::pair<VstInt32, float>> g_automated;

VstIntPtr recordingHost(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr, void*, float opt) {
    if (opcode == audioMasterAutomate)
        g_automated.emplace_back(index, opt);
    return opcode == audioMasterVersion ? 2400 : 0;
}

} // namespace

TEST(PluginAutomation, CoarseParametersReachTheHostAsOldThenNewValue) {
    WKSorvanePlugIn fx(recordingHost);
    ASSERT_TRUE(fx.initialize());

    // Listen has two steps: the host hears the old value first, then the new one.
    g_automated.clear();
    fx.setParameterAutomated(kListen, 1.0f);
    const std::vector<std::pair<VstInt32, float>> coarse{{kListen, 0.0f}, {kListen, 1.0f}};
    EXPECT_EQ(g_automated, coarse);
    EXPECT_EQ(fx.getParameter(kListen), 1.0f);

    // The threshold has a hundred steps: one notice.
    g_automated.clear();
    fx.setParameterAutomated(kThreshold, 0.5f);
    const std::vector<std::pair<VstInt32, float>> fine{{kThreshold, 0.5f}};
    EXPECT_EQ(g_automated, fine);
    EXPECT_EQ(fx.getParameter(kThreshold), 0.5f);
}
