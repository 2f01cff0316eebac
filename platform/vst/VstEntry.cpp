#include "platform/vst/VstEntry.h"

namespace {

AEffect* createForHost(audioMasterCallback audioMaster) noexcept {
    if (!audioMaster)
        return nullptr;
    try {
        if (audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0)
            return nullptr;
        AudioEffect* effect = createEffectInstance(audioMaster);
        return effect ? effect->getAeffect() : nullptr;
    } catch (...) {
        return nullptr;
    }
}

} // namespace

#if defined(_WIN32)
#define SORVANE_VST_EXPORT extern "C" __declspec(dllexport)
#else
#define SORVANE_VST_EXPORT extern "C" __attribute__((visibility("default")))
#endif

SORVANE_VST_EXPORT AEffect* VSTPluginMain(audioMasterCallback audioMaster) {
    return createForHost(audioMaster);
}

SORVANE_VST_EXPORT AEffect* MAIN(audioMasterCallback audioMaster) {
    return createForHost(audioMaster);
}

// Older hosts look up "main". C++ reserves that name for the program's main function, so the
// symbol gets its name from the assembler label instead, or on Windows from the .def file.
#if defined(_WIN32)
extern "C" AEffect* vstLegacyMain(audioMasterCallback audioMaster);
#else
SORVANE_VST_EXPORT AEffect* vstLegacyMain(audioMasterCallback audioMaster) __asm__("main");
#endif
AEffect* vstLegacyMain(audioMasterCallback audioMaster) {
    return createForHost(audioMaster);
}
