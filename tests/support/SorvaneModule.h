#pragma once
// The built product module (SORVANE_MODULE_PATH), loaded once per test executable.
#include "support/VstModule.h"

namespace testing_support {

// The product's channels in and out before any arrangement.
inline constexpr int kModuleChannels = 6;

inline const VstModule& sorvaneModule() {
    static VstModule m(SORVANE_MODULE_PATH);
    return m;
}

} // namespace testing_support
