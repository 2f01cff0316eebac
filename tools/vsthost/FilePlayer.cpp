/*
 * Feeds a sound file to a hosted effect in step with elapsed time, looping at its end. The
 * constructor loads the whole file, splits it into one buffer per effect input and readies the
 * effect; each play call then turns seconds into owed frames and processes blocks until less than
 * one block is owed.
 */
#include "FilePlayer.h"

#include "SoundFile.h"

#include <algorithm>
#include <memory>

FilePlayer::FilePlayer(HostedEffect& host, const std::string& path, VstInt32 blockSize)
    : m_host(host), m_nBlock(blockSize) {
    std::string error;
    const auto file = vsthost::SoundReader::open(path, error);
    // An empty file is refused because play takes the position modulo the frame count.
    if (!file || file->frames() <= 0 || file->channels() < 1)
        throw HostError("cannot read " + path);
    const int fileChannels = file->channels();
    m_nRate = file->rate();
    m_nFrames = static_cast<std::size_t>(file->frames());
    std::vector<float> frames(m_nFrames * static_cast<std::size_t>(fileChannels));
    file->read(frames.data(), file->frames());

    const int inputs = std::max(host.effect().numInputs, 0);
    const int outputs = std::max(host.effect().numOutputs, 0);
    m_channels.assign(static_cast<std::size_t>(inputs), std::vector<float>(m_nFrames, 0.0f));
    // Surplus file channels are dropped, and surplus inputs stay silent.
    for (int c = 0; c < std::min(inputs, fileChannels); ++c)
        for (std::size_t i = 0; i < m_nFrames; ++i)
            m_channels[static_cast<std::size_t>(c)][i] =
                frames[i * static_cast<std::size_t>(fileChannels) + static_cast<std::size_t>(c)];
    m_outputs.assign(static_cast<std::size_t>(outputs),
                     std::vector<float>(static_cast<std::size_t>(blockSize)));
    m_in.resize(m_channels.size());
    // These pointers stay valid only while the output buffers are not resized.
    for (auto& channel : m_outputs)
        m_out.push_back(channel.data());

    host.setSampleRate(static_cast<float>(m_nRate));
    host.setBlockSize(blockSize);
    host.resume();
}

void FilePlayer::play(double seconds) {
    m_fOwed += seconds * m_nRate;
    // The remainder carries over: 1470 owed frames with blocks of 512 run two blocks and leave 446
    // for the next call.
    while (m_fOwed >= m_nBlock) {
        // The last block before the loop point is shortened: 1000 frames run as 512, then 488, and
        // the position returns to 0.
        const std::size_t n =
            std::min<std::size_t>(static_cast<std::size_t>(m_nBlock), m_nFrames - m_nPosition);
        for (std::size_t c = 0; c < m_channels.size(); ++c)
            m_in[c] = m_channels[c].data() + m_nPosition;
        m_host.processReplacing(m_in.data(), m_out.data(), static_cast<VstInt32>(n));
        m_nPosition = (m_nPosition + n) % m_nFrames;
        m_fOwed -= static_cast<double>(n);
    }
}
