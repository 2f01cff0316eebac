// sorvane-host: loads a VST 2.4 module by path and describes it, runs a WAV file through it,
// shows its editor or saves and restores its state.
#include "Commands.h"
#include "HostedEffect.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace {

void usage() {
    std::fprintf(
        stderr,
        "usage: sorvane-host info <module> [--rate HZ] [--block N] [--param I=V]...\n"
        "       sorvane-host process <module> <in.wav> <out.wav> [--block N]\n"
        "                    [--param I=V]... [--compensate] [--progress]\n"
        "       sorvane-host editor <module> [--seconds S] [--png FILE] [--input FILE]\n"
        "       sorvane-host chunk <module> [--load FILE] [--param I=V]... [--save FILE]\n"
        "                    [--program]\n"
        "  <module>      the VST 2.4 module's file (.so on Linux, .dll on Windows)\n"
        "  --param I=V   sets parameter I to the normalised value V (0..1) first\n"
        "  --compensate  drops the reported initial delay and flushes the tail, so the\n"
        "                output has the input's length and lines up with it\n"
        "  --seconds S   runs the editor for S seconds instead of until it is closed\n"
        "  --png FILE    saves what the editor shows as a PNG file (with --input, at\n"
        "                the end of the run)\n"
        "  --input FILE  plays the file through the effect in real time, looping, while\n"
        "                the editor is open\n"
        "  --load FILE   restores the effect's chunk from the file first\n"
        "  --save FILE   saves the effect's chunk to the file last\n"
        "  --program     the current program's chunk instead of the whole bank's\n");
}

// Accepts a decimal number only if it fills the text to its end and lies within low..high; out
// keeps its value on failure. strtol stops at the first foreign character, so "12x" leaves end at
// the 'x' and an empty text leaves end at its start.
bool parseInt(const char* text, long low, long high, long& out) {
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it, so an old error would otherwise reject
    // a good number.
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (errno || end == text || *end != '\0' || value < low || value > high)
        return false;
    out = value;
    return true;
}

bool parseSeconds(const char* text, double& out) {
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || *end != '\0' || !std::isfinite(value) || value < 0.0 || value > 86400.0)
        return false;
    out = value;
    return true;
}

// Splits at the first '=', so "3=0.5" gives index 3 and value 0.5. The index limit of 1 << 30 fits
// a VstInt32.
bool parseParameter(const char* text, std::pair<VstInt32, float>& out) {
    const char* equals = std::strchr(text, '=');
    if (!equals)
        return false;
    const std::string index(text, equals);
    long i = 0;
    if (!parseInt(index.c_str(), 0, 1 << 30, i))
        return false;
    char* end = nullptr;
    const float value = std::strtof(equals + 1, &end);
    // Rejects an empty value, trailing characters, "nan" and "inf", and also "1e99", which strtof
    // turns into infinity.
    if (end == equals + 1 || *end != '\0' || !std::isfinite(value))
        return false;
    out = {static_cast<VstInt32>(i), value};
    return true;
}

bool parseArguments(int argc, char** argv, std::string& command, HostOptions& options) {
    if (argc < 3)
        return false;
    command = argv[1];
    options.module = argv[2];
    int next = 3;
    if (command == "process") {
        if (argc < 5)
            return false;
        options.input = argv[3];
        options.output = argv[4];
        next = 5;
    } else if (command != "info" && command != "editor" && command != "chunk") {
        return false;
    }
    for (int i = next; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        long number = 0;
        if (arg == "--block" && hasValue && parseInt(argv[i + 1], 1, 1 << 20, number)) {
            options.blockSize = static_cast<VstInt32>(number);
            ++i;
        } else if (arg == "--rate" && hasValue && parseInt(argv[i + 1], 1, 1 << 24, number)) {
            options.sampleRate = static_cast<float>(number);
            ++i;
        } else if (arg == "--param" && hasValue) {
            std::pair<VstInt32, float> parameter;
            if (!parseParameter(argv[++i], parameter))
                return false;
            options.parameters.push_back(parameter);
        } else if (arg == "--compensate") {
            options.compensate = true;
        } else if (arg == "--progress") {
            options.progress = true;
        } else if (arg == "--seconds" && hasValue && parseSeconds(argv[i + 1], options.seconds)) {
            ++i;
        } else if (arg == "--png" && hasValue) {
            options.png = argv[++i];
        } else if (arg == "--input" && hasValue && command == "editor") {
            options.input = argv[++i];
        } else if (arg == "--load" && hasValue && command == "chunk") {
            options.loadChunk = argv[++i];
        } else if (arg == "--save" && hasValue && command == "chunk") {
            options.saveChunk = argv[++i];
        } else if (arg == "--program" && command == "chunk") {
            options.programChunk = true;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::string command;
    HostOptions options;
    if (!parseArguments(argc, argv, command, options)) {
        usage();
        return 1;
    }
    try {
        if (command == "editor")
            return runEditor(options);
        if (command == "chunk")
            return runChunk(options);
        return command == "info" ? runInfo(options) : runProcess(options);
    } catch (const HostError& error) {
        std::fprintf(stderr, "sorvane-host: %s\n", error.what());
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "sorvane-host: %s\n", error.what());
        return 4;
    }
}
