#include "engine/declick/PredictorTables.h"

#include <algorithm>
#include <cstddef>

namespace {

std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}

} // namespace

PredictorTables::PredictorTables(int channels, int order, int frameLength)
    : m_nChannels(channels), m_nOrder(order), m_nFrameLength(frameLength),
      m_pnTableOf(at(channels)), m_pnWanted(at(channels + 1)), m_pnFresh(at(channels)),
      m_pdCarriedFrame(at(frameLength)) {
    for (int t = 0; t <= channels; ++t)
        m_tables.push_back(std::make_unique<Table>(order));
    clear();
}

PredictorTables::~PredictorTables() = default;

void PredictorTables::reset(Table& t, const double* frame, int fitted) {
    t.frame = frame;
    t.fitted = fitted;
    t.lagsReady = 0;
}

void PredictorTables::clear() {
    for (const auto& t : m_tables) {
        t->rows.clear();
        std::fill(t->autocorr.begin(), t->autocorr.end(), 0.0);
        // Without a frame there is nothing to fit: the zero rows count as current, and a repair
        // with them fails as singular.
        reset(*t, nullptr, m_nOrder);
    }
    std::fill(m_pnTableOf.begin(), m_pnTableOf.end(), m_nChannels);
    m_pSelected = m_tables.back().get();
}

void PredictorTables::setFrame(int c, const double* frame) {
    if (frame) {
        reset(*m_tables[at(c)], frame, 0);
        m_pnTableOf[at(c)] = c;
    } else {
        m_pnTableOf[at(c)] = c == 0 ? m_nChannels : m_pnTableOf[at(c - 1)];
    }
}

int PredictorTables::lagsFor(int order) const {
    // The autocorrelation runs fastest on whole blocks of eight lags.
    return std::min(m_nOrder, (order / 8) * 8 + 7);
}

void PredictorTables::fitAhead(const int* ordersOf) {
    // The highest order asked of each table.
    int* want = m_pnWanted.data();
    std::fill_n(want, m_nChannels + 1, 0);
    for (int c = 0; c < m_nChannels; ++c) {
        const int t = m_pnTableOf[at(c)];
        want[t] = std::max(want[t], ordersOf[c]);
    }
    // Only the tables of this hop's frames: the one carried over is taken on by refresh.
    int* fresh = m_pnFresh.data();
    int n = 0;
    for (int t = 0; t < m_nChannels; ++t)
        if (want[t] > 0 && m_tables[at(t)]->frame && m_tables[at(t)]->fitted == 0)
            fresh[n++] = t;
    // Similar orders side by side: a group takes as long as its highest.
    std::sort(fresh, fresh + n, [want](int a, int b) { return want[a] > want[b]; });
    for (int g = 0; g < n; g += kLevinsonTogether) {
        const int count = std::min(kLevinsonTogether, n - g);
        const double* lags[kLevinsonTogether];
        LevinsonTable* rows[kLevinsonTogether];
        int orders[kLevinsonTogether];
        for (int q = 0; q < count; ++q) {
            Table& t = *m_tables[at(fresh[g + q])];
            orders[q] = want[fresh[g + q]];
            t.lagsReady = lagsFor(orders[q]);
            autocorrelate(t.frame, m_nFrameLength, t.autocorr.data(), t.lagsReady);
            t.fitted = orders[q];
            lags[q] = t.autocorr.data();
            rows[q] = &t.rows;
        }
        levinsonDurbinTogether(lags, rows, orders, count);
    }
}

void PredictorTables::select(int c) {
    m_pSelected = m_tables[at(m_pnTableOf[at(c)])].get();
}

void PredictorTables::refresh(int order) {
    // Rows up to p depend only on lags up to p, so a partial fit gives the same rows as a full
    // one: short clicks, the common case, cost a fraction of the order-80 recursion.
    Table& t = *m_pSelected;
    if (order <= t.fitted)
        return;
    // The recursion, whose steps are one long chain of additions, goes no further than asked.
    const bool extend = t.fitted > 0 && t.rows.getFilled() == t.fitted;
    const int from = extend ? t.lagsReady + 1 : 0;
    if (order >= from) {
        const int lags = lagsFor(order);
        autocorrelateLags(t.frame, m_nFrameLength, t.autocorr.data(), from, lags);
        t.lagsReady = lags;
    }
    if (extend)
        // A longer click than the last one of this frame: take the fit on from where it was.
        levinsonExtend(t.autocorr.data(), t.rows, order);
    else
        levinsonDurbin(t.autocorr.data(), t.rows, order);
    t.fitted = order;
}

void PredictorTables::carryOver() {
    const int last = m_pnTableOf[at(m_nChannels - 1)];
    if (last < m_nChannels) {
        Table& t = *m_tables[at(last)];
        std::copy_n(t.frame, m_nFrameLength, m_pdCarriedFrame.begin());
        t.frame = m_pdCarriedFrame.data();
        std::swap(m_tables[at(last)], m_tables.back());
    }
    std::fill(m_pnTableOf.begin(), m_pnTableOf.end(), m_nChannels);
    m_pSelected = m_tables.back().get();
}
