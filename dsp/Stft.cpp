#include "dsp/Stft.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <stdexcept>

namespace standardLib {

namespace {

// Periodic in M, so that with M even two windows a hop apart sum to a constant (Blackman:
// 0.84 + 0.16 cos(4 pi k / M)).
float windowValue(int type, int k, int M, int N) {
    const double a1 = k * 6.283185307179586 / M, a2 = k * 12.566370614359172 / M;
    switch (type) {
    case CStft::kRectangular:
        return static_cast<float>(0.5 / N);
    case CStft::kHann:
        return static_cast<float>((0.5 - 0.5 * std::cos(a1)) / N);
    case CStft::kHamming:
        return static_cast<float>(((0.54 - 0.46 * std::cos(a1)) / N) / 1.08);
    default:
        return static_cast<float>((0.42 - 0.5 * std::cos(a1) + 0.08 * std::cos(a2)) / N);
    }
}

} // namespace

// m_fft is built (and refuses a bad N) before the body checks the rest.
CStft::CStft(int nInputs, int nOutputs, int N, int windowType, int padFront, int padBack)
    : m_fft(N) {
    if (nInputs < 1 || nOutputs < 1)
        throw std::invalid_argument("CStft: channel counts must be at least 1");
    if (windowType < kRectangular || windowType > kBlackman)
        throw std::invalid_argument("CStft: unknown window type");
    const int front = padFront == -1 ? N / 4 : padFront;
    const int back = padBack == -1 ? N / 4 : padBack;
    if (front < 0 || back < 0)
        throw std::invalid_argument("CStft: pads must be -1 or at least 0");
    // Only an even M fills its frame from two whole hops, and the overlap-add reads each frame
    // up to 4 x hop - 1: M must be even and at most N/2.
    const long long M = static_cast<long long>(N) - front - back;
    if (M < 2 || M % 2 != 0 || 2 * M > N)
        throw std::invalid_argument("CStft: the window does not fit the frame");
    // The overlap-add reads 4 x hop = 2M samples of each frame: a window ending past them would
    // be cut off, so the input would not come back.
    if (front > M)
        throw std::invalid_argument("CStft: the window ends past what the overlap-add reads");
    if (nOutputs > INT_MAX / 4)
        throw std::bad_alloc();

    m_nSize = N;
    m_nInputs = nInputs;
    m_nOutputs = nOutputs;
    m_nPadFront = front;
    m_nPadBack = back;
    m_nWindowLength = static_cast<int>(M);
    m_nHop = m_nWindowLength / 2;

    m_ppfHistory.resize(nInputs, m_nHop);
    m_overlapStore.resize(4 * nOutputs, N);
    for (int j = 0; j < 4; ++j) {
        m_ppfOverlap[j] = std::make_unique<float*[]>(static_cast<std::size_t>(nOutputs));
        m_ppfOverlapRead[j] = std::make_unique<float*[]>(static_cast<std::size_t>(nOutputs));
        for (int c = 0; c < nOutputs; ++c)
            m_ppfOverlap[j][c] = m_overlapStore[j * nOutputs + c];
    }
    rewindOverlap();

    m_pfWindow = std::make_unique<float[]>(static_cast<std::size_t>(m_nWindowLength));
    for (int k = 0; k < m_nWindowLength; ++k)
        m_pfWindow[k] = windowValue(windowType, k, m_nWindowLength, N);
}

CStft::~CStft() = default;

void CStft::rewindOverlap() {
    for (int j = 0; j < 4; ++j)
        for (int c = 0; c < m_nOutputs; ++c)
            m_ppfOverlapRead[j][c] = m_ppfOverlap[j][c] + j * m_nHop;
}

void CStft::windowFrame(int c, const float* in, float* f) {
    const int hop = m_nHop;
    const float* w = m_pfWindow.get();
    float* history = m_ppfHistory[c];
    std::memset(f, 0, static_cast<std::size_t>(m_nPadFront) * sizeof(float));
    float* body = f + m_nPadFront;
    for (int k = 0; k < hop; ++k)
        body[k] = history[k] * w[k];
    for (int k = 0; k < hop; ++k)
        body[hop + k] = in[k] * w[hop + k];
    std::memset(body + 2 * hop, 0, static_cast<std::size_t>(m_nPadBack) * sizeof(float));
    std::memcpy(history, in, static_cast<std::size_t>(hop) * sizeof(float));
}

void CStft::overlapAdd(int c, float* out) {
    const int hop = m_nHop;
    const float scale = static_cast<float>(m_nSize);
    const float* r0 = m_ppfOverlapRead[0][c];
    const float* r1 = m_ppfOverlapRead[1][c];
    const float* r2 = m_ppfOverlapRead[2][c];
    const float* r3 = m_ppfOverlapRead[3][c];
    for (int k = 0; k < hop; ++k)
        out[k] = (r1[k] + r0[k] + r2[k] + r3[k]) * scale;

    // The oldest buffer takes the next frame.
    float* oldest = m_ppfOverlap[3][c];
    m_ppfOverlap[3][c] = m_ppfOverlap[2][c];
    m_ppfOverlap[2][c] = m_ppfOverlap[1][c];
    m_ppfOverlap[1][c] = m_ppfOverlap[0][c];
    m_ppfOverlap[0][c] = oldest;
}

// Two channels at a time through the paired transforms, which the processor may run side by
// side; an odd last channel takes the single one.
int CStft::analyze(float** frames, float** re, float** im) {
    int c = 0;
    for (; c + 1 < m_nInputs; c += 2) {
        windowFrame(c, frames[c], re[c]);
        windowFrame(c + 1, frames[c + 1], re[c + 1]);
        m_fft.forwardPair(re[c], re[c + 1], re[c], im[c], re[c + 1], im[c + 1]);
    }
    if (c < m_nInputs) {
        windowFrame(c, frames[c], re[c]);
        m_fft.forward(re[c], re[c], im[c]);
    }
    return 0;
}

// Slot 0 holds the buffer the oldest frame was read out of: the new frame goes there.
int CStft::synthesize(float** frames, float** re, float** im) {
    int c = 0;
    for (; c + 1 < m_nOutputs; c += 2) {
        m_fft.inversePair(re[c], im[c], re[c + 1], im[c + 1], m_ppfOverlap[0][c],
                          m_ppfOverlap[0][c + 1]);
        overlapAdd(c, frames[c]);
        overlapAdd(c + 1, frames[c + 1]);
    }
    if (c < m_nOutputs) {
        m_fft.inverse(re[c], im[c], m_ppfOverlap[0][c]);
        overlapAdd(c, frames[c]);
    }
    rewindOverlap();
    return 0;
}

void CStft::reset() {
    m_ppfHistory.fill(0.0f);
    m_overlapStore.fill(0.0f);
    rewindOverlap();
}

} // namespace standardLib
