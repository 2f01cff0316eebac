#include "engine/declick/DelayRing.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <stdexcept>

namespace {

constexpr int kSpan = 256;

} // namespace

DelayRing::DelayRing(int channels, int length, int delay)
    : m_nDelay(delay > 0 ? delay : length / 2), m_nLength(length), m_nChannels(channels),
      m_nWritePos(0), m_nReadPos(0) {
    // A delay of the full length would read the sample just written: no delay at all.
    if (channels < 1 || length < 2 || m_nDelay >= length)
        throw std::invalid_argument(
            "delay ring needs a channel, a length of 2 and a delay below it");
    m_pfSamples = std::make_unique<float[]>(static_cast<std::size_t>(channels) *
                                            static_cast<std::size_t>(length));
    m_ppfBuffer = std::make_unique<float*[]>(static_cast<std::size_t>(channels));
    for (int c = 0; c < channels; ++c)
        m_ppfBuffer[c] = m_pfSamples.get() + static_cast<std::ptrdiff_t>(c) * length;
    m_pfSpan = std::make_unique<float[]>(static_cast<std::size_t>(kSpan));
    m_nReadPos = m_nLength - m_nDelay;
}

DelayRing::~DelayRing() = default;

int DelayRing::step(float* samples) {
    const int w = m_nWritePos;
    const int r = m_nReadPos;
    for (int c = 0; c < m_nChannels; ++c) {
        float* ring = m_ppfBuffer[c];
        ring[w] = samples[c];
        samples[c] = ring[r];
    }
    m_nWritePos = w + 1 == m_nLength ? 0 : w + 1;
    m_nReadPos = r + 1 == m_nLength ? 0 : r + 1;
    return r;
}

int DelayRing::stepBlock(float* const* io, int count) {
    int last = m_nReadPos == 0 ? m_nLength - 1 : m_nReadPos - 1;
    for (int i = 0; i < count;) {
        const int w = m_nWritePos;
        const int r = m_nReadPos;
        // Within a span neither position wraps, and a sample written in it is read out no
        // sooner than the delay later, after the span: reading the whole span out before
        // writing it equals stepping sample by sample.
        const int n = std::min({count - i, m_nLength - w, m_nLength - r, m_nDelay, kSpan});
        float* span = m_pfSpan.get();
        for (int c = 0; c < m_nChannels; ++c) {
            float* ring = m_ppfBuffer[c];
            float* x = io[c] + i;
            std::copy_n(ring + r, n, span);
            std::copy_n(x, n, ring + w);
            std::copy_n(span, n, x);
        }
        m_nWritePos = w + n == m_nLength ? 0 : w + n;
        m_nReadPos = r + n == m_nLength ? 0 : r + n;
        last = r + n - 1;
        i += n;
    }
    return last;
}

namespace {

// Copies count samples of a ring of length n between ring positions start.. and a flat array,
// in at most two spans.
template <typename Copy>
void spans(int n, int start, int count, Copy copy) {
    assert(0 <= start && start <= n && 0 <= count && count <= n);
    if (start == n)
        start = 0;
    const int first = std::min(count, n - start);
    copy(start, 0, first);
    copy(0, first, count - first);
}

} // namespace

int DelayRing::readBefore(float* dst, int channel, int count, int end) const {
    assert(0 <= end && end <= m_nLength && 0 <= count && count <= m_nLength);
    int start = end - count;
    if (start < 0)
        start += m_nLength;
    return readFrom(dst, channel, count, start);
}

int DelayRing::readFrom(float* dst, int channel, int count, int start) const {
    assert(0 <= channel && channel < m_nChannels);
    const float* ring = m_ppfBuffer[channel];
    spans(m_nLength, start, count,
          [&](int at, int offset, int n) { std::copy_n(ring + at, n, dst + offset); });
    return 0;
}

int DelayRing::writeAt(const float* src, int channel, int count, int start) {
    assert(0 <= channel && channel < m_nChannels);
    float* ring = m_ppfBuffer[channel];
    spans(m_nLength, start, count,
          [&](int at, int offset, int n) { std::copy_n(src + offset, n, ring + at); });
    return 0;
}

void DelayRing::clear() {
    std::fill_n(m_pfSamples.get(),
                static_cast<std::size_t>(m_nChannels) * static_cast<std::size_t>(m_nLength), 0.0f);
}
