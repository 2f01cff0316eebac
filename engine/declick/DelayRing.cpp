#include "engine/declick/DelayRing.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <stdexcept>

#if defined(__SSE2__) || defined(_M_X64)
#include <xmmintrin.h>
#endif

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

namespace {

// Writes x into the ring at w and hands back what the ring held at r, sample after sample. The
// write span starts either at least n after the read span or before it, so each ring position
// is read before a write reaches it, also four at a time.
void exchange(float* ring, int r, int w, float* x, int n) {
    int j = 0;
#if defined(__SSE2__) || defined(_M_X64)
    for (; j + 4 <= n; j += 4) {
        const __m128 held = _mm_loadu_ps(ring + r + j);
        _mm_storeu_ps(ring + w + j, _mm_loadu_ps(x + j));
        _mm_storeu_ps(x + j, held);
    }
#endif
    for (; j < n; ++j) {
        const float held = ring[r + j];
        ring[w + j] = x[j];
        x[j] = held;
    }
}

} // namespace

int DelayRing::stepBlock(float* const* io, int count) {
    int last = m_nReadPos == 0 ? m_nLength - 1 : m_nReadPos - 1;
    for (int i = 0; i < count;) {
        const int w = m_nWritePos;
        const int r = m_nReadPos;
        // Within a span neither position wraps, and a sample written in it is read out no
        // sooner than the delay later, after the span: exchanging the span equals stepping
        // sample by sample.
        const int n = std::min({count - i, m_nLength - w, m_nLength - r, m_nDelay});
        for (int c = 0; c < m_nChannels; ++c)
            exchange(m_ppfBuffer[c], r, w, io[c] + i, n);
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
