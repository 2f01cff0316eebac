// `chunk`: the effect's state as hosts save and restore it. Restores a chunk from a file, sets
// parameters, lists every parameter and saves the chunk, each step when asked; so one module's
// chunk can be read by another build of it and compared.
#include "Commands.h"
#include "HostedEffect.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// An empty file counts as success and leaves bytes empty. Reaching the end is normal here, so only
// bad(), a real read error, is reported.
bool readBytes(const std::string& path, std::vector<char>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool writeBytes(const std::string& path, const void* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    // A failed open needs no check of its own: the write then does nothing and the stream still
    // converts to false.
    return static_cast<bool>(out);
}

} // namespace

// The order is fixed: restore, set, list, save. The list and the saved chunk therefore both
// reflect the restored state with the given parameters on top. Exits with 3 when a file cannot be
// read or written and 2 when the effect yields no chunk.
int runChunk(const HostOptions& options) {
    HostedEffect host(options.module);
    host.setSampleRate(options.sampleRate);
    host.setBlockSize(options.blockSize);
    const AEffect& e = host.effect();
    // Only a note: the chunk calls are still tried, and their answers show what the effect does.
    if (!(e.flags & effFlagsProgramChunks))
        std::fprintf(stderr, "note: the effect does not declare program chunks\n");
    // The index argument of both chunk opcodes selects the kind: 1 for the current program, 0 for
    // the whole bank.
    const VstInt32 kind = options.programChunk ? 1 : 0;
    const char* kindName = options.programChunk ? "program" : "bank";

    if (!options.loadChunk.empty()) {
        std::vector<char> bytes;
        if (!readBytes(options.loadChunk, bytes)) {
            std::fprintf(stderr, "cannot read %s\n", options.loadChunk.c_str());
            return 3;
        }
        // The answer is printed but not judged, so a zero does not stop the run.
        const VstIntPtr answer =
            host.dispatch(effSetChunk, kind, static_cast<VstIntPtr>(bytes.size()), bytes.data());
        std::printf("loaded %s chunk: %zu bytes (answer %ld)\n", kindName, bytes.size(),
                    static_cast<long>(answer));
    }
    // Applied in the order given, so a repeated index ends with its last value.
    for (const auto& [index, value] : options.parameters)
        host.setParameter(index, value);

    std::printf("parameters: %d\n", e.numParams);
    // Nine significant digits identify a float exactly, so two lists can be compared as text.
    for (VstInt32 i = 0; i < e.numParams; ++i)
        std::printf("  %d %s = %.9g [%s %s]\n", i, host.text(effGetParamName, i).c_str(),
                    static_cast<double>(host.getParameter(i)),
                    host.text(effGetParamDisplay, i).c_str(),
                    host.text(effGetParamLabel, i).c_str());

    if (!options.saveChunk.empty()) {
        void* data = nullptr;
        // The effect stores the address of its own buffer in data and returns the size. The bytes
        // are written out before any further call to the effect, and are not freed here.
        const VstIntPtr size = host.dispatch(effGetChunk, kind, 0, &data);
        if (size <= 0 || !data) {
            std::fprintf(stderr, "the effect gave no %s chunk\n", kindName);
            return 2;
        }
        if (!writeBytes(options.saveChunk, data, static_cast<std::size_t>(size))) {
            std::fprintf(stderr, "cannot write %s\n", options.saveChunk.c_str());
            return 3;
        }
        std::printf("saved %s chunk: %ld bytes\n", kindName, static_cast<long>(size));
    }
    return 0;
}
