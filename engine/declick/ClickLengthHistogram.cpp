#include "engine/declick/ClickLengthHistogram.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>

ClickLengthHistogram::ClickLengthHistogram(int bins, float decay) : m_nBins(bins), m_fDecay(decay) {
    if (bins < 1)
        throw std::invalid_argument("histogram needs at least one bin");
    // make_unique zeroes the array, so counting can start without clear().
    m_pfBins = std::make_unique<float[]>(static_cast<std::size_t>(bins));
}

ClickLengthHistogram::~ClickLengthHistogram() = default;

// With 16 bins, lengths up to 3 share bin 0, 4 and 5 go to bin 1, and 32 upward to bin 15.
int ClickLengthHistogram::binOf(int length, int bins) {
    int b = (length >> 1) - 1; // arithmetic shift: negative lengths land below 0 and clamp there
    if (b >= bins)
        b = bins - 1;
    if (b < 0)
        b = 0;
    return b;
}

void ClickLengthHistogram::add(const int* lengths, int count) {
    for (int i = 0; i < count; ++i)
        m_pfBins[binOf(lengths[i], m_nBins)] += 1.0f;
    // A bin left alone would decay through the subnormal range, where every multiplication
    // takes the slow path for the hundreds of updates it needs to reach 0; far below anything a
    // meter shows, it is 0 at once.
    for (int b = 0; b < m_nBins; ++b) {
        const float v = m_pfBins[b] * m_fDecay;
        m_pfBins[b] = v < kNegligibleCount ? 0.0f : v;
    }
}

// The caller provides room for m_nBins floats.
void ClickLengthHistogram::copyTo(float* out) const {
    std::copy_n(m_pfBins.get(), m_nBins, out);
}

void ClickLengthHistogram::clear() {
    std::fill_n(m_pfBins.get(), m_nBins, 0.0f);
}
