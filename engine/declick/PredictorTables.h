#pragma once
// The prediction tables of the repairs: each channel's repairs use the table fitted from its
// newest frame with energy, or the one the channel before it (or, for the first, the last hop)
// used. A table is fitted only as far as a repair needs it. With one table per channel, the
// recursions of a hop's channels can run side by side before the repairs.
#include "engine/declick/Lsar.h"

#include <memory>
#include <vector>

class PredictorTables {
public:
    // order: the highest the tables hold; frameLength: the values of a frame.
    PredictorTables(int channels, int order, int frameLength);
    ~PredictorTables();
    PredictorTables(const PredictorTables&) = delete;
    PredictorTables& operator=(const PredictorTables&) = delete;

    // No frame and nothing to fit: the selected table holds zeros until a frame comes.
    void clear();
    // As each hop starts, for c = 0, 1, ... in turn: channel c's frame, or nullptr when it has
    // no energy. The frame must stay unchanged until carryOver.
    void setFrame(int c, const double* frame);
    // Fits the tables of this hop's frames, each to the highest order its channels ask
    // (ordersOf[c], 0 for none), side by side. Optional: refresh fits whatever is still missing.
    void fitAhead(const int* ordersOf);
    // The table that channel c's repairs use from now on.
    void select(int c);
    // Makes rows 0..order of the selected table current for its frame.
    void refresh(int order);
    LevinsonTable& selected() { return m_pSelected->rows; }
    const double* row(int p) const { return m_pSelected->rows.row(p); }
    // After the hop's repairs: the last table selected stays for the next hop, its frame kept in
    // a copy, since the frames are refilled.
    void carryOver();

    // Every value held, for checks on what the engine keeps.
    template <typename Visit>
    void forEachValue(Visit visit) const {
        for (const auto& t : m_tables) {
            visit("autocorrelation", t->autocorr.data(), static_cast<int>(t->autocorr.size()));
            for (int p = 0; p <= m_nOrder; ++p)
                visit("predictors", t->rows.row(p), p + 1);
        }
        visit("carried frame", m_pdCarriedFrame.data(), static_cast<int>(m_pdCarriedFrame.size()));
    }

private:
    struct Table {
        explicit Table(int order) : rows(order), autocorr(static_cast<std::size_t>(order) + 1) {}
        LevinsonTable rows;
        std::vector<double> autocorr;
        const double* frame = nullptr;
        // Rows 0..fitted are current for frame; lags 0..lagsReady of its autocorrelation.
        int fitted = 0;
        int lagsReady = 0;
    };
    void reset(Table& t, const double* frame, int fitted);
    int lagsFor(int order) const;

    int m_nChannels;
    int m_nOrder;
    int m_nFrameLength;
    // One per channel, and last the one carried over from the hop before.
    std::vector<std::unique_ptr<Table>> m_tables;
    std::vector<int> m_pnTableOf;
    // Scratch of fitAhead.
    std::vector<int> m_pnWanted;
    std::vector<int> m_pnFresh;
    std::vector<double> m_pdCarriedFrame;
    Table* m_pSelected;
};
