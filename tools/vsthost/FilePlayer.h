#pragma once
// Plays a sound file through an effect in real time, looping, with the output discarded: what a
// host does while the user watches the editor.
#include "HostedEffect.h"

#include <string>
#include <vector>

class FilePlayer {
public:
    // Reads the whole file and switches the effect on at its rate; throws HostError when the file
    // cannot be read.
    FilePlayer(HostedEffect& host, const std::string& path, VstInt32 blockSize);

    // Plays the next `seconds` of the file, in host blocks.
    void play(double seconds);

private:
    HostedEffect& m_host;
    std::vector<std::vector<float>> m_channels; // the effect's inputs, the file's channels first
    std::vector<std::vector<float>> m_outputs;
    std::vector<float*> m_in, m_out;
    std::size_t m_nFrames = 0;
    std::size_t m_nPosition = 0;
    double m_fOwed = 0.0; // frames due but not yet played
    int m_nRate = 44100;
    VstInt32 m_nBlock;
};
