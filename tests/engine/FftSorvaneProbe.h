#pragma once
// White-box access to the click remover's detector and repair state, for fixtures that set the
// mask, the registers and the ring by hand.
#include "engine/declick/FftSorvane.h"

#include <cmath>
#include <string>
#include <vector>

struct FftSorvaneProbe {
    FftSorvane& e;

    // The name of the first value the engine keeps between calls that is subnormal, or "" when
    // there is none.
    std::string firstSubnormal() const {
        std::string found;
        const auto check = [&found](const char* name, const auto* v, int n) {
            for (int i = 0; i < n && found.empty(); ++i)
                if (std::fpclassify(v[i]) == FP_SUBNORMAL)
                    found = std::string(name) + "[" + std::to_string(i) + "]";
        };
        const int ch = e.m_nChannels, hop = e.m_nHop;
        std::vector<float> ring(static_cast<std::size_t>(e.m_pRing->getLength()));
        std::vector<float> bins(static_cast<std::size_t>(e.m_pHistogram->getBins()));
        e.m_pHistogram->copyTo(bins.data());
        check("histogram", bins.data(), e.m_pHistogram->getBins());
        for (int c = 0; c < ch; ++c) {
            e.m_pRing->readFrom(ring.data(), c, e.m_pRing->getLength(), 0);
            check("ring", ring.data(), e.m_pRing->getLength());
            check("residual", e.m_ppfHop[c], hop);
            check("spectrum re", e.m_ppfRe[c], e.m_nFftSize);
            check("spectrum im", e.m_ppfIm[c], e.m_nFftSize / 2 + 1);
            check("difference register", e.m_ppfDiffReg[c], e.m_nRegisterLength);
            check("differences", e.m_ppfDiffs[c], e.m_nRegisterLength - 1 + hop);
            check("lpc frame", e.m_ppdLpcFrame[c], hop);
        }
        check("detector previous", e.m_pfDetectPrev.data(), ch);
        check("level previous", e.m_pfLevelPrev.data(), ch);
        check("level", e.m_pfLevel.data(), ch);
        check("work", e.m_pfWork.data(), static_cast<int>(e.m_pfWork.size()));
        e.m_predictors.forEachValue(check);
        return found;
    }

    // Detector: residual in, mask and state out.
    float* hop(int c) { return e.m_ppfHop[c]; }
    void detect(int c) { e.detectChannel(c); }
    const int* mask(int c) const { return e.m_ppnMask[c]; }
    float level(int c) const { return e.m_pfLevel[static_cast<std::size_t>(c)]; }
    int detectState(int c) const { return e.m_pnDetectState[static_cast<std::size_t>(c)]; }
    int holdCount(int c) const { return e.m_pnHoldCount[static_cast<std::size_t>(c)]; }

    // Repair scan.
    void setMask(int c, const std::vector<int>& m) {
        for (int i = 0; i < e.m_nHop; ++i)
            e.m_ppnMask[c][i] = i < static_cast<int>(m.size()) ? m[static_cast<std::size_t>(i)] : 0;
    }
    void setRingRead(int pos) { e.m_nRingRead = pos; }
    int base() const { return e.ringBase(); }
    DelayRing& ring() { return *e.m_pRing; }
    // The table the repairs use; one set by hand is used until a hop brings a frame.
    LevinsonTable& predictors() { return e.m_predictors.selected(); }
    void repair(int c) { e.repairChannel(c); }
    int repairState(int c) const { return e.m_pnRepairState[static_cast<std::size_t>(c)]; }
    void setRepairState(int c, int state, int start, int run) {
        e.m_pnRepairState[static_cast<std::size_t>(c)] = state;
        e.m_pnClickStart[static_cast<std::size_t>(c)] = start;
        e.m_pnRunLength[static_cast<std::size_t>(c)] = run;
    }
    int warmUp() const { return e.m_nWarmUp; }
    void setWarmUp(int n) { e.m_nWarmUp = n; }
    std::vector<int> lengths() const {
        return {e.m_pnLengths.begin(), e.m_pnLengths.begin() + e.m_nLengths};
    }
};
