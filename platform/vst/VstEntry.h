#pragma once
// The module's entry points. A module built with sorvane_vst_module() gets VSTPluginMain, MAIN and
// main, all alike: they ask the host for its version (0 means no usable host) and hand back the
// AEffect of the effect that createEffectInstance makes, or null.
#include "platform/vst/AudioEffect.h"

// Defined once by the effect code: a new, initialised effect, or null.
AudioEffect* createEffectInstance(audioMasterCallback audioMaster);
