#include "engine/declick/Lsar.h"

#include <algorithm>
#include <atomic>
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
constexpr int kMaxAvx512Lags = 80;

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
#if defined(__SSE2__) || defined(_M_X64)
    const double* shifted = x + d0;
    __m128d a[8];
    for (auto& v : a)
        v = _mm_setzero_pd();
    for (int j = 0; j < common; ++j) {
        const __m128d xj = _mm_set1_pd(x[j]);
        const double* y = shifted + j;
        for (int k = 0; k < 8; ++k)
            a[k] = _mm_add_pd(a[k], _mm_mul_pd(_mm_loadu_pd(y + 2 * k), xj));
    }
    for (int k = 0; k < 8; ++k)
        _mm_storeu_pd(acc + 2 * k, a[k]);
#else
    correlateBlock(x, d0, common, acc);
    correlateBlock(x, d0 + kLagBlock, common, acc + kLagBlock);
#endif
}

#if defined(__GNUC__) && defined(__x86_64__)
#define SORVANE_AVX2_DISPATCH 1

// Lags d0..d0+4R-1, four to a register and R registers side by side. Built for AVX2 without
// FMA, so the compiler cannot fuse a multiply into an add and round differently. The terms
// that only some of the lags have, at the end of each sum, go in the same registers with the
// other lanes masked: every lag adds its terms in increasing j from 0, as the plain loop does.
template <int R>
__attribute__((target("avx2"))) void correlateLagsAvx2(const double* x, int n, int d0, double* r) {
    constexpr int kLags = 4 * R;
    const int common = std::max(n - d0 - (kLags - 1), 0);
    const double* shifted = x + d0;
    __m256d a[R];
    for (auto& v : a)
        v = _mm256_setzero_pd();
    for (int j = 0; j < common; ++j) {
        const __m256d xj = _mm256_set1_pd(x[j]);
        const double* y = shifted + j;
        for (int q = 0; q < R; ++q)
            a[q] = _mm256_add_pd(a[q], _mm256_mul_pd(_mm256_loadu_pd(y + 4 * q), xj));
    }
    const __m256i lane = _mm256_set_epi64x(3, 2, 1, 0);
    for (int j = common; j < n - d0; ++j) {
        // Lag d0 + k still has a term at j while k < live; the masked loads read nothing past x.
        const int live = n - d0 - j;
        const __m256d xj = _mm256_set1_pd(x[j]);
        const double* y = shifted + j;
        for (int q = 0; q < R; ++q) {
            if (4 * q < live) {
                const __m256i mask = _mm256_cmpgt_epi64(_mm256_set1_epi64x(live - 4 * q), lane);
                const __m256d term = _mm256_mul_pd(_mm256_maskload_pd(y + 4 * q, mask), xj);
                a[q] = _mm256_blendv_pd(a[q], _mm256_add_pd(a[q], term), _mm256_castsi256_pd(mask));
            }
        }
    }
    for (int q = 0; q < R; ++q)
        _mm256_storeu_pd(r + d0 + 4 * q, a[q]);
}

// The same with eight lags to a register. AVX-512 has fused multiply-adds, so this file is
// built without contraction: each product is rounded before it is added, as everywhere else.
// Stores only the lags d0..d0+count-1 (count <= 8R); those above it are left unwritten.
template <int R>
__attribute__((target("avx512f"))) void correlateLagsAvx512(const double* x, int n, int d0,
                                                            int count, double* r) {
    constexpr int kLags = 8 * R;
    const int common = std::max(n - d0 - (kLags - 1), 0);
    const double* shifted = x + d0;
    __m512d a[R];
    for (auto& v : a)
        v = _mm512_setzero_pd();
    for (int j = 0; j < common; ++j) {
        const __m512d xj = _mm512_set1_pd(x[j]);
        const double* y = shifted + j;
        for (int q = 0; q < R; ++q)
            a[q] = _mm512_add_pd(a[q], _mm512_mul_pd(_mm512_loadu_pd(y + 8 * q), xj));
    }
    for (int j = common; j < n - d0; ++j) {
        const int live = n - d0 - j;
        const __m512d xj = _mm512_set1_pd(x[j]);
        const double* y = shifted + j;
        for (int q = 0; q < R; ++q) {
            const int left = live - 8 * q;
            if (left > 0) {
                const __mmask8 mask =
                    left >= 8 ? __mmask8(0xff) : static_cast<__mmask8>((1u << left) - 1u);
                const __m512d term = _mm512_mul_pd(_mm512_maskz_loadu_pd(mask, y + 8 * q), xj);
                a[q] = _mm512_mask_add_pd(a[q], mask, a[q], term);
            }
        }
    }
    for (int q = 0; q < R && 8 * q < count; ++q) {
        const int left = count - 8 * q;
        const __mmask8 mask = left >= 8 ? __mmask8(0xff) : static_cast<__mmask8>((1u << left) - 1u);
        _mm512_mask_storeu_pd(r + d0 + 8 * q, mask, a[q]);
    }
}

// Lags d0..d0+count-1 for 1 <= count <= 80, in as few registers as hold them.
__attribute__((target("avx512f"))) void correlateAvx512(const double* x, int n, int d0, int count,
                                                        double* r) {
    switch ((count + 7) / 8) {
    case 1:
        correlateLagsAvx512<1>(x, n, d0, count, r);
        break;
    case 2:
        correlateLagsAvx512<2>(x, n, d0, count, r);
        break;
    case 3:
        correlateLagsAvx512<3>(x, n, d0, count, r);
        break;
    case 4:
        correlateLagsAvx512<4>(x, n, d0, count, r);
        break;
    case 5:
        correlateLagsAvx512<5>(x, n, d0, count, r);
        break;
    case 6:
        correlateLagsAvx512<6>(x, n, d0, count, r);
        break;
    case 7:
        correlateLagsAvx512<7>(x, n, d0, count, r);
        break;
    case 8:
        correlateLagsAvx512<8>(x, n, d0, count, r);
        break;
    case 9:
        correlateLagsAvx512<9>(x, n, d0, count, r);
        break;
    default:
        correlateLagsAvx512<10>(x, n, d0, count, r);
        break;
    }
}

LsarSimd detectSimd() {
    // Runs during static initialisation, before the library would do it itself.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f"))
        return LsarSimd::kAvx512;
    return __builtin_cpu_supports("avx2") ? LsarSimd::kAvx2 : LsarSimd::kBaseline;
}
#else
LsarSimd detectSimd() {
    return LsarSimd::kBaseline;
}
#endif

const LsarSimd kAvailable = detectSimd();
std::atomic<LsarSimd> g_inUse{kAvailable};

[[maybe_unused]] bool useAvx2() {
    return g_inUse.load(std::memory_order_relaxed) >= LsarSimd::kAvx2;
}

[[maybe_unused]] bool useAvx512() {
    return g_inUse.load(std::memory_order_relaxed) >= LsarSimd::kAvx512;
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

// R running sums, each lane one chain: s[k] += x[k] b for one b after another.
template <int R>
struct LaneSums {
#if defined(__SSE2__) || defined(_M_X64)
    static constexpr bool kVector = R % 2 == 0;
#else
    static constexpr bool kVector = false;
#endif
    double* s;
    explicit LaneSums(double* sums) : s(sums) {
        load();
    }
#if defined(__SSE2__) || defined(_M_X64)
    // Held in registers between the steps rather than in s.
    __m128d v[kVector ? R / 2 : 1] = {};
    void load() {
        if constexpr (kVector)
            for (int q = 0; q < R / 2; ++q)
                v[q] = _mm_loadu_pd(s + 2 * q);
    }
    void store() {
        if constexpr (kVector)
            for (int q = 0; q < R / 2; ++q)
                _mm_storeu_pd(s + 2 * q, v[q]);
    }
    void add(const double* x, double b) {
        if constexpr (kVector) {
            const __m128d vb = _mm_set1_pd(b);
            for (int q = 0; q < R / 2; ++q)
                v[q] = _mm_add_pd(v[q], _mm_mul_pd(_mm_loadu_pd(x + 2 * q), vb));
        } else {
            for (int k = 0; k < R; ++k)
                s[k] += x[k] * b;
        }
    }
#else
    void load() {}
    void store() {}
    void add(const double* x, double b) {
        for (int k = 0; k < R; ++k)
            s[k] += x[k] * b;
    }
#endif
};

#ifdef SORVANE_AVX2_DISPATCH
// The terms of rhsRows that all R rows take, four rows to a register.
template <int R>
__attribute__((target("avx2"))) void sharedTermsAvx2(double* s, const double* c, const double* cr,
                                                     const float* before, const float* after, int p,
                                                     int m, int i, int sharedEnd) {
    __m256d v[R / 4];
    for (int q = 0; q < R / 4; ++q)
        v[q] = _mm256_loadu_pd(s + 4 * q);
    for (int t = i - p + R - 1; t < 0; ++t) {
        const __m256d b = _mm256_set1_pd(static_cast<double>(before[p + t]));
        for (int q = 0; q < R / 4; ++q)
            v[q] = _mm256_add_pd(v[q], _mm256_mul_pd(_mm256_loadu_pd(c + i - t + 4 * q), b));
    }
    for (int t = m; t < sharedEnd; ++t) {
        const __m256d b = _mm256_set1_pd(static_cast<double>(after[t - m]));
        for (int q = 0; q < R / 4; ++q)
            v[q] = _mm256_add_pd(v[q], _mm256_mul_pd(_mm256_loadu_pd(cr + p - t + i + 4 * q), b));
    }
    for (int q = 0; q < R / 4; ++q)
        _mm256_storeu_pd(s + 4 * q, v[q]);
}
#endif

// Rows i..i+R-1 of the interpolator's right-hand side, each summed in increasing t: first
// c[i+k-t] before[p+t] over the context before the gap (t >= i+k-p), then c[t-i-k] after[t-m]
// over the context after it (t <= i+k+p). The rows share the middle of both ranges, which goes
// R rows at a time; the few terms at the ends that only some rows take go one by one. cr holds
// c reversed, cr[j] = c[p - j], so that the rows' coefficients after the gap are contiguous too.
template <int R>
void rhsRows(const double* c, const double* cr, const float* before, const float* after, int p,
             int m, int i, double* rhs) {
    double s[R] = {};
    const int t0 = i - p;
    const int partial = std::min(t0 + R - 1, 0);
    for (int t = t0; t < partial; ++t)
        for (int k = 0; k < R; ++k)
            if (t >= t0 + k)
                s[k] += c[i + k - t] * static_cast<double>(before[p + t]);
    const int lastAfter = std::min(m + p, i + R + p);
    const int sharedEnd = std::min(lastAfter, i + p + 1);
    bool shared = false;
#ifdef SORVANE_AVX2_DISPATCH
    if constexpr (R % 4 == 0) {
        if (useAvx2()) {
            sharedTermsAvx2<R>(s, c, cr, before, after, p, m, i, sharedEnd);
            shared = true;
        }
    }
#endif
    if (!shared) {
        LaneSums<R> sums(s);
        for (int t = t0 + R - 1; t < 0; ++t)
            sums.add(c + i - t, static_cast<double>(before[p + t]));
        for (int t = m; t < sharedEnd; ++t)
            sums.add(cr + p - t + i, static_cast<double>(after[t - m]));
        sums.store();
    }
    for (int t = std::max(m, sharedEnd); t < lastAfter; ++t)
        for (int k = 0; k < R; ++k)
            if (t <= i + k + p)
                s[k] += c[t - i - k] * static_cast<double>(after[t - m]);
    for (int k = 0; k < R; ++k)
        rhs[i + k] = -s[k];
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

LsarSimd lsarSimdAvailable() {
    return kAvailable;
}

void limitLsarSimd(LsarSimd level) {
    g_inUse.store(std::min(level, kAvailable), std::memory_order_relaxed);
}

void autocorrelate(const double* x, int n, double* r, int maxLag) {
    autocorrelateLags(x, n, r, 0, maxLag);
}

void autocorrelateLags(const double* x, int n, double* r, int fromLag, int maxLag) {
    assert(maxLag < n && 0 <= fromLag);
    const int lags = maxLag + 1;
    int d = fromLag;
#ifdef SORVANE_AVX2_DISPATCH
    // Many lags go in one pass of up to ten wide registers side by side, filling the adders;
    // for a few, AVX2's shorter additions finish the chains sooner where they are faster.
    if (useAvx512() && lags - d > 16) {
        for (; d < lags; d += kMaxAvx512Lags)
            correlateAvx512(x, n, d, std::min(lags - d, kMaxAvx512Lags), r);
        return;
    }
    if (useAvx2()) {
        for (; d + 32 <= lags; d += 32)
            correlateLagsAvx2<8>(x, n, d, r);
        if (d + 16 <= lags) {
            correlateLagsAvx2<4>(x, n, d, r);
            d += 16;
        }
        if (d + 8 <= lags) {
            correlateLagsAvx2<2>(x, n, d, r);
            d += 8;
        }
        if (d + 4 <= lags) {
            correlateLagsAvx2<1>(x, n, d, r);
            d += 4;
        }
    }
#endif
    for (; d + kWideBlock <= lags; d += kWideBlock)
        correlateLags<kWideBlock>(x, n, d, r, correlateWide);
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

// The recursion's first order, and the rows that need nothing more. Answers whether the
// recursion goes on from order 1 (then rows 0 and 1 are filled and m_nFilled is 1).
bool levinsonStart(const double* r, LevinsonTable& table, int order) {
    assert(order <= table.getOrder());
    // Row p is written in entries 0..p only, every one of them, so that no row ever shows an
    // older filter; past p a row holds the zeros of construction and clear, which nothing
    // overwrites.
    const double unit = 1.0;
    setFilter(table.row(0), 1, &unit, 1);
    table.m_nFilled = 0;
    table.m_nStable = 0;
    table.m_bStopped = true;
    if (order < 1)
        return false;

    const double k1 = -(r[1] / r[0]);
    if (!std::isfinite(r[0]) || !std::isfinite(r[1]) || !std::isfinite(k1)) {
        for (int p = 1; p <= order; ++p)
            setFilter(table.row(p), p + 1, &unit, 1);
        table.m_nFilled = order;
        return false;
    }
    double* row1 = table.row(1);
    setFilter(row1, 2, &unit, 1);
    row1[1] = k1;
    double e = r[0];
    e = e - k1 * k1 * e;
    table.m_nFilled = 1;
    table.m_nStable = 1;
    table.m_bStopped = false;
    table.m_dError = e;
    return true;
}

void levinsonDurbin(const double* r, LevinsonTable& table, int order) {
    if (levinsonStart(r, table, order))
        levinsonExtend(r, table, order);
}

namespace {

// Row i of a recursion from row i - 1 and the reflection coefficient k.
void levinsonRow(LevinsonTable& table, int i, double k) {
    const double* __restrict prev = table.row(i - 1);
    double* __restrict cur = table.row(i);
    cur[0] = 1.0;
    for (int j = 1; j < i; ++j)
        cur[j] = prev[j] + k * prev[i - j];
    cur[i] = k;
}

// Step i of a recursion, from its sum acc = sum of a_{i-1}[m] r[i - m]: row i and the new
// prediction error e. False, with nothing written, when the step is unstable, which a NaN or an
// infinity from the data also makes it.
bool levinsonStep(LevinsonTable& table, int i, double acc, double& e) {
    const double k = -(acc / e);
    if (!(std::fabs(k) < 1.0))
        return false;
    levinsonRow(table, i, k);
    e = e - k * k * e;
    return true;
}

} // namespace

void LevinsonTable::finish(int order) {
    // Orders past a stop repeat the last stable filter rather than keep stale rows.
    const int last = m_nStable;
    for (int p = std::max(last, m_nFilled) + 1; p <= order; ++p)
        setFilter(row(p), p + 1, row(last), last + 1);
    m_nFilled = std::max(m_nFilled, order);
}

void levinsonDurbinTogether(const double* const* r, LevinsonTable* const* tables, const int* orders,
                            int count) {
    assert(count <= kLevinsonTogether);
    constexpr int kLanes = kLevinsonTogether;
    // Recursion l's next order is next[l]; it is over when that passes its order or it stops.
    int next[kLanes], top = 0;
    double error[kLanes];
    bool started[kLanes], on[kLanes];
    for (int l = 0; l < count; ++l) {
        started[l] = on[l] = levinsonStart(r[l], *tables[l], orders[l]);
        next[l] = 2;
        error[l] = tables[l]->m_dError;
        if (on[l])
            top = std::max(top, orders[l]);
    }
    for (int i = 2; i <= top; ++i) {
        int live[kLanes], n = 0;
        for (int l = 0; l < count; ++l)
            if (on[l] && i <= orders[l])
                live[n++] = l;
        if (n == 0)
            break;
        // Four chains always; a lane beyond the live ones repeats one of them and is dropped.
        const double* prev[kLanes];
        const double* lags[kLanes];
        for (int q = 0; q < kLanes; ++q) {
            const int l = live[std::min(q, n - 1)];
            prev[q] = tables[l]->row(i - 1);
            lags[q] = r[l];
        }
        double acc[kLanes] = {};
        for (int m = 0; m < i; ++m)
            for (int q = 0; q < kLanes; ++q)
                acc[q] += prev[q][m] * lags[q][i - m];
        for (int q = 0; q < n; ++q) {
            const int l = live[q];
            if (levinsonStep(*tables[l], i, acc[q], error[l])) {
                next[l] = i + 1;
            } else {
                on[l] = false;
                tables[l]->m_bStopped = true;
            }
        }
    }
    for (int l = 0; l < count; ++l) {
        if (!started[l])
            continue; // finished in levinsonStart
        tables[l]->m_nStable = next[l] - 1;
        tables[l]->m_dError = error[l];
        tables[l]->finish(orders[l]);
    }
}

void levinsonExtend(const double* r, LevinsonTable& table, int order) {
    assert(order <= table.getOrder());
    if (table.m_nFilled < 1) {
        levinsonDurbin(r, table, order);
        return;
    }
    if (!table.m_bStopped) {
        double e = table.m_dError;
        int i = table.m_nFilled + 1;
        for (; i <= order; ++i) {
            const double* prev = table.row(i - 1);
            double acc = 0.0;
            for (int m = 0; m < i; ++m)
                acc += prev[m] * r[i - m];
            if (!levinsonStep(table, i, acc, e)) {
                table.m_bStopped = true;
                break;
            }
        }
        table.m_nStable = i - 1;
        table.m_dError = e;
    }
    table.finish(order);
}

LsarInterpolator::LsarInterpolator(int maxOrder, int maxGap)
    : m_nMaxOrder(maxOrder), m_nMaxGap(maxGap) {
    if (maxOrder < 1 || maxGap < 2)
        throw std::invalid_argument("interpolator needs an order of 1 and a gap of 2 at least");
    m_pdFilterCorr = zeroed(maxOrder + 1);
    m_pdFilterCorrReversed = zeroed(maxOrder + 1);
    m_pdRhs = zeroed(maxGap);
    m_pdSolution = zeroed(maxGap);
    m_pdColumn = zeroed(maxGap);
    m_pdScratch = zeroed(maxGap);
}

LsarInterpolator::~LsarInterpolator() = default;

void LsarInterpolator::clear() {
    std::fill_n(m_pdFilterCorr.get(), m_nMaxOrder + 1, 0.0);
    std::fill_n(m_pdFilterCorrReversed.get(), m_nMaxOrder + 1, 0.0);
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

    double* rhs = m_pdRhs.get();
    rightHandSide(c, work, p, m, rhs, m_pdFilterCorrReversed.get());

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

void LsarInterpolator::rightHandSide(const double* c, const float* work, int p, int m, double* rhs,
                                     double* scratch) {
    // Gap samples sit at times 0..m-1, the context before at -p..-1 (work[0..p)) and after at
    // m..m+p-1 (work[p..2p)); only context within distance p of a gap sample contributes.
    const float* before = work;
    const float* after = work + p;
    double* cr = scratch;
    for (int j = 0; j <= p; ++j)
        cr[j] = c[p - j];
    // Eight gap samples at a time: their sums are independent chains side by side.
    int i = 0;
    for (; i + 8 <= m; i += 8)
        rhsRows<8>(c, cr, before, after, p, m, i, rhs);
    if (i + 4 <= m) {
        rhsRows<4>(c, cr, before, after, p, m, i, rhs);
        i += 4;
    }
    if (i + 2 <= m) {
        rhsRows<2>(c, cr, before, after, p, m, i, rhs);
        i += 2;
    }
    if (i < m)
        rhsRows<1>(c, cr, before, after, p, m, i, rhs);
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
        // Two chains of additions, side by side in one loop; each keeps its order.
        double sg = 0.0;
        double sx = 0.0;
        sx += T[i + 1] * x[0];
        for (int j = 1; j <= i; ++j) {
            sg += T[j] * g[i - j];
            sx += T[i + 1 - j] * x[j];
        }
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
