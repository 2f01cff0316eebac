#pragma once
// Multichannel delay line with a settable delay, and a latency-matched bypass on top of it.
#include "dsp/ProcessSamples.h"

#include <algorithm>
#include <cstring>

namespace standardLib {

// The ring is twice the maximum delay; the write position runs m_nDelay samples ahead of the
// read position. Samples that enter and leave within one call skip the ring.
template <typename T>
class CDelay : public CProcessSamplesBasis<T> {
    using Base = CProcessSamplesBasis<T>;

public:
    CDelay(int channels, int maxDelay)
        : Base(channels, channels, maxDelay), m_nLength(std::max(1, 2 * maxDelay)),
          m_nWritePos(maxDelay), m_nDelay(maxDelay), m_ring(channels, std::max(1, 2 * maxDelay)) {}

    void processFrame(T* in, T* out) override {
        for (int c = 0; c < this->m_nInputs; ++c) {
            m_ring[c][m_nWritePos] = in[c];
            out[c] = m_ring[c][m_nReadPos];
        }
        m_nWritePos = (m_nWritePos + 1) % m_nLength;
        m_nReadPos = (m_nReadPos + 1) % m_nLength;
    }

    // Works in place too: the input's tail is stored before the move, the head is written last.
    void process(T** in, T** out, int n) override {
        const int a = std::min(n, m_nDelay);
        write(in, n - a, a);
        if (n > a)
            for (int c = 0; c < this->m_nInputs; ++c)
                std::memmove(out[c] + a, in[c], sizeof(T) * static_cast<std::size_t>(n - a));
        read(out, 0, a);
    }
    int getLatency() override { return m_nDelay; }
    void reset() override { m_ring.fill(T{}); }

    // 0 <= d <= the maximum delay; restarts the line from silence.
    virtual void setDelay(int d) {
        m_nDelay = d;
        m_nReadPos = (m_nWritePos + m_nLength - d) % m_nLength;
        reset();
    }
    virtual void write(T** src, int offset, int count) {
        transfer(count, m_nWritePos, [&](int c, int pos, int done, int chunk) {
            std::copy_n(src[c] + offset + done, chunk, m_ring[c] + pos);
        });
    }
    virtual void read(T** dst, int offset, int count) {
        transfer(count, m_nReadPos, [&](int c, int pos, int done, int chunk) {
            std::copy_n(m_ring[c] + pos, chunk, dst[c] + offset + done);
        });
    }

protected:
    // At most two chunks per channel: up to the end of the ring, then on from position 0.
    template <typename Copy>
    void transfer(int count, int& position, Copy copy) {
        for (int done = 0; done < count;) {
            const int chunk = std::min(count - done, m_nLength - position);
            for (int c = 0; c < this->m_nInputs; ++c)
                copy(c, position, done, chunk);
            done += chunk;
            position = (position + chunk) % m_nLength;
        }
    }

    int m_nLength;
    int m_nReadPos = 0;
    int m_nWritePos;
    int m_nDelay;
    CBuffer2D<T> m_ring;
};

// While the switch is on the caller gets the input delayed; while it is off the line keeps running
// into its own scratch and the caller's output is left alone.
template <typename T>
class CBypass : public CDelay<T> {
public:
    CBypass(int channels, int maxDelay, int maxBlock)
        : CDelay<T>(channels, maxDelay), m_scratch(channels, maxBlock) {}

    // With the switch off, n must not exceed maxBlock.
    void process(T** in, T** out, int n) override {
        CDelay<T>::process(in, m_bBypass ? out : m_scratch.data(), n);
    }
    void setBypass(bool on) { m_bBypass = on; }
    bool isBypassed() const { return m_bBypass; }

private:
    CBuffer2D<T> m_scratch;
    bool m_bBypass = false;
};

} // namespace standardLib
