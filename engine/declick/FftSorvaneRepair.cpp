#include "engine/declick/FftSorvane.h"

#include "dsp/Negligible.h"
#include "engine/declick/Scan.h"

#include <algorithm>
#include <cmath>

namespace {

std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}

int wrapped(int pos) {
    return pos >= kRingLength ? pos - kRingLength : pos;
}

float peakOf(const float* x, int n) {
    float peak = 0.0f;
    for (int i = 0; i < n; ++i)
        peak = std::max(peak, std::fabs(x[i]));
    return peak;
}

// Ring distance from base to pos, signed: positions up to half a ring before base are
// negative. Contexts reach at most 118 positions before a stretch, well inside that.
int ringOffset(int pos, int base) {
    int d = pos - base;
    if (d < 0)
        d += kRingLength;
    return d > kRingLength / 2 ? d - kRingLength : d;
}

// 2^-12 of the context's peak, about -72 dB: far below anything a click could leave audible.
constexpr float kUnchangedBelow = 1.0f / 4096.0f;
// A crest of the signal that falls in a gap may rise a little above its surroundings.
constexpr float kBoundOverContext = 1.25f;
// A click's peak stands out from its context's by more than this factor.
constexpr float kStandsOut = 2.0f;

} // namespace

void FftSorvane::repairChannel(int channel) {
    scanChannel(channel);
    repairClicks(channel);
}

int FftSorvane::repairLimit() const {
    // The cap keeps the gap and its context inside what the interpolator and the unread part of
    // the ring hold.
    return std::min(m_nMaxClickLength, kMaxClickLength) / 2;
}

bool FftSorvane::repairable(int length) const {
    // Only 2 to 39 samples are repaired.
    return !m_bDetectOnly && length < repairLimit() && length > 1;
}

int FftSorvane::scanChannel(int channel) {
    const int c = channel;
    const int base = ringBase();
    m_nLengths = 0;
    m_pnClicks[at(c)] = 0;
    int order = 0;
    const int* mask = m_ppnMask[c];
    int& state = m_pnRepairState[at(c)];
    int& run = m_pnRunLength[at(c)];
    int& clean = m_pnCleanAfter[at(c)];
    const auto position = [base](int i) {
        const int n = base + i;
        return n >= kRingLength ? n - kRingLength : n;
    };
    for (int i = 0; i < m_nHop; ++i) {
        if (state == 0) {
            // Most of a stretch is clean: skip to the next marked entry.
            i = firstSet(mask, i, m_nHop);
            if (i == m_nHop)
                break;
            state = 1;
            m_pnClickStart[at(c)] = position(i);
            run = 1;
        } else if (state == 1) {
            const int from = i;
            while (i < m_nHop && mask[i])
                ++i;
            // Saturates: any run this long is far too long to repair.
            run = std::min(run + (i - from), kRingLength);
            if (i == m_nHop)
                break;
            state = 2;
            m_pnClickEnd[at(c)] = position(i);
            clean = 1;
        } else if (mask[i]) {
            // Flagged again within the bridge: the same click, gap included.
            state = 1;
            run = std::min(run + clean + 1, kRingLength);
        } else {
            ++clean;
        }
        // Past the bridge: the click is over.
        const int bridge = run > kClickBridge
                               ? std::max(kClickBridge + 1, std::min(run / 2, kWideBridgeMost))
                               : kClickBridge;
        if (state == 2 && clean > bridge) {
            state = 0;
            // The rest of the stretch up to the next flag is free for the click's tail too: a
            // tail may outlast the bridge.
            const int free =
                std::min(clean + firstSet(mask, i + 1, m_nHop) - (i + 1), kMaxClickLength);
            m_ppClicks[c][m_pnClicks[at(c)]++] =
                EndedClick{m_pnClickStart[at(c)], m_pnClickEnd[at(c)], run, free};
            if (m_nLengths < m_nHop)
                m_pnLengths[at(m_nLengths++)] = run;
            if (repairable(run))
                order = std::max(order, std::min(2 * run, m_nOrder - 1));
        }
    }
    if (c == 0)
        m_pHistogram->add(m_pnLengths.data(), m_nLengths);
    return order;
}

void FftSorvane::repairClicks(int channel) {
    const int c = channel;
    const int base = ringBase();
    if (m_bListen)
        m_pRing->readFrom(m_pfStretchBefore.data(), c, m_nHop, base);
    for (int k = 0; k < m_pnClicks[at(c)]; ++k)
        endClick(c, base, m_ppClicks[c][k]);

    if (m_bListen) {
        // The stretch now carries only what this scan's repairs removed, limited to +-1.
        float* before = m_pfStretchBefore.data();
        float* after = m_pfStretchAfter.data();
        m_pRing->readFrom(after, c, m_nHop, base);
        for (int k = 0; k < m_nHop; ++k) {
            float v = before[k] - after[k];
            if (v >= 1.0f)
                v = 1.0f;
            else if (v <= -1.0f)
                v = -1.0f;
            after[k] = v;
        }
        m_pRing->writeAt(after, c, m_nHop, base);
    }
}

void FftSorvane::endClick(int c, int base, const EndedClick& click) {
    const int start = click.start;
    const int end = click.end;
    const int length = click.length;
    const int free = click.free;
    m_nClickLength = length;
    // Every ended click counts towards the warm-up; the count stops just past it.
    if (m_nWarmUp <= kWarmUpClicks)
        ++m_nWarmUp;
    if (!repairable(length))
        return;
    const int limit = repairLimit();

    // The interpolation of a click that will not be written is never looked at: skip it.
    if (m_nWarmUp <= kWarmUpClicks)
        return;
    m_nWarmUp = 2 * kWarmUpClicks;

    // A run long enough to have a tail may end before its click does.
    const int tail =
        length >= kTailFrom ? tailOf(c, base, start, end, std::min(free, limit - 1 - length)) : 0;
    const int gap = length + tail;
    const int p = std::min(2 * gap, m_nOrder - 1);
    m_nContext = p;
    if (m_bListen) {
        // Before base the ring already holds the previous stretch's removed signal, which
        // must not serve as context.
        int leftStart = start - p;
        if (leftStart < 0)
            leftStart += kRingLength;
        if (ringOffset(leftStart, base) <= 0)
            return;
    }
    m_predictors.refresh(p);
    float* work = m_pfWork.data();
    m_pRing->readBefore(work, c, p, start);
    m_pRing->readFrom(work + p, c, p, wrapped(end + tail));
    const float contextPeak = peakOf(work, 2 * p);
    // Digital silence ahead (the newest hop) or just before the click: the stretch is in a
    // pause or at a passage's edge, where the detector also flags the passage's own fading tail
    // or rising onset. A click in the pause stands out from its context.
    const bool nextToSilence = m_pbSilent[at(c)] || !(peakOf(work, p) > 0.0f);
    if (m_pLsar->interpolate(work, m_predictors.row(p), p, gap) != LsarInterpolator::kOk)
        return;
    // The model may cancel to values far below its context; they would leave as subnormals.
    standardLib::flushNegligible(work, gap);
    float* replaced = m_pfReplaced.data();
    m_pRing->readFrom(replaced, c, gap, start);
    // A model that overshoots both the click and its surroundings would make things worse.
    const float repairPeak = peakOf(work, gap);
    const float replacedPeak = peakOf(replaced, gap);
    if (repairPeak > contextPeak && repairPeak > replacedPeak)
        return;
    if (nextToSilence && !(replacedPeak > kStandsOut * contextPeak))
        return;
    // Accepted, the repair of a click that stands out still stays near the context's swing.
    // (Where the samples barely exceed their context they may be a transient of the music,
    // which the bound would flatten.)
    const float bound = kBoundOverContext * contextPeak;
    if (repairPeak > bound && replacedPeak > kStandsOut * contextPeak)
        for (int i = 0; i < gap; ++i)
            work[i] = std::clamp(work[i], -bound, bound);
    // Samples the model predicts to within a small fraction of their context's peak
    // held no click: a false alarm on clean material leaves it as it came, bit for bit.
    float change = 0.0f;
    for (int i = 0; i < gap; ++i)
        change = std::max(change, std::fabs(work[i] - replaced[i]));
    if (change <= contextPeak * kUnchangedBelow)
        return;
    m_pRing->writeAt(work, c, gap, start);
}

int FftSorvane::tailOf(int c, int base, int start, int end, int most) {
    if (most <= 0)
        return 0;
    constexpr int q = kTailOrder, ref = kTailReference;
    if (m_bListen) {
        int from = start - ref - q;
        if (from < 0)
            from += kRingLength;
        if (ringOffset(from, base) <= 0)
            return 0;
    }
    m_predictors.refresh(q);
    const double* a = m_predictors.row(q);
    float* x = m_pfTailWork.data();
    // The model's forward errors over the samples before the click: what clean signal leaves.
    m_pRing->readBefore(x, c, ref + q, start);
    double floor = 0.0;
    for (int n = q; n < ref + q; ++n) {
        double e = 0.0;
        for (int k = 0; k <= q; ++k)
            e += a[k] * static_cast<double>(x[n - k]);
        floor += e * e;
    }
    floor *= kTailFactor * kTailFactor / ref;
    // Its backward errors after the run, which see a left-over tail before any clean sample.
    m_pRing->readFrom(x, c, most + q, end);
    // One quiet sample does not end the tail: an alternating decay can cross zero error.
    int tail = 0, patience = 2;
    for (int j = 0; j < most; ++j) {
        double e = 0.0;
        for (int k = 0; k <= q; ++k)
            e += a[k] * static_cast<double>(x[j + k]);
        if (e * e > floor) {
            tail = j + 1;
            patience = 2;
        } else if (--patience == 0) {
            break;
        }
    }
    return tail;
}
