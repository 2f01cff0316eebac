#include "dsp/Fft.h"

#include "dsp/FftPair512.h"
#include "dsp/FftSimd.h"

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

#include <array>
#include <cassert>
#include <cmath>
#include <complex>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

namespace standardLib {

namespace detail {

namespace {
constexpr std::align_val_t kAlignment{64};
}

void AlignedFloatsDelete::operator()(float* p) const {
    ::operator delete[](p, kAlignment);
}

AlignedFloats allocateFloats(std::size_t n) {
    if (n > std::numeric_limits<std::size_t>::max() / sizeof(float))
        throw std::bad_alloc();
    auto* p = static_cast<float*>(::operator new[](n * sizeof(float), kAlignment));
    std::memset(p, 0, n * sizeof(float));
    return AlignedFloats(p);
}

} // namespace detail

namespace {

// round(log2 N) in double precision; 0 for sizes whose logarithm is not defined.
int roundedBits(int N) {
    if (N < 1)
        return 0;
    return static_cast<int>(std::log(static_cast<double>(N)) / std::log(2.0) + 0.5);
}

bool isValidSize(int N, int bits) {
    return bits >= kFftMinBits && bits <= kFftMaxBits && (1 << bits) == N;
}

// cos and sin of 2 pi a / N for 0 <= a < N, by symmetry from the quarter-wave table
// (quarter = N/4 entries plus one).
inline void cosSin(const float* table, int quarter, int a, float& c, float& s) {
    const int q = a / quarter;
    const int r = a - q * quarter;
    switch (q) {
    case 0:
        c = table[r];
        s = table[quarter - r];
        break;
    case 1:
        c = -table[quarter - r];
        s = table[r];
        break;
    case 2:
        c = -table[r];
        s = -table[quarter - r];
        break;
    default:
        c = table[quarter - r];
        s = -table[r];
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Packed kernels: in-place decimation in time over interleaved complex values, for every size
// and with nothing but the cosine table; the classes use them below 2^5.

// The standard lets a float array be read as std::complex<float>; the products below are
// written out to keep the library's inf/NaN handling out of the inner loops.
using Cx = std::complex<float>;

inline Cx cmul(Cx a, Cx w) {
    return {a.real() * w.real() - a.imag() * w.imag(), a.real() * w.imag() + a.imag() * w.real()};
}

// Multiplication by the transform's quarter turn: -i forward, +i inverse.
template <bool kInverse>
inline Cx quarterTurn(Cx a) {
    return kInverse ? Cx{-a.imag(), a.real()} : Cx{a.imag(), -a.real()};
}

// e^(-2 pi i a / N), conjugated for the inverse.
template <bool kInverse>
inline Cx twiddle(const float* table, int quarter, int a) {
    float c, s;
    cosSin(table, quarter, a, c, s);
    return {c, kInverse ? s : -s};
}

constexpr std::array<unsigned char, 256> kBitReversed = [] {
    std::array<unsigned char, 256> t{};
    for (int i = 0; i < 256; ++i) {
        int r = 0;
        for (int b = 0; b < 8; ++b)
            r |= ((i >> b) & 1) << (7 - b);
        t[static_cast<std::size_t>(i)] = static_cast<unsigned char>(r);
    }
    return t;
}();

// i with its low nb bits reversed, nb <= 24.
inline int reverseBits(int i, int nb) {
    const int r = (kBitReversed[static_cast<std::size_t>(i & 255)] << 16) |
                  (kBitReversed[static_cast<std::size_t>((i >> 8) & 255)] << 8) |
                  kBitReversed[static_cast<std::size_t>((i >> 16) & 255)];
    return r >> (24 - nb);
}

template <bool kInverse>
inline void dft4(Cx& a0, Cx& a1, Cx& a2, Cx& a3) {
    const Cx t0 = a0 + a2, t1 = a0 - a2, t2 = a1 + a3, t3 = quarterTurn<kInverse>(a1 - a3);
    a0 = t0 + t2;
    a1 = t1 + t3;
    a2 = t0 - t2;
    a3 = t1 - t3;
}

// In place, natural order in and out.
template <bool kInverse>
inline void dft8(Cx* a) {
    constexpr float h = 0.70710677f; // sqrt(1/2)
    Cx e0 = a[0], e1 = a[2], e2 = a[4], e3 = a[6];
    Cx o0 = a[1], o1 = a[3], o2 = a[5], o3 = a[7];
    dft4<kInverse>(e0, e1, e2, e3);
    dft4<kInverse>(o0, o1, o2, o3);
    // o_p times e^(-+2 pi i p / 8).
    o1 = cmul(o1, Cx{h, kInverse ? h : -h});
    o2 = quarterTurn<kInverse>(o2);
    o3 = cmul(o3, Cx{-h, kInverse ? h : -h});
    a[0] = e0 + o0;
    a[4] = e0 - o0;
    a[1] = e1 + o1;
    a[5] = e1 - o1;
    a[2] = e2 + o2;
    a[6] = e2 - o2;
    a[3] = e3 + o3;
    a[7] = e3 - o3;
}

// Complex transform of L = 2^lb values (lb >= 3), the first level scaled by `scale`. After the
// bit reversal, the block at position q of a group holds the sub-transform of the residue with
// q's bits reversed, which is why the radix-4 and radix-8 stages read their inputs that way.
template <bool kInverse>
void complexFft(Cx* z, int lb, float scale, const float* table, int quarter) {
    const int L = 1 << lb;
    for (int i = 0; i < L; ++i) {
        const int r = reverseBits(i, lb);
        if (i < r)
            std::swap(z[i], z[r]);
    }
    for (int m = 0; m < L; m += 2) {
        const Cx a = z[m], b = z[m + 1];
        z[m] = scale * (a + b);
        z[m + 1] = scale * (a - b);
    }

    int s = 2; // length of the sub-transforms done so far
    switch ((lb - 1) % 3) {
    case 1: // one radix-2 level: twiddles 1 and the quarter turn
        for (int b = 0; b < L; b += 4) {
            const Cx a0 = z[b], a1 = z[b + 1], a2 = z[b + 2];
            const Cx a3 = quarterTurn<kInverse>(z[b + 3]);
            z[b] = a0 + a2;
            z[b + 2] = a0 - a2;
            z[b + 1] = a1 + a3;
            z[b + 3] = a1 - a3;
        }
        s = 4;
        break;
    case 2: { // one radix-4 stage over groups of 8; blocks 1 and 2 swap places (see above)
        constexpr float h = 0.70710677f;
        const Cx w1 = {h, kInverse ? h : -h};
        const Cx w3 = {-h, kInverse ? h : -h};
        for (int b = 0; b < L; b += 8) {
            Cx a0 = z[b], a1 = z[b + 4], a2 = z[b + 2], a3 = z[b + 6];
            dft4<kInverse>(a0, a1, a2, a3);
            z[b] = a0;
            z[b + 2] = a1;
            z[b + 4] = a2;
            z[b + 6] = a3;
            a0 = z[b + 1];
            a1 = cmul(z[b + 5], w1);
            a2 = quarterTurn<kInverse>(z[b + 3]);
            a3 = cmul(z[b + 7], w3);
            dft4<kInverse>(a0, a1, a2, a3);
            z[b + 1] = a0;
            z[b + 3] = a1;
            z[b + 5] = a2;
            z[b + 7] = a3;
        }
        s = 8;
        break;
    }
    default:
        break;
    }

    constexpr int kRev3[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    for (; s < L; s *= 8) {
        const int step = 4 * quarter / (8 * s); // N / (8 s)
        for (int j = 0; j < s; ++j) {
            Cx w[8];
            for (int r = 1; r < 8; ++r)
                w[r] = twiddle<kInverse>(table, quarter, j * r * step);
            for (int b = j; b < L; b += 8 * s) {
                Cx a[8];
                a[0] = z[b];
                for (int r = 1; r < 8; ++r)
                    a[r] = cmul(z[b + kRev3[r] * s], w[r]);
                dft8<kInverse>(a);
                for (int p = 0; p < 8; ++p)
                    z[b + p * s] = a[p];
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Planned path: the complex half-length transform as a Stockham autosort (no bit reversal;
// every pass reads and writes whole vectors), with the per-object twiddles in the order the
// passes read them. Between passes the values are blocked: each run of four complex values is
// stored as its four real parts, then its four imaginary parts, so one pointer reaches both.
// The inverse runs the same forward passes on swapped real and imaginary parts, which
// conjugates the transform.

using simd::C4;
using simd::V4;

constexpr int kPlannedMinBits = 5; // a radix-4 first pass needs N/8 >= 4 values per quarter
constexpr int kPad = 8;            // one block after each buffer, see splitForward

// Complex m (a multiple of 4) and the three after it.
struct BlockedSrc {
    const float* p;
    C4 get(int m) const { return {simd::load(p + 2 * m), simd::load(p + 2 * m + 4)}; }
};

struct BlockedDst {
    float* p;
    void put(int m, C4 v) const {
        simd::store(p + 2 * m, v.r);
        simd::store(p + 2 * m + 4, v.i);
    }
};

// The real input read as complex values z[m] = x[2m] + i x[2m+1].
struct InterleavedSrc {
    const float* x;
    C4 get(int m) const {
        const V4 a = simd::loadu(x + 2 * m), b = simd::loadu(x + 2 * m + 4);
        return {simd::evens(a, b), simd::odds(a, b)};
    }
};

// Real samples from a transform run on swapped parts: x[2m] = Im, x[2m + 1] = Re.
struct SwappedInterleavedDst {
    float* x;
    void put(int m, C4 v) const {
        simd::storeu(x + 2 * m, simd::interleaveLo(v.i, v.r));
        simd::storeu(x + 2 * m + 4, simd::interleaveHi(v.i, v.r));
    }
};

inline void dft4(C4& a0, C4& a1, C4& a2, C4& a3) {
    using simd::add;
    using simd::sub;
    const C4 t0 = add(a0, a2), t1 = sub(a0, a2), t2 = add(a1, a3), t3 = sub(a1, a3);
    a0 = add(t0, t2);
    a2 = sub(t0, t2);
    a1 = {add(t1.r, t3.i), sub(t1.i, t3.r)}; // t1 - i t3
    a3 = {sub(t1.r, t3.i), add(t1.i, t3.r)}; // t1 + i t3
}

// In place on a[0..7], natural order in and out: two radix-4 halves and one radix-2 level.
inline void dft8(C4* a) {
    using namespace simd;
    dft4(a[0], a[2], a[4], a[6]);
    dft4(a[1], a[3], a[5], a[7]);
    // Odd half times e^(-2 pi i p / 8), p = 1..3.
    const V4 h = splat(0.70710677f); // sqrt(1/2)
    const C4 o1 = {mul(h, add(a[3].r, a[3].i)), mul(h, sub(a[3].i, a[3].r))};
    // o3 = (h u, -h t); the sign goes into the sums below.
    const V4 hu = mul(h, sub(a[7].i, a[7].r)), ht = mul(h, add(a[7].r, a[7].i));
    const C4 e0 = a[0], e1 = a[2], e2 = a[4], e3 = a[6], o0 = a[1], o2 = a[5];
    a[0] = add(e0, o0);
    a[4] = sub(e0, o0);
    a[1] = add(e1, o1);
    a[5] = sub(e1, o1);
    a[2] = {add(e2.r, o2.i), sub(e2.i, o2.r)}; // e2 - i o2
    a[6] = {sub(e2.r, o2.i), add(e2.i, o2.r)}; // e2 + i o2
    a[3] = {add(e3.r, hu), sub(e3.i, ht)};
    a[7] = {sub(e3.r, hu), add(e3.i, ht)};
}

// The first pass works on sub-transforms of length 1, so it has no twiddles; the R outputs of
// input j go to R j .. R j + R - 1, which across four lanes is a 4 x 4 transpose.
template <class Src>
void firstPass4(Src x, BlockedDst y, int L) {
    const int q = L / 4;
    for (int j = 0; j < q; j += 4) {
        C4 a0 = x.get(j), a1 = x.get(j + q), a2 = x.get(j + 2 * q), a3 = x.get(j + 3 * q);
        dft4(a0, a1, a2, a3);
        simd::transpose(a0.r, a1.r, a2.r, a3.r);
        simd::transpose(a0.i, a1.i, a2.i, a3.i);
        y.put(4 * j, a0);
        y.put(4 * j + 4, a1);
        y.put(4 * j + 8, a2);
        y.put(4 * j + 12, a3);
    }
}

template <int kE, class Src>
void firstPass8(Src x, BlockedDst y, int L) {
    const int e = kE > 0 ? kE : L / 8;
    for (int j = 0; j < e; j += 4) {
        C4 a[8];
        for (int q = 0; q < 8; ++q)
            a[q] = x.get(j + q * e);
        dft8(a);
        simd::transpose(a[0].r, a[1].r, a[2].r, a[3].r);
        simd::transpose(a[0].i, a[1].i, a[2].i, a[3].i);
        simd::transpose(a[4].r, a[5].r, a[6].r, a[7].r);
        simd::transpose(a[4].i, a[5].i, a[6].i, a[7].i);
        for (int l = 0; l < 4; ++l) {
            y.put(8 * (j + l), a[l]);
            y.put(8 * (j + l) + 4, a[4 + l]);
        }
    }
}

// Radix R on sub-transforms of length ns >= 4 (pass8 takes L/8 and ns as template arguments
// when they are known, which keeps every address a constant offset from one pointer): inputs
// j + q L/R (j = g + k, k < ns), twiddled
// by w^(q k), w = e^(-2 pi i / (R ns)), outputs R g + k + p ns. tw holds, for each run of four
// k, the vectors Re and Im of w^(q k) for q = 1..R-1 one after the other, so that the pass
// reads them through one pointer.
template <class Dst>
void pass4(BlockedSrc x, Dst y, int L, int ns, const float* tw) {
    const int q = L / 4;
    for (int g = 0; g < q; g += ns) {
        for (int k = 0; k < ns; k += 4) {
            const int j = g + k;
            const float* w = tw + 6 * k;
            const C4 w1 = {simd::load(w), simd::load(w + 4)};
            const C4 w2 = {simd::load(w + 8), simd::load(w + 12)};
            const C4 w3 = {simd::load(w + 16), simd::load(w + 20)};
            C4 a0 = x.get(j);
            C4 a1 = simd::mul(x.get(j + q), w1);
            C4 a2 = simd::mul(x.get(j + 2 * q), w2);
            C4 a3 = simd::mul(x.get(j + 3 * q), w3);
            dft4(a0, a1, a2, a3);
            const int d = 4 * g + k;
            y.put(d, a0);
            y.put(d + ns, a1);
            y.put(d + 2 * ns, a2);
            y.put(d + 3 * ns, a3);
        }
    }
}

template <int kE, int kNs, class Dst>
void pass8(BlockedSrc x, Dst y, int L, int nsIn, const float* tw) {
    const int e = kE > 0 ? kE : L / 8, ns = kNs > 0 ? kNs : nsIn;
    for (int g = 0; g < e; g += ns) {
        for (int k = 0; k < ns; k += 4) {
            const int j = g + k;
            const float* w = tw + 14 * k;
            C4 a[8];
            a[0] = x.get(j);
            for (int q = 1; q < 8; ++q)
                a[q] = simd::mul(x.get(j + q * e),
                                 C4{simd::load(w + 8 * q - 8), simd::load(w + 8 * q - 4)});
            dft8(a);
            const int d = 8 * g + k;
            for (int p = 0; p < 8; ++p)
                y.put(d + p * ns, a[p]);
        }
    }
}

// Radices of the passes for L = 2^lb, lb >= 4: radix 8 wherever it fits, with one or two
// radix-4 passes in front when lb is not a multiple of 3.
struct PassPlan {
    int count = 0;
    int radix[kFftMaxBits] = {};
};

PassPlan passPlan(int lb) {
    constexpr int kFours[3] = {0, 2, 1}; // by lb mod 3
    PassPlan plan;
    for (int n = kFours[lb % 3]; n > 0; --n, lb -= 2)
        plan.radix[plan.count++] = 4;
    for (; lb > 0; lb -= 3)
        plan.radix[plan.count++] = 8;
    return plan;
}

// The parity of the passes before the last decides which buffer the last one reads.
bool lastPassReadsPing(int lb) {
    return passPlan(lb).count % 2 == 0;
}

template <class Src, class Dst>
void stockham(Src src, Dst dst, float* ping, float* pong, int lb, const float* tw) {
    const int L = 1 << lb;
    const PassPlan plan = passPlan(lb);
    if (plan.radix[0] == 4)
        firstPass4(src, BlockedDst{ping}, L);
    else
        firstPass8<0>(src, BlockedDst{ping}, L);
    float *cur = ping, *next = pong;
    int ns = plan.radix[0];
    for (int p = 1; p < plan.count; ++p) {
        const int radix = plan.radix[p];
        if (p == plan.count - 1) {
            if (radix == 4)
                pass4(BlockedSrc{cur}, dst, L, ns, tw);
            else
                pass8<0, 0>(BlockedSrc{cur}, dst, L, ns, tw);
            return;
        }
        if (radix == 4)
            pass4(BlockedSrc{cur}, BlockedDst{next}, L, ns, tw);
        else
            pass8<0, 0>(BlockedSrc{cur}, BlockedDst{next}, L, ns, tw);
        tw += 2 * (radix - 1) * ns;
        ns *= radix;
        std::swap(cur, next);
    }
}

// The engine's size, N = 1024: the same three radix-8 passes as stockham, with fixed strides.
constexpr int kEngineBits = 10;

template <class Src, class Dst>
void stockham512(Src src, Dst dst, float* ping, float* pong, const float* tw) {
    firstPass8<64>(src, BlockedDst{ping}, 512);
    pass8<64, 8>(BlockedSrc{ping}, BlockedDst{pong}, 512, 8, tw);
    pass8<64, 64>(BlockedSrc{pong}, dst, 512, 64, tw + 14 * 8);
}

// The engine's size again with eight lanes where the processor has AVX: every value goes
// through the same operations as on four lanes, so the results are equal bit for bit. Between
// the passes the values are blocked by eight; the first pass reads, and the last writes, the
// layouts of the four-lane path. Left out on Windows, where GCC does not align the stack for
// 32-byte spills.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(_WIN32) && defined(SORVANE_FFT_SSE2)
#define SORVANE_FFT_AVX 1

#define SORVANE_AVX __attribute__((target("avx")))
#define SORVANE_AVX_INLINE __attribute__((target("avx"), always_inline)) inline

namespace avx {

struct C8 {
    __m256 r, i;
};

SORVANE_AVX_INLINE __m256 add(__m256 a, __m256 b) {
    return _mm256_add_ps(a, b);
}
SORVANE_AVX_INLINE __m256 sub(__m256 a, __m256 b) {
    return _mm256_sub_ps(a, b);
}
SORVANE_AVX_INLINE __m256 mul(__m256 a, __m256 b) {
    return _mm256_mul_ps(a, b);
}
SORVANE_AVX_INLINE C8 add(C8 a, C8 b) {
    return {add(a.r, b.r), add(a.i, b.i)};
}
SORVANE_AVX_INLINE C8 sub(C8 a, C8 b) {
    return {sub(a.r, b.r), sub(a.i, b.i)};
}
SORVANE_AVX_INLINE C8 mul(C8 a, C8 w) {
    return {sub(mul(a.r, w.r), mul(a.i, w.i)), add(mul(a.r, w.i), mul(a.i, w.r))};
}

// As the four-lane dft4 and dft8.
SORVANE_AVX_INLINE void dft4(C8& a0, C8& a1, C8& a2, C8& a3) {
    const C8 t0 = add(a0, a2), t1 = sub(a0, a2), t2 = add(a1, a3), t3 = sub(a1, a3);
    a0 = add(t0, t2);
    a2 = sub(t0, t2);
    a1 = {add(t1.r, t3.i), sub(t1.i, t3.r)};
    a3 = {sub(t1.r, t3.i), add(t1.i, t3.r)};
}

SORVANE_AVX_INLINE void dft8(C8* a) {
    dft4(a[0], a[2], a[4], a[6]);
    dft4(a[1], a[3], a[5], a[7]);
    const __m256 h = _mm256_set1_ps(0.70710677f);
    const C8 o1 = {mul(h, add(a[3].r, a[3].i)), mul(h, sub(a[3].i, a[3].r))};
    const __m256 hu = mul(h, sub(a[7].i, a[7].r)), ht = mul(h, add(a[7].r, a[7].i));
    const C8 e0 = a[0], e1 = a[2], e2 = a[4], e3 = a[6], o0 = a[1], o2 = a[5];
    a[0] = add(e0, o0);
    a[4] = sub(e0, o0);
    a[1] = add(e1, o1);
    a[5] = sub(e1, o1);
    a[2] = {add(e2.r, o2.i), sub(e2.i, o2.r)};
    a[6] = {sub(e2.r, o2.i), add(e2.i, o2.r)};
    a[3] = {add(e3.r, hu), sub(e3.i, ht)};
    a[7] = {sub(e3.r, hu), add(e3.i, ht)};
}

SORVANE_AVX_INLINE void transpose8(__m256* r) {
    __m256 t[8], u[8];
    for (int k = 0; k < 4; ++k) {
        t[2 * k] = _mm256_unpacklo_ps(r[2 * k], r[2 * k + 1]);
        t[2 * k + 1] = _mm256_unpackhi_ps(r[2 * k], r[2 * k + 1]);
    }
    for (int k = 0; k < 2; ++k) {
        u[4 * k] = _mm256_shuffle_ps(t[4 * k], t[4 * k + 2], 0x44);
        u[4 * k + 1] = _mm256_shuffle_ps(t[4 * k], t[4 * k + 2], 0xEE);
        u[4 * k + 2] = _mm256_shuffle_ps(t[4 * k + 1], t[4 * k + 3], 0x44);
        u[4 * k + 3] = _mm256_shuffle_ps(t[4 * k + 1], t[4 * k + 3], 0xEE);
    }
    for (int k = 0; k < 4; ++k) {
        r[k] = _mm256_permute2f128_ps(u[k], u[k + 4], 0x20);
        r[k + 4] = _mm256_permute2f128_ps(u[k], u[k + 4], 0x31);
    }
}

// Complex m (a multiple of 8) and the seven after it, blocked by eight.
SORVANE_AVX_INLINE C8 get8(const float* p, int m) {
    return {_mm256_loadu_ps(p + 2 * m), _mm256_loadu_ps(p + 2 * m + 8)};
}
SORVANE_AVX_INLINE void put8(float* p, int m, C8 v) {
    _mm256_storeu_ps(p + 2 * m, v.r);
    _mm256_storeu_ps(p + 2 * m + 8, v.i);
}
// The same from and to two blocks of four.
SORVANE_AVX_INLINE C8 get4x2(const float* p, int m) {
    const __m256 a = _mm256_loadu_ps(p + 2 * m), b = _mm256_loadu_ps(p + 2 * m + 8);
    return {_mm256_permute2f128_ps(a, b, 0x20), _mm256_permute2f128_ps(a, b, 0x31)};
}
SORVANE_AVX_INLINE void put4x2(float* p, int m, C8 v) {
    _mm256_storeu_ps(p + 2 * m, _mm256_permute2f128_ps(v.r, v.i, 0x20));
    _mm256_storeu_ps(p + 2 * m + 8, _mm256_permute2f128_ps(v.r, v.i, 0x31));
}

// The first pass of stockham512 on eight inputs j + lane at a time. From the interleaved real
// input the lanes come in the order 0 1 4 5 2 3 6 7; each lane's eight outputs are one block,
// stored where its input says.
template <bool kInterleaved>
SORVANE_AVX void firstPass(const float* x, float* y) {
    constexpr int kE = 64;
    constexpr int kOrder[2][8] = {{0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 4, 5, 2, 3, 6, 7}};
    for (int j = 0; j < kE; j += 8) {
        C8 a[8];
        for (int q = 0; q < 8; ++q) {
            const int m = j + q * kE;
            if constexpr (kInterleaved) {
                const __m256 lo = _mm256_loadu_ps(x + 2 * m), hi = _mm256_loadu_ps(x + 2 * m + 8);
                a[q] = {_mm256_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0)),
                        _mm256_shuffle_ps(lo, hi, _MM_SHUFFLE(3, 1, 3, 1))};
            } else {
                a[q] = get4x2(x, m);
            }
        }
        dft8(a);
        __m256 re[8], im[8];
        for (int p = 0; p < 8; ++p) {
            re[p] = a[p].r;
            im[p] = a[p].i;
        }
        transpose8(re);
        transpose8(im);
        for (int l = 0; l < 8; ++l)
            put8(y, 8 * (j + kOrder[kInterleaved][l]), C8{re[l], im[l]});
    }
}

// Radix 8 on sub-transforms of length ns, eight k at a time; tw holds per run of eight k the
// vectors Re and Im of w^(q k), q = 1..7.
template <int kNs, int kDst>
SORVANE_AVX void pass8(const float* x, float* y, const float* tw) {
    constexpr int kE = 64;
    for (int g = 0; g < kE; g += kNs) {
        for (int k = 0; k < kNs; k += 8) {
            const int j = g + k;
            const float* w = tw + 14 * k;
            C8 a[8];
            a[0] = get8(x, j);
            for (int q = 1; q < 8; ++q)
                a[q] = mul(get8(x, j + q * kE),
                           C8{_mm256_loadu_ps(w + 16 * q - 16), _mm256_loadu_ps(w + 16 * q - 8)});
            dft8(a);
            const int d = 8 * g + k;
            for (int p = 0; p < 8; ++p) {
                const int m = d + p * kNs;
                if constexpr (kDst == 0) {
                    put8(y, m, a[p]);
                } else if constexpr (kDst == 1) {
                    put4x2(y, m, a[p]);
                } else {
                    // Swapped parts, interleaved: x[2m] = Im, x[2m + 1] = Re.
                    const __m256 lo = _mm256_unpacklo_ps(a[p].i, a[p].r);
                    const __m256 hi = _mm256_unpackhi_ps(a[p].i, a[p].r);
                    _mm256_storeu_ps(y + 2 * m, _mm256_permute2f128_ps(lo, hi, 0x20));
                    _mm256_storeu_ps(y + 2 * m + 8, _mm256_permute2f128_ps(lo, hi, 0x31));
                }
            }
        }
    }
}

// tw: the twiddles of the two radix-8 passes, blocked by eight (14 x 8 and 14 x 64 floats).
SORVANE_AVX void forward512(const float* in, float* result, float* other, const float* tw) {
    firstPass<true>(in, result);
    pass8<8, 0>(result, other, tw);
    pass8<64, 1>(other, result, tw + 14 * 8);
}

// blocked: the split's output, blocked by four; it is overwritten on the way.
SORVANE_AVX void inverse512(float* blocked, float* out, float* other, const float* tw) {
    firstPass<false>(blocked, other);
    pass8<8, 0>(other, blocked, tw);
    pass8<64, 2>(blocked, out, tw + 14 * 8);
}

bool detectAvx() {
    // Runs during static initialisation, before the library would do it itself.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx");
}

} // namespace avx

const bool kUseAvx = avx::detectAvx();

#ifdef SORVANE_FFT_AVX512
// AVX-512F brings AVX along, so the pairs can share the eight-lane twiddles.
const bool kUseAvx512 = avx512::detect();
#endif

// As many as the four-lane passes have: they come right after them.
constexpr std::size_t kAvxTwiddles = 14 * (8 + 64);

// The pass twiddles of stockham512, blocked by eight instead of four.
void fillAvxTwiddles(float* tw8, const float* tw4) {
    for (const int ns : {8, 64}) {
        for (int k = 0; k < ns; ++k)
            for (int q = 1; q < 8; ++q) {
                const float* w4 = tw4 + 14 * (k - k % 4) + 8 * (q - 1) + k % 4;
                float* w8 = tw8 + 14 * (k - k % 8) + 16 * (q - 1) + k % 8;
                w8[0] = w4[0];
                w8[8] = w4[4];
            }
        tw4 += 14 * ns;
        tw8 += 14 * ns;
    }
}
#endif

std::size_t passTwiddleCount(int lb) {
    const PassPlan plan = passPlan(lb);
    std::size_t n = 0, ns = static_cast<std::size_t>(plan.radix[0]);
    for (int p = 1; p < plan.count; ns *= static_cast<std::size_t>(plan.radix[p]), ++p)
        n += 2 * static_cast<std::size_t>(plan.radix[p] - 1) * ns;
    return n;
}

// The split tables, blocked like the data: per run of four k < N/4, 0.5 cos and 0.5 sin of
// 2 pi k / N for the forward (N/2 floats), then cos / N and sin / N for the inverse (N/2
// floats); after them the pass twiddles.
void fillTwiddles(float* tw, int bits, const float* table) {
    const int N = 1 << bits, lb = bits - 1, quarter = N / 4;
    const float scale = static_cast<float>(1.0 / N);
    for (int k = 0; k < quarter; ++k) {
        const float c = table[k], s = table[quarter - k];
        float* w = tw + 2 * (k - k % 4) + k % 4;
        w[0] = 0.5f * c;
        w[4] = 0.5f * s;
        w[2 * quarter] = c * scale;
        w[2 * quarter + 4] = s * scale;
    }
    tw += N;
    const PassPlan plan = passPlan(lb);
    int ns = plan.radix[0];
    for (int p = 1; p < plan.count; ns *= plan.radix[p], ++p) {
        const int radix = plan.radix[p], step = N / (radix * ns);
        for (int k = 0; k < ns; ++k) {
            for (int q = 1; q < radix; ++q) {
                float c, s;
                cosSin(table, quarter, q * k * step, c, s);
                float* w = tw + 2 * (radix - 1) * (k - k % 4) + 8 * (q - 1) + k % 4;
                w[0] = c;
                w[4] = -s;
            }
        }
        tw += 2 * (radix - 1) * ns;
    }
}

// Half-length spectrum Z of z[m] = x[2m] + i x[2m+1] to the real spectrum, bins k and L - k
// together: X[k] = E + T, X[L-k] = conj(E - T), E = (Z[k] + conj Z[L-k]) / 2,
// T = -i W^k (Z[k] - conj Z[L-k]) / 2. Z[L-k-3..L-k] straddles two blocks; the first run's
// lane 0 pairs bin 0 with the pad block and is overwritten afterwards.
// Bins 0, L/2 and L, which the runs leave out or get wrong.
void splitForwardEnds(const float* z, float* re, float* im, int L) {
    const float zr0 = z[0], zi0 = z[4];
    re[0] = zr0 + zi0;
    im[0] = 0.0f;
    re[L] = zr0 - zi0;
    im[L] = 0.0f;
    re[L / 2] = z[L]; // block L/8, lane 0
    im[L / 2] = -z[L + 4];
}

void splitForward(const float* z, float* re, float* im, int L, const float* tw) {
    using namespace simd;
    const V4 mhalf = splat(-0.5f), half = splat(0.5f);
    for (int k = 0; k < L / 2; k += 4, tw += 8) {
        const int m = L - k - 3;
        const float* zk = z + 2 * k;
        const float* zm = z + 2 * (L - k); // block of L - k; the one before holds L-k-4..L-k-1
        const V4 ar = load(zk), ai = load(zk + 4);
        const V4 br = mirror(load(zm - 8), load(zm)), bi = mirror(load(zm - 4), load(zm + 4));
        const V4 sr = add(ar, br), si = sub(ai, bi), dr = sub(ar, br), di = add(ai, bi);
        const V4 c = load(tw), s = load(tw + 4);
        const V4 er = mul(half, sr);
        const V4 tr = sub(mul(c, di), mul(s, dr));
        const V4 u = add(mul(c, dr), mul(s, di));
        storeu(re + k, add(er, tr));
        storeu(im + k, sub(mul(half, si), u));
        storeu(re + m, reverse(sub(er, tr)));
        storeu(im + m, reverse(sub(mul(mhalf, si), u)));
    }
    splitForwardEnds(z, re, im, L);
}

// The inverse of splitForward, scaled by 1/N, written with real and imaginary parts swapped
// (the real slots get Im Y): Y[k] = P + U, Y[L-k] = conj(P - U), P = X[k] + conj X[L-k],
// U = i conj(W^k) (X[k] - conj X[L-k]). The descending values Y[L-k-3..L-k] straddle two
// blocks, so each block of them is completed one run later from the carry.
// Block L/8: Y[L/2] = 2 conj X[L/2] / N, then the carry's Y[L/2+1..L/2+3]; and Y[0].
void splitInverseEnds(const float* re, const float* im, float* y, int L, float scale,
                      simd::V4 carryR, simd::V4 carryI) {
    using namespace simd;
    store(y + L, mirror(carryR, lane0(-2.0f * scale * im[L / 2])));
    store(y + L + 4, mirror(carryI, lane0(2.0f * scale * re[L / 2])));
    y[0] = scale * (re[0] - re[L]);
    y[4] = scale * (re[0] + re[L]);
}

void splitInverse(const float* re, const float* im, float* y, int L, const float* tw, float scale) {
    using namespace simd;
    const V4 vs = splat(scale);
    V4 carryR = splat(0.0f),
       carryI = splat(0.0f); // Y[L-k+1..L-k+3] of the previous run, descending
    for (int k = 0; k < L / 2; k += 4, tw += 8) {
        const int m = L - k - 3;
        const V4 xr = loadu(re + k), xi = loadu(im + k);
        const V4 mr = reverse(loadu(re + m)), mi = reverse(loadu(im + m));
        const V4 pr = mul(vs, add(xr, mr)), pi = mul(vs, sub(xi, mi));
        const V4 qr = sub(xr, mr), qi = add(xi, mi);
        const V4 c = load(tw), s = load(tw + 4);
        const V4 v = add(mul(c, qi), mul(s, qr)); // -Re U
        const V4 ui = sub(mul(c, qr), mul(s, qi));
        float* yk = y + 2 * k;
        store(yk, add(pi, ui));
        store(yk + 4, sub(pr, v));
        // Y[L-k-l] for l = 0..3: Re = P - Re U, Im = -(Pi - Ui).
        const V4 dr = sub(ui, pi), di = add(pr, v);
        if (k > 0) {
            float* ym = y + 2 * (L - k);
            store(ym, mirror(carryR, dr));
            store(ym + 4, mirror(carryI, di));
        }
        carryR = dr;
        carryI = di;
    }
    splitInverseEnds(re, im, y, L, scale, carryR, carryI);
}

#ifdef SORVANE_FFT_AVX
namespace avx {

// Lanes 7..0 of v.
SORVANE_AVX_INLINE __m256 reverse8(__m256 v) {
    const __m256 halves = _mm256_permute2f128_ps(v, v, 0x01);
    return _mm256_shuffle_ps(halves, halves, _MM_SHUFFLE(0, 1, 2, 3));
}
SORVANE_AVX_INLINE __m256 join(simd::V4 lo, simd::V4 hi) {
    return _mm256_insertf128_ps(_mm256_castps128_ps256(lo), hi, 1);
}

// splitForward eight bins at a time: the four-lane runs k and k + 4 side by side.
SORVANE_AVX void splitForward(const float* z, float* re, float* im, int L, const float* tw) {
    using simd::load;
    using simd::mirror;
    const __m256 mhalf = _mm256_set1_ps(-0.5f), half = _mm256_set1_ps(0.5f);
    for (int k = 0; k < L / 2; k += 8, tw += 16) {
        const C8 a = get4x2(z, k);
        const float* zm = z + 2 * (L - k);
        const __m256 br = join(mirror(load(zm - 8), load(zm)), mirror(load(zm - 16), load(zm - 8)));
        const __m256 bi =
            join(mirror(load(zm - 4), load(zm + 4)), mirror(load(zm - 12), load(zm - 4)));
        const __m256 sr = add(a.r, br), si = sub(a.i, bi), dr = sub(a.r, br), di = add(a.i, bi);
        const __m256 c = join(load(tw), load(tw + 8)), s = join(load(tw + 4), load(tw + 12));
        const __m256 er = mul(half, sr);
        const __m256 tr = sub(mul(c, di), mul(s, dr));
        const __m256 u = add(mul(c, dr), mul(s, di));
        _mm256_storeu_ps(re + k, add(er, tr));
        _mm256_storeu_ps(im + k, sub(mul(half, si), u));
        _mm256_storeu_ps(re + L - k - 7, reverse8(sub(er, tr)));
        _mm256_storeu_ps(im + L - k - 7, reverse8(sub(mul(mhalf, si), u)));
    }
    splitForwardEnds(z, re, im, L);
}

// splitInverse eight bins at a time. Run k gives Y[L-k-7..L-k] descending: the block of
// L-k-4 whole, lane 0 of the block of L-k (whose other lanes the previous run carried), and
// three values carried on to the next run.
SORVANE_AVX void splitInverse(const float* re, const float* im, float* y, int L, const float* tw,
                              float scale) {
    using simd::load;
    using simd::mirror;
    using simd::store;
    using simd::V4;
    const __m256 vs = _mm256_set1_ps(scale);
    V4 carryR = simd::splat(0.0f), carryI = simd::splat(0.0f);
    for (int k = 0; k < L / 2; k += 8, tw += 16) {
        const int m = L - k - 7;
        const __m256 xr = _mm256_loadu_ps(re + k), xi = _mm256_loadu_ps(im + k);
        const __m256 mr = reverse8(_mm256_loadu_ps(re + m)), mi = reverse8(_mm256_loadu_ps(im + m));
        const __m256 pr = mul(vs, add(xr, mr)), pi = mul(vs, sub(xi, mi));
        const __m256 qr = sub(xr, mr), qi = add(xi, mi);
        const __m256 c = join(load(tw), load(tw + 8)), s = join(load(tw + 4), load(tw + 12));
        const __m256 v = add(mul(c, qi), mul(s, qr));
        const __m256 ui = sub(mul(c, qr), mul(s, qi));
        put4x2(y, k, C8{add(pi, ui), sub(pr, v)});
        const __m256 dr = sub(ui, pi), di = add(pr, v);
        const V4 drLo = _mm256_castps256_ps128(dr), drHi = _mm256_extractf128_ps(dr, 1);
        const V4 diLo = _mm256_castps256_ps128(di), diHi = _mm256_extractf128_ps(di, 1);
        if (k > 0) {
            float* ym = y + 2 * (L - k);
            store(ym, mirror(carryR, drLo));
            store(ym + 4, mirror(carryI, diLo));
        }
        float* ym4 = y + 2 * (L - k - 4);
        store(ym4, mirror(drLo, drHi));
        store(ym4 + 4, mirror(diLo, diHi));
        carryR = drHi;
        carryI = diHi;
    }
    splitInverseEnds(re, im, y, L, scale, carryR, carryI);
}

} // namespace avx
#endif

} // namespace

// ---------------------------------------------------------------------------------------------

int initCosineTable(int* bitsOut, int N, float* table) {
    const int bits = roundedBits(N);
    *bitsOut = bits;
    if (!isValidSize(N, bits))
        return 1;
    for (int i = 0; i <= N / 4; ++i)
        table[i] = static_cast<float>(std::cos(i * 6.283185307179586 / N));
    return 0;
}

void forwardRealFft(float* data, int bits, int count, const float* cosTable) {
    const int N = 1 << bits, L = N / 2, quarter = N / 4;
    for (int t = 0; t < count; ++t, data += N) {
        // The packed layout is the interleaved complex array z[m] = x[2m] + i x[2m+1].
        Cx* z = reinterpret_cast<Cx*>(data);
        complexFft<false>(z, bits - 1, 0.5f, cosTable, quarter);
        // z now holds Z/2, so the split needs no halving.
        const Cx z0 = z[0];
        z[0] = {2.0f * (z0.real() + z0.imag()), 2.0f * (z0.real() - z0.imag())};
        z[L / 2] = 2.0f * std::conj(z[L / 2]);
        for (int k = 1; k < L / 2; ++k) {
            const Cx a = z[k], b = std::conj(z[L - k]);
            const Cx e = a + b, o = quarterTurn<false>(a - b);
            const Cx wo = cmul(o, twiddle<false>(cosTable, quarter, k));
            z[k] = e + wo;
            z[L - k] = std::conj(e - wo);
        }
    }
}

void inverseRealFft(float* data, int bits, int count, const float* cosTable) {
    const int N = 1 << bits, L = N / 2, quarter = N / 4;
    const float scale = static_cast<float>(1.0 / N);
    for (int t = 0; t < count; ++t, data += N) {
        Cx* z = reinterpret_cast<Cx*>(data);
        const float x0 = data[0], xL = data[1];
        z[0] = {x0 + xL, x0 - xL};
        z[L / 2] = 2.0f * std::conj(z[L / 2]);
        for (int k = 1; k < L / 2; ++k) {
            const Cx a = z[k], b = std::conj(z[L - k]);
            const Cx p = a + b;
            const Cx u = quarterTurn<true>(cmul(a - b, twiddle<true>(cosTable, quarter, k)));
            z[k] = p + u;
            z[L - k] = std::conj(p - u);
        }
        complexFft<true>(z, bits - 1, scale, cosTable, quarter);
    }
}

// ---------------------------------------------------------------------------------------------

template <typename T>
CFftBasis<T>::CFftBasis(int N) : m_nBits(roundedBits(N)), m_nSize(N) {
    if (!isValidSize(N, m_nBits))
        throw std::invalid_argument("FFT size must be a power of two from 2^4 to 2^20");
    m_pfWork = detail::allocateFloats(2 * (static_cast<std::size_t>(N) + kPad));
}

template <typename T>
CFftBasis<T>::~CFftBasis() = default;

namespace standard {

template <typename T>
CFft_std<T>::CFft_std(int N)
    : CFftBasis<T>(N), m_pfCosTable(detail::allocateFloats(static_cast<std::size_t>(N / 4) + 1)) {
    int bits = 0;
    initCosineTable(&bits, N, m_pfCosTable.get()); // N was checked by the base
    if (this->m_nBits >= kPlannedMinBits) {
        const std::size_t n = static_cast<std::size_t>(N) + passTwiddleCount(this->m_nBits - 1);
#ifdef SORVANE_FFT_AVX
        // The engine's size keeps the eight-lane twiddles after the others.
        const std::size_t extra = this->m_nBits == kEngineBits ? kAvxTwiddles : 0;
        assert(extra == 0 || passTwiddleCount(kEngineBits - 1) == kAvxTwiddles);
#else
        const std::size_t extra = 0;
#endif
        m_pfTwiddles = detail::allocateFloats(n + extra);
        fillTwiddles(m_pfTwiddles.get(), this->m_nBits, m_pfCosTable.get());
#ifdef SORVANE_FFT_AVX
        if (extra > 0)
            fillAvxTwiddles(m_pfTwiddles.get() + n, m_pfTwiddles.get() + N);
#ifdef SORVANE_FFT_AVX512
        if (extra > 0 && kUseAvx512) {
            m_pfPairWork = detail::allocateFloats(avx512::kPairFloats);
            avx512::fillPairTables(m_pfPairWork.get(), m_pfTwiddles.get());
        }
#endif
#endif
    }
}

template <typename T>
CFft_std<T>::~CFft_std() = default;

template <typename T>
void CFft_std<T>::forward(const T* in, T* re, T* im) {
    const int N = this->m_nSize, L = N / 2, lb = this->m_nBits - 1;
    float* work = this->m_pfWork.get();
    if (!m_pfTwiddles) {
        std::memcpy(work, in, static_cast<std::size_t>(N) * sizeof(float));
        forwardRealFft(work, this->m_nBits, 1, m_pfCosTable.get());
        for (int k = 1; k < L; ++k) {
            re[k] = work[2 * k];
            im[k] = work[2 * k + 1];
        }
        re[0] = work[0];
        im[0] = 0.0f;
        re[L] = work[1];
        im[L] = 0.0f;
        return;
    }
    // Two blocked buffers of N/2 complex values and a pad block each.
    float *a = work, *b = work + N + kPad;
    float* result = lastPassReadsPing(lb) ? b : a;
    const float* passTwiddles = m_pfTwiddles.get() + N; // after the split tables
    if (this->m_nBits == kEngineBits) {
#ifdef SORVANE_FFT_AVX
        if (kUseAvx) {
            avx::forward512(in, a, b, passTwiddles + kAvxTwiddles);
            avx::splitForward(a, re, im, L, m_pfTwiddles.get());
            return;
        }
#endif
        stockham512(InterleavedSrc{in}, BlockedDst{result}, a, b, passTwiddles);
    } else
        stockham(InterleavedSrc{in}, BlockedDst{result}, a, b, lb, passTwiddles);
    splitForward(result, re, im, L, m_pfTwiddles.get());
}

template <typename T>
void CFft_std<T>::inverse(const T* re, const T* im, T* out) {
    const int N = this->m_nSize, L = N / 2, lb = this->m_nBits - 1;
    float* work = this->m_pfWork.get();
    if (!m_pfTwiddles) {
        for (int k = 1; k < L; ++k) {
            work[2 * k] = re[k];
            work[2 * k + 1] = im[k];
        }
        work[0] = re[0];
        work[1] = re[L];
        inverseRealFft(work, this->m_nBits, 1, m_pfCosTable.get());
        std::memcpy(out, work, static_cast<std::size_t>(N) * sizeof(float));
        return;
    }
    float *a = work, *b = work + N + kPad;
    const float* passTwiddles = m_pfTwiddles.get() + N;
    if (this->m_nBits == kEngineBits) {
#ifdef SORVANE_FFT_AVX
        if (kUseAvx) {
            avx::splitInverse(re, im, a, L, m_pfTwiddles.get() + L, static_cast<float>(1.0 / N));
            avx::inverse512(a, out, b, passTwiddles + kAvxTwiddles);
            return;
        }
#endif
    }
    splitInverse(re, im, a, L, m_pfTwiddles.get() + L, static_cast<float>(1.0 / N));
    if (this->m_nBits == kEngineBits)
        stockham512(BlockedSrc{a}, SwappedInterleavedDst{out}, b, a, passTwiddles);
    else
        stockham(BlockedSrc{a}, SwappedInterleavedDst{out}, b, a, lb, passTwiddles);
}

// Every input is read before an output is written on the side-by-side path, so it allows what
// the two single calls allow.
template <typename T>
void CFft_std<T>::forwardPair(const T* in0, const T* in1, T* re0, T* im0, T* re1, T* im1) {
#ifdef SORVANE_FFT_AVX512
    if (m_pfPairWork) {
        avx512::forwardPair(in0, in1, re0, im0, re1, im1, m_pfPairWork.get(),
                            m_pfTwiddles.get() + this->m_nSize + kAvxTwiddles);
        return;
    }
#endif
    forward(in0, re0, im0);
    forward(in1, re1, im1);
}

template <typename T>
void CFft_std<T>::inversePair(const T* re0, const T* im0, const T* re1, const T* im1, T* out0,
                              T* out1) {
#ifdef SORVANE_FFT_AVX512
    if (m_pfPairWork) {
        avx512::inversePair(re0, im0, re1, im1, out0, out1, m_pfPairWork.get(),
                            m_pfTwiddles.get() + this->m_nSize + kAvxTwiddles);
        return;
    }
#endif
    inverse(re0, im0, out0);
    inverse(re1, im1, out1);
}

template class CFft_std<float>;

} // namespace standard

template class CFftBasis<float>;
template class CFft<float>;

} // namespace standardLib
