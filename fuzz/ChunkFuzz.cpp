// The effect's chunk loading with hostile input: any size, any bytes, program or bank, followed
// by what a host does next (read the parameters and texts back, save, process a block).
#include "platform/vst/VstEntry.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

VstIntPtr host(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

AudioEffect* effect() {
    // One effect for the whole run: chunks must never leave it in a state the next one can hurt.
    static AudioEffect* fx = [] {
        AudioEffect* e = createEffectInstance(host);
        AEffect* a = e->getAeffect();
        a->dispatcher(a, effOpen, 0, 0, nullptr, 0.0f);
        a->dispatcher(a, effMainsChanged, 0, 1, nullptr, 0.0f);
        return e;
    }();
    return fx;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    AEffect* a = effect()->getAeffect();
    const bool isPreset = data[0] & 1;
    // Sizes near the real ones matter most; the exact ones come from the seeds.
    std::vector<std::uint8_t> chunk(data + 1, data + size);
    a->dispatcher(a, effSetChunk, isPreset ? 1 : 0, static_cast<VstIntPtr>(chunk.size()),
                  chunk.data(), 0.0f);
    char text[256];
    for (VstInt32 k = 0; k < a->numParams; ++k) {
        volatile float v = a->getParameter(a, k);
        (void)v;
        a->dispatcher(a, effGetParamDisplay, k, 0, text, 0.0f);
    }
    a->dispatcher(a, effGetProgramName, 0, 0, text, 0.0f);
    void* saved = nullptr;
    a->dispatcher(a, effGetChunk, 0, 0, &saved, 0.0f);
    float samples[6][64] = {};
    float* io[6];
    for (int c = 0; c < 6; ++c)
        io[c] = samples[c];
    a->processReplacing(a, io, io, 64);
    return 0;
}
