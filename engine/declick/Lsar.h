#pragma once
// Linear prediction and least-squares autoregressive (LSAR) gap interpolation, in doubles.
#include <memory>

// The vector instructions the fits run on: the widest the processor has, unless limited. Every
// level gives the same bits; tests limit it to compare each one with the plain loops.
enum class LsarSimd { kBaseline, kAvx2, kAvx512 };
LsarSimd lsarSimdAvailable();
// Not above what is available; takes effect for the calls that start after it.
void limitLsarSimd(LsarSimd level);

// r[d] = sum_{j=0}^{n-1-d} x[d + j] x[j] for d = 0..maxLag (maxLag < n).
void autocorrelate(const double* x, int n, double* r, int maxLag);
// The same for the lags d = fromLag..maxLag only; every lag comes out as autocorrelate's.
void autocorrelateLags(const double* x, int n, double* r, int fromLag, int maxLag);

// Prediction-error filters of orders 0..order: row p holds a_p[0..p] with a_p[0] = 1, so that
// e[n] = sum_j a_p[j] x[n - j]. Each order is built from the row below it, so the recursion
// needs no scratch beyond the rows and a refresh allocates nothing.
class LevinsonTable {
public:
    explicit LevinsonTable(int order);
    ~LevinsonTable();
    LevinsonTable(const LevinsonTable&) = delete;
    LevinsonTable& operator=(const LevinsonTable&) = delete;

    int getOrder() const { return m_nOrder; }
    double* row(int p) { return m_ppdRows[p]; }
    const double* row(int p) const { return m_ppdRows[p]; }
    void clear(); // every entry 0
    // The highest row that the last recursion filled; -1 after clear.
    int getFilled() const { return m_nFilled; }

private:
    friend void levinsonDurbin(const double* r, LevinsonTable& table, int order);
    friend void levinsonExtend(const double* r, LevinsonTable& table, int order);
    friend bool levinsonStart(const double* r, LevinsonTable& table, int order);
    friend void levinsonDurbinTogether(const double* const* r, LevinsonTable* const* tables,
                                       const int* orders, int count);
    // Where a recursion to order ends: rows past its last stable order, and m_nFilled.
    void finish(int order);

    int m_nOrder;
    // Where the last recursion left off, so that it can be taken further: rows 0..m_nFilled are
    // its own, m_nStable is its last stable order (the rows above repeat it once m_bStopped)
    // and m_dError the prediction error at that order.
    int m_nFilled = -1;
    int m_nStable = 0;
    bool m_bStopped = true;
    double m_dError = 0.0;
    std::unique_ptr<double[]> m_pdEntries; // (order + 1) x (order + 1), row after row
    std::unique_ptr<double*[]> m_ppdRows;  // into m_pdEntries
};

// Fills rows 0..order from the autocorrelation r[0..order]; the caller checks r[0] > 1e-10.
// When the recursion stops early (|k| >= 1, or anything not finite), every row above the
// last good order holds that order's filter padded with zeros.
void levinsonDurbin(const double* r, LevinsonTable& table, int order);
// Up to kLevinsonTogether recursions at once, table l from r[l] to orders[l]: each comes out
// as levinsonDurbin(r[l], *tables[l], orders[l]) would give it, bit for bit. Each recursion is one
// long chain of additions; side by side, their chains overlap.
constexpr int kLevinsonTogether = 4;
void levinsonDurbinTogether(const double* const* r, LevinsonTable* const* tables, const int* orders,
                            int count);
// Takes the last levinsonDurbin on the table on to rows up to order, with r holding the same
// lags as before and the new ones up to order: the rows come out as a full recursion of that
// order would give them.
void levinsonExtend(const double* r, LevinsonTable& table, int order);

class LsarInterpolator {
public:
    enum Status { kOk = 0, kTooSmall = -1, kSingular = -2, kNotFinite = -3 };

    LsarInterpolator(int maxOrder, int maxGap);
    ~LsarInterpolator();
    LsarInterpolator(const LsarInterpolator&) = delete;
    LsarInterpolator& operator=(const LsarInterpolator&) = delete;

    void clear();

    // work[0..p): known samples before the gap, work[p..2p): known samples after it.
    // On return work[0..m) holds the m interpolated samples (whatever the status).
    // Requires 2 <= m <= maxGap, 1 <= p <= maxOrder. Answers a Status; kNotFinite when the
    // solution has a value that is not finite.
    int interpolate(float* work, const double* a, int p, int m);

    // The right-hand side of the normal equations for a gap of m samples with p samples of
    // context on each side (work as for interpolate), from the filter's autocorrelation
    // c[0..p]: rhs[i] = -(sum of c[|i - t|] x[t] over the context t within p of i), added in
    // increasing t. scratch: p + 1 values.
    static void rightHandSide(const double* c, const float* work, int p, int m, double* rhs,
                              double* scratch);
    // Solves T x = y for the n x n symmetric Toeplitz matrix T[|i - j|]; g is scratch of n.
    // kTooSmall for n <= 1, kSingular for a pivot not finite or below 1e-10 in magnitude.
    static int solveToeplitz(const double* T, const double* y, int n, double* x, double* g);

private:
    int m_nMaxOrder;
    int m_nMaxGap;
    std::unique_ptr<double[]> m_pdFilterCorr;         // [maxOrder + 1]
    std::unique_ptr<double[]> m_pdFilterCorrReversed; // [maxOrder + 1]
    std::unique_ptr<double[]> m_pdRhs;                // [maxGap]
    std::unique_ptr<double[]> m_pdSolution;           // [maxGap]
    std::unique_ptr<double[]> m_pdColumn;             // [maxGap]
    std::unique_ptr<double[]> m_pdScratch;            // [maxGap]
};
