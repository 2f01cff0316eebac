#pragma once
// Per-channel ring that delays every channel by a fixed number of steps and lets the repair
// read and overwrite samples while they wait. Positions are taken modulo the length; a
// position equal to the length counts as 0.
#include <memory>

class DelayRing {
public:
    // A delay of 0 or less means length / 2.
    DelayRing(int channels, int length, int delay);
    ~DelayRing();
    DelayRing(const DelayRing&) = delete;
    DelayRing& operator=(const DelayRing&) = delete;

    // Writes one frame (a sample per channel) and replaces it with the frame written `delay`
    // steps earlier. Answers the read position used.
    int step(float* samples);
    // The same as count steps on the frames io[0..channels)[i], i = 0..count-1, done channel by
    // channel in spans. Answers the read position of the last step (that of the previous step
    // when count is 0).
    int stepBlock(float* const* io, int count);

    int readBefore(float* dst, int channel, int count, int end) const; // end-count .. end-1
    int readFrom(float* dst, int channel, int count, int start) const;
    int writeAt(const float* src, int channel, int count, int start);
    void clear(); // samples only; positions stay

    int getLength() const { return m_nLength; }
    int getDelay() const { return m_nDelay; }
    int getChannels() const { return m_nChannels; }

private:
    int m_nDelay;
    int m_nLength;
    int m_nChannels;
    std::unique_ptr<float[]> m_pfSamples;  // channels x length, one block
    std::unique_ptr<float*[]> m_ppfBuffer; // each channel's ring, into m_pfSamples
    int m_nWritePos;
    int m_nReadPos;
};
