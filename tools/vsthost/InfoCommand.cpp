/*
 * Prints a description of one effect to standard output, from its identity and flags to its
 * parameters and programs. runInfo() loads the effect, applies the requested rate, block size and
 * parameter values, then reads plain facts from the AEffect struct and asks for the rest through
 * the dispatcher. The program list comes after the parameters because programNames() may have to
 * switch programs, which could change the values shown. A module that fails to load leaves as a
 * HostError for the caller to report.
 */
#include "Commands.h"
#include "HostedEffect.h"

#include <cctype>
#include <cstdio>

namespace {

// Takes the bytes from the highest down, so 0x41626331 becomes "Abc1". Bytes that cannot be
// printed show as '?', which keeps the result at four characters.
std::string fourCC(VstInt32 id) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto c = static_cast<unsigned char>((static_cast<std::uint32_t>(id) >> shift) & 0xFF);
        text += std::isprint(c) ? static_cast<char>(c) : '?';
    }
    return text;
}

// The names are indexed by category value, so their order is fixed and the table must have at
// least kPlugCategMaxCount entries. Negative or larger answers give "?".
const char* categoryName(VstIntPtr category) {
    static const char* const kNames[] = {"Unknown",     "Effect",  "Synth",  "Analysis",
                                         "Mastering",   "Spatial", "RoomFx", "SurroundFx",
                                         "Restoration", "Offline", "Shell",  "Generator"};
    return category >= 0 && category < kPlugCategMaxCount ? kNames[category] : "?";
}

void printFlags(VstInt32 flags) {
    static const struct {
        VstInt32 bit;
        const char* name;
    } kFlags[] = {{effFlagsHasEditor, "HasEditor"},
                  {effFlagsCanReplacing, "CanReplacing"},
                  {effFlagsProgramChunks, "ProgramChunks"},
                  {effFlagsIsSynth, "IsSynth"},
                  {effFlagsNoSoundInStop, "NoSoundInStop"},
                  {effFlagsCanDoubleReplacing, "CanDoubleReplacing"}};
    // The raw value comes first, so bits that have no name in the table can still be seen.
    std::printf("flags: 0x%x", static_cast<unsigned>(flags));
    for (const auto& f : kFlags)
        if (flags & f.bit)
            std::printf(" %s", f.name);
    std::printf("\n");
}

std::vector<std::string> programNames(HostedEffect& host) {
    std::vector<std::string> names;
    const VstInt32 count = host.effect().numPrograms;
    bool indexed = true;
    // Stops at the first index the effect answers with zero. With no programs the loop does not
    // run, indexed stays true and an empty list is returned without touching the current program.
    for (VstInt32 i = 0; i < count && indexed; ++i) {
        VstIntPtr answer = 0;
        names.push_back(host.text(effGetProgramNameIndexed, i, -1, &answer));
        indexed = answer != 0;
    }
    if (indexed)
        return names;
    // Without indexed names, visit each program and come back to the current one.
    names.clear();
    const VstIntPtr current = host.dispatch(effGetProgram);
    for (VstInt32 i = 0; i < count; ++i) {
        host.dispatch(effSetProgram, 0, i);
        names.push_back(host.text(effGetProgramName));
    }
    host.dispatch(effSetProgram, 0, current);
    return names;
}

} // namespace

int runInfo(const HostOptions& options) {
    HostedEffect host(options.module);
    host.setSampleRate(options.sampleRate);
    host.setBlockSize(options.blockSize);
    for (const auto& [index, value] : options.parameters)
        host.setParameter(index, value);

    // This refers to the effect's live struct, not a copy, so a field read later shows what the
    // effect has written since.
    const AEffect& e = host.effect();
    std::printf("module: %s (entry %s)\n", options.module.c_str(), host.entryName().c_str());
    std::printf("name: %s\n", host.text(effGetEffectName).c_str());
    std::printf("vendor: %s\n", host.text(effGetVendorString).c_str());
    std::printf("product: %s\n", host.text(effGetProductString).c_str());
    std::printf("vendor version: %ld\n", static_cast<long>(host.dispatch(effGetVendorVersion)));
    std::printf("unique id: '%s' (0x%08x)\n", fourCC(e.uniqueID).c_str(),
                static_cast<unsigned>(e.uniqueID));
    std::printf("version: %d\n", e.version);
    std::printf("vst version: %ld\n", static_cast<long>(host.dispatch(effGetVstVersion)));
    const VstIntPtr category = host.dispatch(effGetPlugCategory);
    std::printf("category: %ld (%s)\n", static_cast<long>(category), categoryName(category));
    printFlags(e.flags);
    std::printf("inputs: %d\noutputs: %d\n", e.numInputs, e.numOutputs);

    // An effect may settle its delay only when switched on, so initialDelay is read between
    // resume() and suspend().
    host.resume();
    std::printf("initial delay after resume: %d samples at %.0f Hz\n", e.initialDelay,
                static_cast<double>(host.sampleRate()));
    host.suspend();

    std::printf("parameters: %d\n", e.numParams);
    for (VstInt32 i = 0; i < e.numParams; ++i) {
        const float value = host.getParameter(i);
        // The strings from text() are temporaries that last until the printf call ends, so their
        // c_str() pointers must not be kept beyond it.
        std::printf("  %d %s = %.6g [%s %s]%s\n", i, host.text(effGetParamName, i).c_str(),
                    static_cast<double>(value), host.text(effGetParamDisplay, i).c_str(),
                    host.text(effGetParamLabel, i).c_str(),
                    host.dispatch(effCanBeAutomated, i) ? "" : " (not automatable)");
    }
    const auto names = programNames(host);
    std::printf("programs: %d (current %ld)\n", e.numPrograms,
                static_cast<long>(host.dispatch(effGetProgram)));
    for (std::size_t i = 0; i < names.size(); ++i)
        std::printf("  %zu %s\n", i, names[i].c_str());
    return 0;
}
