// The VST 2.4 factory: the one place that makes the product's effect for a host.
#include "platform/vst/VstEntry.h"
#include "plugin/product/WKSorvanePlugIn.h"

#include <memory>

AudioEffect* createEffectInstance(audioMasterCallback host) {
    try {
        auto effect = std::make_unique<WKSorvanePlugIn>(host);
        if (effect->initialize())
            return effect.release();
    } catch (...) {
        // Nothing may cross into the host; no effect is the answer.
    }
    return nullptr;
}
