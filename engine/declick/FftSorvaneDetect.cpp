#include "engine/declick/FftSorvane.h"

#include "engine/declick/Scan.h"

#include <algorithm>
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
    detectChannels(0, m_nChannels);
}

void FftSorvane::detectChannel(int c) {
    detectChannels(c, c + 1);
}

void FftSorvane::detectChannels(int first, int end) {
    const int hop = m_nHop;
    const int back = m_nRegisterLength - 1;
    // Row layout: the register's last 29 differences, oldest first, then the hop's.
    for (int c = first; c < end; ++c) {
        const float* r = m_ppfHop[c];
        float* d = m_ppfDiffs[c];
        const float* reg = m_ppfDiffReg[c];
        for (int j = 0; j < back; ++j)
            d[back - 1 - j] = reg[j];
        d += back;
        d[0] = std::fabs(r[0] - m_pfDetectPrev[static_cast<std::size_t>(c)]);
        for (int k = 1; k < hop; ++k)
            d[k] = std::fabs(r[k] - r[k - 1]);
    }

    // Level: mean absolute first difference of the residual, floored so that the thresholds
    // stay above zero on a silent residual. Each channel adds in sample order.
    float* sum = m_pfAbsSum.data();
    for (int c = first; c < end; ++c)
        sum[c] = std::fabs(m_ppfHop[c][0] - m_pfLevelPrev[static_cast<std::size_t>(c)]);
    addInOrder(m_ppfDiffs.rows() + first, end - first, back + 1, back + hop, sum + first,
               [](float v) { return v; });
    for (int c = first; c < end; ++c) {
        m_pfLevelPrev[static_cast<std::size_t>(c)] = m_ppfHop[c][hop - 1];
        float level = sum[c] / static_cast<float>(hop);
        if (level < 1e-9f)
            level = 1e-9f;
        m_pfLevel[static_cast<std::size_t>(c)] = level;
        runDetector(c);
    }
}

void FftSorvane::runDetector(int c) {
    const int hop = m_nHop;
    const int len = m_nRegisterLength;
    const int back = len - 1;
    const float level = m_pfLevel[static_cast<std::size_t>(c)];
    const float factor = m_fFactor;
    const float strong = level * factor;
    const float extend = (factor * 0.7f) * level;
    const double medium = static_cast<double>(factor) * 0.5 * static_cast<double>(level);

    // d[k - j] is the difference j samples before sample k, back to j = 29.
    const float* d = m_ppfDiffs[c] + back;
    std::uint32_t flags = m_pnFlagReg[static_cast<std::size_t>(c)];
    int* mask = m_ppnMask[c];
    int state = m_pnDetectState[static_cast<std::size_t>(c)];
    int hold = m_pnHoldCount[static_cast<std::size_t>(c)];
    // Flags entries 0..j.
    const auto upTo = [](int j) { return (2u << j) - 1u; };

    for (int k = 0; k < hop; ++k) {
        if (state == 0 && flags == 0) {
            // Idle with nothing flagged: only a strong difference changes anything.
            const int next = firstAbove(d, k, hop, strong);
            std::fill(mask + k, mask + next, 0);
            k = next;
            if (k == hop)
                break;
        }
        const float dk = d[k];
        if (state == 0) {
            if (dk > strong) {
                // Extend backwards over earlier strong-ish differences, bridging up to two
                // weaker ones; the third weaker one in a row ends the walk.
                int patience = 3;
                int reach = 0;
                for (int j = 1; j < len; ++j) {
                    if (d[k - j] > extend) {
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
            // hold is below kDetectorHold here: the click ends when it reaches it.
            if (dk > strong) {
                flags |= upTo(hold);
                hold = 0;
            } else {
                // Medium differences extend the marked run but do not hold the click open.
                if (static_cast<double>(dk) > medium)
                    flags |= upTo(hold);
                if (++hold == kDetectorHold) {
                    hold = 0;
                    state = 0;
                }
            }
        }
        // The oldest entry leaves the register as the mask; the shift makes room for the next.
        mask[k] = static_cast<int>((flags >> (len - 1)) & 1u);
        flags = (flags << 1) & upTo(len - 1);
    }
    // Entry j: the difference j samples before the newest.
    float* reg = m_ppfDiffReg[c];
    for (int j = 0; j < len; ++j)
        reg[j] = d[hop - 1 - j];
    m_pnFlagReg[static_cast<std::size_t>(c)] = flags;
    m_pnDetectState[static_cast<std::size_t>(c)] = state;
    m_pnHoldCount[static_cast<std::size_t>(c)] = hold;
    m_pfDetectPrev[static_cast<std::size_t>(c)] = m_ppfHop[c][hop - 1];
}
