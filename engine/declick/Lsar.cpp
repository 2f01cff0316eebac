#include "engine/declick/Lsar.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <limits>
#include <stdexcept>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

constexpr int kLagBlock = 8;
constexpr int kWideBlock = 16;

// Sums of the lags d0..d0+7 over the first `common` values of j, which all of them share: each
// x[j] is loaded once for eight lags, and the eight sums are independent chains, two lags to a
// register. Each lag still adds its terms in increasing j from 0, so the result equals the
// plain loop bit for bit (a multiply and an add, never a fused multiply-add).
void correlateBlock(const double* x, int d0, int common, double* acc) {
    const double* shifted = x + d0;
#if defined(__SSE2__) || defined(_M_X64)
    __m128d a0 = _mm_setzero_pd(), a1 = a0, a2 = a0, a3 = a0;
    for (int j = 0; j < common; ++j) {
        const __m128d xj = _mm_set1_pd(x[j]);
        const double* y = shifted + j;
        a0 = _mm_add_pd(a0, _mm_mul_pd(_mm_loadu_pd(y), xj));
        a1 = _mm_add_pd(a1, _mm_mul_pd(_mm_loadu_pd(y + 2), xj));
        a2 = _mm_add_pd(a2, _mm_mul_pd(_mm_loadu_pd(y + 4), xj));
        a3 = _mm_add_pd(a3, _mm_mul_pd(_mm_loadu_pd(y + 6), xj));
    }
    _mm_storeu_pd(acc, a0);
    _mm_storeu_pd(acc + 2, a1);
    _mm_storeu_pd(acc + 4, a2);
    _mm_storeu_pd(acc + 6, a3);
#else
    std::fill_n(acc, kLagBlock, 0.0);
    for (int j = 0; j < common; ++j)
        for (int k = 0; k < kLagBlock; ++k)
            acc[k] += shifted[j + k] * x[j];
#endif
}

// Sixteen lags at a time: the additions of one j are a single step of latency for all of
// them, so more lags per pass mean more work per step.
void correlateWide(const double* x, int d0, int common, double* acc) {
    correlateBlock(x, d0, common, acc);
    correlateBlock(x, d0 + kLagBlock, common, acc + kLagBlock);
}

#if defined(__GNUC__) && defined(__x86_64__)
#define SORVANE_AVX2_DISPATCH 1

// The same sums, four lags to a register. Built for AVX2 without FMA, so the compiler cannot
// fuse the multiply into the add and round differently.
__attribute__((target("avx2"))) void correlateWideAvx2(const double* x, int d0, int common,
                                                       double* acc) {
    const double* shifted = x + d0;
    __m256d a0 = _mm256_setzero_pd(), a1 = a0, a2 = a0, a3 = a0;
    for (int j = 0; j < common; ++j) {
        const __m256d xj = _mm256_set1_pd(x[j]);
        const double* y = shifted + j;
        a0 = _mm256_add_pd(a0, _mm256_mul_pd(_mm256_loadu_pd(y), xj));
        a1 = _mm256_add_pd(a1, _mm256_mul_pd(_mm256_loadu_pd(y + 4), xj));
        a2 = _mm256_add_pd(a2, _mm256_mul_pd(_mm256_loadu_pd(y + 8), xj));
        a3 = _mm256_add_pd(a3, _mm256_mul_pd(_mm256_loadu_pd(y + 12), xj));
    }
    _mm256_storeu_pd(acc, a0);
    _mm256_storeu_pd(acc + 4, a1);
    _mm256_storeu_pd(acc + 8, a2);
    _mm256_storeu_pd(acc + 12, a3);
}

bool detectAvx2() {
    // Runs during static initialisation, before the library would do it itself.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

const bool kUseAvx2 = detectAvx2();
#endif

void correlateWideBest(const double* x, int d0, int common, double* acc) {
#ifdef SORVANE_AVX2_DISPATCH
    if (kUseAvx2) {
        correlateWideAvx2(x, d0, common, acc);
        return;
    }
#endif
    correlateWide(x, d0, common, acc);
}

// Lags d0..d0+B-1: the terms that all of them share from the block, then each lag's
// remaining terms in order.
template <int B, typename Block>
void correlateLags(const double* x, int n, int d0, double* r, Block block) {
    const int common = std::max(n - d0 - (B - 1), 0);
    double acc[B];
    block(x, d0, common, acc);
    for (int k = 0; k < B; ++k) {
        double s = acc[k];
        for (int j = common; j < n - d0 - k; ++j)
            s += x[d0 + k + j] * x[j];
        r[d0 + k] = s;
    }
}

// A pivot is usable when finite and not below 1e-10 in magnitude; written so that NaN fails.
bool usablePivot(double v) {
    const double a = std::fabs(v);
    return a >= 1e-10 && a <= std::numeric_limits<double>::max();
}

void setFilter(double* row, int width, const double* filter, int taps) {
    std::copy_n(filter, taps, row);
    std::fill(row + taps, row + width, 0.0);
}

std::unique_ptr<double[]> zeroed(int n) {
    return std::make_unique<double[]>(static_cast<std::size_t>(n));
}

} // namespace

void autocorrelate(const double* x, int n, double* r, int maxLag) {
    autocorrelateLags(x, n, r, 0, maxLag);
}

void autocorrelateLags(const double* x, int n, double* r, int fromLag, int maxLag) {
    assert(maxLag < n && 0 <= fromLag);
    const int lags = maxLag + 1;
    int d = fromLag;
    for (; d + kWideBlock <= lags; d += kWideBlock)
        correlateLags<kWideBlock>(x, n, d, r, correlateWideBest);
    for (; d + kLagBlock <= lags; d += kLagBlock)
        correlateLags<kLagBlock>(x, n, d, r, correlateBlock);
    for (; d < lags; ++d) {
        double s = 0.0;
        for (int j = 0; j < n - d; ++j)
            s += x[d + j] * x[j];
        r[d] = s;
    }
}

LevinsonTable::LevinsonTable(int order) : m_nOrder(order) {
    if (order < 0)
        throw std::invalid_argument("prediction table needs an order of at least 0");
    const int width = order + 1;
    m_pdEntries = zeroed(width * width);
    m_ppdRows = std::make_unique<double*[]>(static_cast<std::size_t>(width));
    for (int p = 0; p < width; ++p)
        m_ppdRows[p] = m_pdEntries.get() + static_cast<std::ptrdiff_t>(p) * width;
}

LevinsonTable::~LevinsonTable() = default;

void LevinsonTable::clear() {
    const int width = m_nOrder + 1;
    std::fill_n(m_pdEntries.get(), width * width, 0.0);
    m_nFilled = -1;
    m_nStable = 0;
    m_bStopped = true;
}

void levinsonDurbin(const double* r, LevinsonTable& table, int order) {
    assert(order <= table.getOrder());
    const int width = table.getOrder() + 1;
    // Rows are padded with zeros to the full width so that no row ever shows an older filter.
    const double unit = 1.0;
    setFilter(table.row(0), width, &unit, 1);
    table.m_nFilled = 0;
    table.m_nStable = 0;
    table.m_bStopped = true;
    if (order < 1)
        return;

    const double k1 = -(r[1] / r[0]);
    if (!std::isfinite(r[0]) || !std::isfinite(r[1]) || !std::isfinite(k1)) {
        for (int p = 1; p <= order; ++p)
            setFilter(table.row(p), width, &unit, 1);
        table.m_nFilled = order;
        return;
    }
    double* row1 = table.row(1);
    setFilter(row1, width, &unit, 1);
    row1[1] = k1;
    double e = r[0];
    e = e - k1 * k1 * e;
    table.m_nFilled = 1;
    table.m_nStable = 1;
    table.m_bStopped = false;
    table.m_dError = e;
    levinsonExtend(r, table, order);
}

void levinsonExtend(const double* r, LevinsonTable& table, int order) {
    assert(order <= table.getOrder());
    if (table.m_nFilled < 1) {
        levinsonDurbin(r, table, order);
        return;
    }
    const int width = table.getOrder() + 1;
    if (!table.m_bStopped) {
        double e = table.m_dError;
        int i = table.m_nFilled + 1;
        for (; i <= order; ++i) {
            const double* prev = table.row(i - 1);
            double acc = 0.0;
            for (int m = 0; m < i; ++m)
                acc += prev[m] * r[i - m];
            const double k = -(acc / e);
            // An unstable step ends the recursion, and so does a NaN or an infinity from the
            // data.
            if (!(std::fabs(k) < 1.0)) {
                table.m_bStopped = true;
                break;
            }
            double* cur = table.row(i);
            cur[0] = 1.0;
            for (int j = 1; j < i; ++j)
                cur[j] = prev[j] + k * prev[i - j];
            cur[i] = k;
            std::fill(cur + i + 1, cur + width, 0.0);
            e = e - k * k * e;
        }
        table.m_nStable = i - 1;
        table.m_dError = e;
    }
    // Orders past a stop repeat the last stable filter rather than keep stale rows.
    const int last = table.m_nStable;
    for (int p = std::max(last, table.m_nFilled) + 1; p <= order; ++p)
        setFilter(table.row(p), width, table.row(last), last + 1);
    table.m_nFilled = std::max(table.m_nFilled, order);
}

LsarInterpolator::LsarInterpolator(int maxOrder, int maxGap)
    : m_nMaxOrder(maxOrder), m_nMaxGap(maxGap) {
    if (maxOrder < 1 || maxGap < 2)
        throw std::invalid_argument("interpolator needs an order of 1 and a gap of 2 at least");
    m_pdFilterCorr = zeroed(maxOrder + 1);
    m_pdRhs = zeroed(maxGap);
    m_pdSolution = zeroed(maxGap);
    m_pdColumn = zeroed(maxGap);
    m_pdScratch = zeroed(maxGap);
}

LsarInterpolator::~LsarInterpolator() = default;

void LsarInterpolator::clear() {
    std::fill_n(m_pdFilterCorr.get(), m_nMaxOrder + 1, 0.0);
    std::fill_n(m_pdRhs.get(), m_nMaxGap, 0.0);
    std::fill_n(m_pdSolution.get(), m_nMaxGap, 0.0);
    std::fill_n(m_pdColumn.get(), m_nMaxGap, 0.0);
    std::fill_n(m_pdScratch.get(), m_nMaxGap, 0.0);
}

int LsarInterpolator::interpolate(float* work, const double* a, int p, int m) {
    assert(2 <= m && m <= m_nMaxGap && 1 <= p && p <= m_nMaxOrder);
    // The normal equations of the summed squared prediction error have entries c[|i - j|], the
    // filter's own autocorrelation, which vanishes beyond lag p.
    double* c = m_pdFilterCorr.get();
    autocorrelate(a, p + 1, c, p);

    // Gap samples sit at times 0..m-1, the context before at -p..-1 (work[0..p)) and after at
    // m..m+p-1 (work[p..2p)); only context within distance p of a gap sample contributes.
    const float* before = work;
    const float* after = work + p;
    double* rhs = m_pdRhs.get();
    // Four gap samples at a time: their sums are independent chains that overlap, while each
    // still adds its terms in the order of the single-sample loop below.
    constexpr int kRows = 4;
    int i = 0;
    for (; i + kRows <= m; i += kRows) {
        double s[kRows] = {};
        for (int t = i - p; t < 0; ++t)
            for (int k = 0; k < kRows; ++k)
                if (t >= i + k - p)
                    s[k] += c[i + k - t] * static_cast<double>(before[p + t]);
        const int lastAfter = std::min(m + p, i + kRows + p);
        for (int t = m; t < lastAfter; ++t)
            for (int k = 0; k < kRows; ++k)
                if (t <= i + k + p)
                    s[k] += c[t - i - k] * static_cast<double>(after[t - m]);
        for (int k = 0; k < kRows; ++k)
            rhs[i + k] = -s[k];
    }
    for (; i < m; ++i) {
        double s = 0.0;
        for (int t = i - p; t < 0; ++t)
            s += c[i - t] * static_cast<double>(before[p + t]);
        const int lastAfter = std::min(m + p, i + p + 1);
        for (int t = m; t < lastAfter; ++t)
            s += c[t - i] * static_cast<double>(after[t - m]);
        rhs[i] = -s;
    }

    double* column = m_pdColumn.get();
    const int inBand = std::min(m, p + 1);
    std::copy_n(c, inBand, column);
    std::fill(column + inBand, column + m, 0.0);

    int status = solveToeplitz(column, rhs, m, m_pdSolution.get(), m_pdScratch.get());
    bool finite = true;
    for (int j = 0; j < m; ++j) {
        work[j] = static_cast<float>(m_pdSolution[j]);
        finite = finite && std::isfinite(work[j]);
    }
    // Checked on the floats: a double beyond the float range is no usable repair either.
    if (status == kOk && !finite)
        status = kNotFinite;
    return status;
}

int LsarInterpolator::solveToeplitz(const double* T, const double* y, int n, double* x, double* g) {
    if (n <= 1)
        return kTooSmall;
    if (!usablePivot(T[0]))
        return kSingular;
    std::fill_n(x, n, 0.0);
    std::fill_n(g, n, 0.0);
    // Levinson recursion on T / T[0]: g is the forward predictor of the growing leading block,
    // b its prediction-error power, and x is extended by one unknown per step.
    const double q = 1.0 / T[0];
    x[0] = q * y[0];
    double b = 1.0;
    for (int i = 0; i < n - 1; ++i) {
        double sg = 0.0;
        for (int j = 1; j <= i; ++j)
            sg += T[j] * g[i - j];
        double sx = 0.0;
        for (int j = 0; j <= i; ++j)
            sx += T[i + 1 - j] * x[j];
        const double c = q * (T[i + 1] - sg);
        const double d = q * (y[i + 1] - sx);
        const double k = c / b;
        g[i] = k;
        // In pairs from both ends, so the update needs no copy of the old vector.
        if (i >= 1) {
            for (int j = 0; j <= (i - 1) / 2; ++j) {
                const double u = g[j];
                const double w = g[i - 1 - j];
                g[j] = u - k * w;
                if (i - 1 - j != j)
                    g[i - 1 - j] = w - k * u;
            }
        }
        b = b - c * k;
        if (!usablePivot(b))
            return kSingular;
        const double xi = d / b;
        x[i + 1] = xi;
        for (int j = 0; j <= i; ++j)
            x[j] -= xi * g[i - j];
    }
    return kOk;
}
