#include "engine/framework/AlgoBasis.h"

#include "dsp/Buffer.h"

#include <algorithm>
#include <functional>
#include <new>
#include <stdexcept>

CAlgoBasis::CAlgoBasis(int nInputs, int sampleRate, int nOutputs, int hostBlockSize)
    : m_nInputs(nInputs), m_nOutputs(nOutputs == 0 ? nInputs : nOutputs), m_nSampleRate(sampleRate),
      m_nHostBlockSize(hostBlockSize) {
    if (m_nInputs < 1 || m_nOutputs < 1)
        throw std::invalid_argument("algorithm object needs at least one channel");
    if (hostBlockSize < 1)
        throw std::invalid_argument("algorithm object needs a host block of at least one sample");
    // Allocated after the checks, since the destructor does not run when the constructor throws.
    standardLib::allocate2D(&m_ppfOutput, m_nOutputs, m_nHostBlockSize);
    if (!m_ppfOutput)
        throw std::bad_alloc();
}

CAlgoBasis::~CAlgoBasis() {
    standardLib::free2D(m_ppfOutput);
}

namespace {

// Whether [p, p + n) shares a sample with any of the first `count` outputs' blocks.
bool overlapsAny(const float* p, int n, float* const* outputs, int count) {
    const std::less<const float*> before;
    for (int c = 0; c < count; ++c) {
        const float* q = outputs[c];
        if (q && before(p, q + n) && before(q, p + n))
            return true;
    }
    return false;
}

} // namespace

void CAlgoBasis::process(float** in, float** out, int n, bool accumulate, int nHostOutputs) {
    if (n < 0)
        return;
    processSamples(in, m_ppfOutput, n);
    if (!out || n == 0)
        return;
    // Hosts pass null for outputs they have not connected.
    for (int c = 0; c < m_nOutputs; ++c) {
        if (!out[c])
            continue;
        if (accumulate)
            std::transform(out[c], out[c] + n, m_ppfOutput[c], out[c], std::plus<>());
        else
            std::copy_n(m_ppfOutput[c], n, out[c]);
    }
    if (accumulate)
        return;
    // A spare output that shares its buffer with one of ours keeps the processed audio.
    for (int c = m_nOutputs; c < nHostOutputs; ++c)
        if (out[c] && !overlapsAny(out[c], n, out, m_nOutputs))
            std::fill_n(out[c], n, 0.0f);
}
