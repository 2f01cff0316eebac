#pragma once
#include "platform/vst/VstAbi.h"

#include <string>
#include <utility>
#include <vector>

struct HostOptions {
    std::string module;
    std::string input;
    std::string output;
    VstInt32 blockSize = 512;
    float sampleRate = 44100.0f; // info only; process takes the file's rate
    std::vector<std::pair<VstInt32, float>> parameters;
    bool compensate = false;
    bool progress = false;     // forced on; otherwise only on a terminal for long files
    double seconds = -1.0;     // editor: how long to run; negative until the window is closed
    std::string png;           // editor: where to save a screenshot, if anywhere
    std::string loadChunk;     // chunk: a chunk file to restore first
    std::string saveChunk;     // chunk: where to save the chunk last
    bool programChunk = false; // chunk: the current program's chunk instead of the bank's
};

// Each answers the process exit code.
int runInfo(const HostOptions& options);
int runProcess(const HostOptions& options);
int runEditor(const HostOptions& options);
int runChunk(const HostOptions& options);
