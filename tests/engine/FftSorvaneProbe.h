#pragma once
// White-box access to the click remover's detector and repair state, for fixtures that set the
// mask, the registers and the ring by hand.
#include "engine/declick/FftSorvane.h"

#include <vector>

struct FftSorvaneProbe {
    FftSorvane& e;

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
    LevinsonTable& predictors() { return e.m_predictors; }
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
