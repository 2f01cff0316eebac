/*
 * Runs the derived class's processSamples into rows owned here, then copies or adds them to the
 * host's outputs.
 */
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

void CAlgoBasis::process(float** in, float** out, int n, bool accumulate, int nHostOutputs) {
    if (n < 0)
        return;
    // Rendering into separate rows keeps the host's old output intact for accumulating. The rows
    // hold m_nHostBlockSize samples, so n must not exceed that.
    processSamples(in, m_ppfOutput, n);
    for (int c = 0; c < m_nOutputs; ++c) {
        if (accumulate)
            std::transform(out[c], out[c] + n, m_ppfOutput[c], out[c], std::plus<>());
        else
            std::copy_n(m_ppfOutput[c], n, out[c]);
    }
    // With 2 outputs and nHostOutputs 6, channels 2 to 5 are zeroed; the default 0 clears none.
    if (!accumulate)
        for (int c = m_nOutputs; c < nHostOutputs; ++c)
            std::fill_n(out[c], n, 0.0f);
}
