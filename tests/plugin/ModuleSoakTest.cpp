// The module's whole life, a thousand times over, through its entry point only: create, switch
// on, process, open the editor, idle, close it, switch off, close. Run under AddressSanitizer,
// this finds what leaks or outlives its owner.
#include "support/Blocks.h"
#include "support/VstModule.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace testing_support;

TEST(ModuleSoak, AThousandLivesWithTheEditorOpen) {
    static VstModule module(SORVANE_MODULE_PATH);
    Channels x = randomSignal(6, 512, 3, 0.25f), y = zeros(6, 512);
    for (std::size_t c = 0; c < x.size(); ++c)
        x[c][100] = 0.9f; // a click
    auto pi = pointersAt(x, 0), po = pointersAt(y, 0);
    for (int life = 0; life < 1000; ++life) {
        HostedEffect fx(module);
        fx.start(44100.0f, 512);
        fx.process(pi.data(), po.data(), 512);
        ASSERT_EQ(fx.dispatch(effEditOpen, 0, 0, nullptr), 1) << life;
        fx.dispatch(effEditIdle);
        fx.process(pi.data(), po.data(), 512);
        fx.dispatch(effEditIdle);
        fx.dispatch(effEditClose);
        fx.dispatch(effMainsChanged, 0, 0);
    }
    for (const auto& ch : y)
        for (float v : ch)
            ASSERT_TRUE(std::isfinite(v));
}
