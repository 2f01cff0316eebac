#include "engine/declick/FftSorvane.h"

#include <bit>
#include <cmath>
#include <cstdint>

void FftSorvane::analyzeHop() {
    m_pStft->analyze(m_ppfHop.rows(), m_ppfRe.rows(), m_ppfIm.rows());
    // Remove every bin above the threshold: tonal and other strong components go, the
    // impulsive residual (spread thinly over all bins) stays.
    const int nBins = m_nFftSize / 2 + 1;
    const float t = m_fThreshold;
    for (int c = 0; c < m_nChannels; ++c) {
        float* re = m_ppfRe[c];
        float* im = m_ppfIm[c];
        // A bit mask rather than a branch, so that the loop vectorises.
        for (int k = 0; k < nBins; ++k) {
            const bool remove = re[k] * re[k] + im[k] * im[k] > t;
            const std::uint32_t keep = remove ? 0u : ~0u;
            re[k] = std::bit_cast<float>(std::bit_cast<std::uint32_t>(re[k]) & keep);
            im[k] = std::bit_cast<float>(std::bit_cast<std::uint32_t>(im[k]) & keep);
        }
    }
    m_pStft->synthesize(m_ppfHop.rows(), m_ppfRe.rows(), m_ppfIm.rows());
    for (int c = 0; c < m_nChannels; ++c)
        detectChannel(c);
}

void FftSorvane::detectChannel(int c) {
    const float* r = m_ppfHop[c];
    const int hop = m_nHop;
    const int len = m_nRegisterLength;

    // Level: mean absolute first difference of the residual, floored so that the thresholds
    // stay above zero on a silent residual.
    float sum = 0.0f;
    float prev = m_pfLevelPrev[static_cast<std::size_t>(c)];
    for (int k = 0; k < hop; ++k) {
        sum += std::fabs(r[k] - prev);
        prev = r[k];
    }
    m_pfLevelPrev[static_cast<std::size_t>(c)] = prev;
    float level = sum / static_cast<float>(hop);
    if (level < 1e-9f)
        level = 1e-9f;
    m_pfLevel[static_cast<std::size_t>(c)] = level;

    const float factor = m_fFactor;
    const float strong = level * factor;
    const float extend = (factor * 0.7f) * level;
    const double medium = static_cast<double>(factor) * 0.5 * static_cast<double>(level);

    float* diff = m_ppfDiffReg[c];
    std::uint32_t flags = m_pnFlagReg[static_cast<std::size_t>(c)];
    int* mask = m_ppnMask[c];
    int head = m_pnRegisterHead[static_cast<std::size_t>(c)];
    int state = m_pnDetectState[static_cast<std::size_t>(c)];
    int hold = m_pnHoldCount[static_cast<std::size_t>(c)];
    float last = m_pfDetectPrev[static_cast<std::size_t>(c)];
    // Flags entries 0..j.
    const auto upTo = [](int j) { return (2u << j) - 1u; };

    for (int k = 0; k < hop; ++k) {
        const float d = std::fabs(r[k] - last);
        last = r[k];
        diff[head] = d;
        if (state == 0) {
            if (d > strong) {
                // Extend backwards over earlier strong-ish differences, bridging up to two
                // weaker ones; the third weaker one in a row ends the walk.
                int patience = 3;
                int reach = 0;
                for (int j = 1, p = head + 1; j < len; ++j, ++p) {
                    if (p == len)
                        p = 0;
                    if (diff[p] > extend) {
                        reach = j;
                        patience = 3;
                    } else if (--patience == 0) {
                        break;
                    }
                }
                flags |= upTo(reach);
                state = 1;
                hold = 0;
            }
        } else {
            // hold is 0..4 here: the click ends when it reaches 5.
            if (d > strong) {
                flags |= upTo(hold);
                hold = 0;
            } else {
                // Medium differences extend the marked run but do not hold the click open.
                if (static_cast<double>(d) > medium)
                    flags |= upTo(hold);
                if (++hold == 5) {
                    hold = 0;
                    state = 0;
                }
            }
        }
        // The oldest entry leaves the register as the mask; the shift makes room for the next.
        mask[k] = static_cast<int>((flags >> (len - 1)) & 1u);
        flags = (flags << 1) & upTo(len - 1);
        head = head == 0 ? len - 1 : head - 1;
    }
    m_pnFlagReg[static_cast<std::size_t>(c)] = flags;
    m_pnRegisterHead[static_cast<std::size_t>(c)] = head;
    m_pnDetectState[static_cast<std::size_t>(c)] = state;
    m_pnHoldCount[static_cast<std::size_t>(c)] = hold;
    m_pfDetectPrev[static_cast<std::size_t>(c)] = last;
}
