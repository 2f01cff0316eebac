// The eight-lane AVX path of the engine's size (see Fft.cpp) for two channels side by side.
// Between the passes the values are pair-blocked: each block of eight complex values holds
// channel 0's eight real parts, channel 1's, then channel 0's imaginary parts and channel 1's,
// so that one 512-bit load takes a block of both channels. Only the data movement differs from
// the eight-lane path: the first pass and the split stages read and write the channels' own
// buffers, and the layouts in between need no four-lane blocks.
#include "dsp/FftPair512.h"

#ifdef SORVANE_FFT_AVX512

// Once inlined, the unmasked AVX-512 intrinsics of GCC 12 warn about their own self-initialised
// placeholder vector (_mm512_undefined_ps); the warning points into the header.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#pragma GCC diagnostic pop

#define SORVANE_AVX512 __attribute__((target("avx512f")))
#define SORVANE_AVX512_INLINE __attribute__((target("avx512f"), always_inline)) inline

namespace standardLib::avx512 {

namespace {

constexpr int kL = 512; // complex values of the half-length transform
constexpr int kE = kL / 8;
constexpr std::size_t kBufferFloats = 4 * kL + 32;
constexpr std::size_t kTables = 2 * kBufferFloats;
static_assert(kPairFloats == kTables + 2 * kL);

struct C16 {
    __m512 r, i;
};

SORVANE_AVX512_INLINE __m512 add(__m512 a, __m512 b) {
    return _mm512_add_ps(a, b);
}
SORVANE_AVX512_INLINE __m512 sub(__m512 a, __m512 b) {
    return _mm512_sub_ps(a, b);
}
SORVANE_AVX512_INLINE __m512 mul(__m512 a, __m512 b) {
    return _mm512_mul_ps(a, b);
}
SORVANE_AVX512_INLINE C16 add(C16 a, C16 b) {
    return {add(a.r, b.r), add(a.i, b.i)};
}
SORVANE_AVX512_INLINE C16 sub(C16 a, C16 b) {
    return {sub(a.r, b.r), sub(a.i, b.i)};
}
SORVANE_AVX512_INLINE C16 mul(C16 a, C16 w) {
    return {sub(mul(a.r, w.r), mul(a.i, w.i)), add(mul(a.r, w.i), mul(a.i, w.r))};
}

// As the eight-lane dft4 and dft8.
SORVANE_AVX512_INLINE void dft4(C16& a0, C16& a1, C16& a2, C16& a3) {
    const C16 t0 = add(a0, a2), t1 = sub(a0, a2), t2 = add(a1, a3), t3 = sub(a1, a3);
    a0 = add(t0, t2);
    a2 = sub(t0, t2);
    a1 = {add(t1.r, t3.i), sub(t1.i, t3.r)};
    a3 = {sub(t1.r, t3.i), add(t1.i, t3.r)};
}

SORVANE_AVX512_INLINE void dft8(C16* a) {
    dft4(a[0], a[2], a[4], a[6]);
    dft4(a[1], a[3], a[5], a[7]);
    const __m512 h = _mm512_set1_ps(0.70710677f);
    const C16 o1 = {mul(h, add(a[3].r, a[3].i)), mul(h, sub(a[3].i, a[3].r))};
    const __m512 hu = mul(h, sub(a[7].i, a[7].r)), ht = mul(h, add(a[7].r, a[7].i));
    const C16 e0 = a[0], e1 = a[2], e2 = a[4], e3 = a[6], o0 = a[1], o2 = a[5];
    a[0] = add(e0, o0);
    a[4] = sub(e0, o0);
    a[1] = add(e1, o1);
    a[5] = sub(e1, o1);
    a[2] = {add(e2.r, o2.i), sub(e2.i, o2.r)};
    a[6] = {sub(e2.r, o2.i), add(e2.i, o2.r)};
    a[3] = {add(e3.r, hu), sub(e3.i, ht)};
    a[7] = {sub(e3.r, hu), add(e3.i, ht)};
}

// The eight-lane transpose in each half. Unpack and shuffle stay within 128-bit lanes; the
// last step, which crosses them, takes its lanes from the same half of both sources.
SORVANE_AVX512_INLINE void transpose8(__m512* r) {
    const __m512i lows =
        _mm512_setr_epi32(0, 1, 2, 3, 16, 17, 18, 19, 8, 9, 10, 11, 24, 25, 26, 27);
    const __m512i highs =
        _mm512_setr_epi32(4, 5, 6, 7, 20, 21, 22, 23, 12, 13, 14, 15, 28, 29, 30, 31);
    __m512 t[8], u[8];
    for (int k = 0; k < 4; ++k) {
        t[2 * k] = _mm512_unpacklo_ps(r[2 * k], r[2 * k + 1]);
        t[2 * k + 1] = _mm512_unpackhi_ps(r[2 * k], r[2 * k + 1]);
    }
    for (int k = 0; k < 2; ++k) {
        u[4 * k] = _mm512_shuffle_ps(t[4 * k], t[4 * k + 2], 0x44);
        u[4 * k + 1] = _mm512_shuffle_ps(t[4 * k], t[4 * k + 2], 0xEE);
        u[4 * k + 2] = _mm512_shuffle_ps(t[4 * k + 1], t[4 * k + 3], 0x44);
        u[4 * k + 3] = _mm512_shuffle_ps(t[4 * k + 1], t[4 * k + 3], 0xEE);
    }
    for (int k = 0; k < 4; ++k) {
        r[k] = _mm512_permutex2var_ps(u[k], lows, u[k + 4]);
        r[k + 4] = _mm512_permutex2var_ps(u[k], highs, u[k + 4]);
    }
}

// Lane 0 of b, then lanes 7..1 of a, in each half: eight descending values that start in one
// block and go on in the block before it.
SORVANE_AVX512_INLINE __m512 mirror(__m512 a, __m512 b) {
    const __m512i idx = _mm512_setr_epi32(16, 7, 6, 5, 4, 3, 2, 1, 24, 15, 14, 13, 12, 11, 10, 9);
    return _mm512_permutex2var_ps(a, idx, b);
}
// (a 0 0 0 0 0 0 0 b 0 0 0 0 0 0 0): a value for lane 0 of each half.
SORVANE_AVX512_INLINE __m512 lanes0And8(float a, float b) {
    return _mm512_setr_ps(a, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, b, 0.0f, 0.0f, 0.0f, 0.0f,
                          0.0f, 0.0f, 0.0f);
}
// Lanes 7..0 of each half.
SORVANE_AVX512_INLINE __m512 reverse8(__m512 v) {
    const __m512i idx = _mm512_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8);
    return _mm512_permutexvar_ps(idx, v);
}

SORVANE_AVX512_INLINE __m512 join(const float* lo, const float* hi) {
    const __m512d l = _mm512_castpd256_pd512(_mm256_castps_pd(_mm256_loadu_ps(lo)));
    return _mm512_castpd_ps(_mm512_insertf64x4(l, _mm256_castps_pd(_mm256_loadu_ps(hi)), 1));
}
SORVANE_AVX512_INLINE void split(float* lo, float* hi, __m512 v) {
    _mm256_storeu_ps(lo, _mm512_castps512_ps256(v));
    // Stored as doubles, GCC makes the extract itself the store.
    _mm256_storeu_pd(reinterpret_cast<double*>(hi), _mm512_extractf64x4_pd(_mm512_castps_pd(v), 1));
}
// Eight floats of a table both channels use, in both halves.
SORVANE_AVX512_INLINE __m512 both(const float* p) {
    return _mm512_castpd_ps(_mm512_broadcast_f64x4(_mm256_castps_pd(_mm256_loadu_ps(p))));
}

// Complex m (a multiple of 8) and the seven after it, pair-blocked.
SORVANE_AVX512_INLINE C16 get16(const float* p, int m) {
    return {_mm512_loadu_ps(p + 4 * m), _mm512_loadu_ps(p + 4 * m + 16)};
}
SORVANE_AVX512_INLINE void put16(float* p, int m, C16 v) {
    _mm512_storeu_ps(p + 4 * m, v.r);
    _mm512_storeu_ps(p + 4 * m + 16, v.i);
}

struct PairBlockedSrc {
    const float* p;
    SORVANE_AVX512_INLINE C16 get(int m) const { return get16(p, m); }
};

struct PairBlockedDst {
    float* p;
    SORVANE_AVX512_INLINE void put(int m, C16 v) const { put16(p, m, v); }
};

// The two real inputs read as complex values z[m] = x[2m] + i x[2m+1]. Unlike the in-lane
// shuffles of the eight-lane path, one permute across both channels' sixteen floats leaves the
// lanes in their natural order.
struct InterleavedPairSrc {
    const float* x0;
    const float* x1;
    SORVANE_AVX512_INLINE C16 get(int m) const {
        const __m512i evens =
            _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
        const __m512i odds =
            _mm512_setr_epi32(1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31);
        const __m512 a = _mm512_loadu_ps(x0 + 2 * m), b = _mm512_loadu_ps(x1 + 2 * m);
        return {_mm512_permutex2var_ps(a, evens, b), _mm512_permutex2var_ps(a, odds, b)};
    }
};

// Real samples from a transform run on swapped parts: x[2m] = Im, x[2m + 1] = Re; one permute
// per channel interleaves its half of both.
struct SwappedInterleavedPairDst {
    float* x0;
    float* x1;
    SORVANE_AVX512_INLINE void put(int m, C16 v) const {
        const __m512i first =
            _mm512_setr_epi32(0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
        const __m512i second =
            _mm512_setr_epi32(8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
        _mm512_storeu_ps(x0 + 2 * m, _mm512_permutex2var_ps(v.i, first, v.r));
        _mm512_storeu_ps(x1 + 2 * m, _mm512_permutex2var_ps(v.i, second, v.r));
    }
};

// The first pass, eight inputs j + lane at a time; each lane's eight outputs are one block.
template <class Src>
SORVANE_AVX512 void firstPass(Src x, float* y) {
    for (int j = 0; j < kE; j += 8) {
        C16 a[8];
        for (int q = 0; q < 8; ++q)
            a[q] = x.get(j + q * kE);
        dft8(a);
        __m512 re[8], im[8];
        for (int p = 0; p < 8; ++p) {
            re[p] = a[p].r;
            im[p] = a[p].i;
        }
        transpose8(re);
        transpose8(im);
        for (int l = 0; l < 8; ++l)
            put16(y, 8 * (j + l), C16{re[l], im[l]});
    }
}

// Radix 8 on sub-transforms of length kNs; tw is the eight-lane table, which both halves share.
template <int kNs, class Dst>
SORVANE_AVX512 void pass8(const float* x, Dst y, const float* tw) {
    for (int g = 0; g < kE; g += kNs) {
        for (int k = 0; k < kNs; k += 8) {
            const int j = g + k;
            const float* w = tw + 14 * k;
            C16 a[8];
            a[0] = get16(x, j);
            for (int q = 1; q < 8; ++q)
                a[q] = mul(get16(x, j + q * kE), C16{both(w + 16 * q - 16), both(w + 16 * q - 8)});
            dft8(a);
            const int d = 8 * g + k;
            for (int p = 0; p < 8; ++p)
                y.put(d + p * kNs, a[p]);
        }
    }
}

// splitForward of Fft.cpp for both channels; block L - k - 8 and block L - k give the eight
// mirrored bins. The first run's lane 0 pairs bin 0 with the pad block and is overwritten below.
SORVANE_AVX512 void splitForward(const float* z, float* re0, float* im0, float* re1, float* im1,
                                 const float* tw) {
    const __m512 mhalf = _mm512_set1_ps(-0.5f), half = _mm512_set1_ps(0.5f);
    for (int k = 0; k < kL / 2; k += 8, tw += 16) {
        const C16 a = get16(z, k), b = get16(z, kL - k), b8 = get16(z, kL - k - 8);
        const __m512 br = mirror(b8.r, b.r), bi = mirror(b8.i, b.i);
        const __m512 sr = add(a.r, br), si = sub(a.i, bi), dr = sub(a.r, br), di = add(a.i, bi);
        const __m512 c = both(tw), s = both(tw + 8);
        const __m512 er = mul(half, sr);
        const __m512 tr = sub(mul(c, di), mul(s, dr));
        const __m512 u = add(mul(c, dr), mul(s, di));
        split(re0 + k, re1 + k, add(er, tr));
        split(im0 + k, im1 + k, sub(mul(half, si), u));
        const int m = kL - k - 7;
        split(re0 + m, re1 + m, reverse8(sub(er, tr)));
        split(im0 + m, im1 + m, reverse8(sub(mul(mhalf, si), u)));
    }
    // Bins 0, L/2 and L, as splitForwardEnds has them.
    float* const res[2] = {re0, re1};
    float* const ims[2] = {im0, im1};
    for (int ch = 0; ch < 2; ++ch) {
        const float* zc = z + 8 * ch;
        float *re = res[ch], *im = ims[ch];
        const float zr0 = zc[0], zi0 = zc[16];
        re[0] = zr0 + zi0;
        im[0] = 0.0f;
        re[kL] = zr0 - zi0;
        im[kL] = 0.0f;
        re[kL / 2] = zc[2 * kL]; // block L/2, lane 0
        im[kL / 2] = -zc[2 * kL + 16];
    }
}

// splitInverse of Fft.cpp for both channels. Run k gives Y[L-k-7..L-k] descending: lanes 7..1
// complete the block of L-k-8 one run later, lane 0 the block of L-k, whose other lanes the
// previous run carried.
SORVANE_AVX512 void splitInverse(const float* re0, const float* im0, const float* re1,
                                 const float* im1, float* y, const float* tw, float scale) {
    const __m512 vs = _mm512_set1_ps(scale);
    __m512 carryR = _mm512_setzero_ps(), carryI = _mm512_setzero_ps();
    for (int k = 0; k < kL / 2; k += 8, tw += 16) {
        const int m = kL - k - 7;
        const __m512 xr = join(re0 + k, re1 + k), xi = join(im0 + k, im1 + k);
        const __m512 mr = reverse8(join(re0 + m, re1 + m)), mi = reverse8(join(im0 + m, im1 + m));
        const __m512 pr = mul(vs, add(xr, mr)), pi = mul(vs, sub(xi, mi));
        const __m512 qr = sub(xr, mr), qi = add(xi, mi);
        const __m512 c = both(tw), s = both(tw + 8);
        const __m512 v = add(mul(c, qi), mul(s, qr));
        const __m512 ui = sub(mul(c, qr), mul(s, qi));
        put16(y, k, C16{add(pi, ui), sub(pr, v)});
        const __m512 dr = sub(ui, pi), di = add(pr, v);
        if (k > 0)
            put16(y, kL - k, C16{mirror(carryR, dr), mirror(carryI, di)});
        carryR = dr;
        carryI = di;
    }
    // Block L/2: Y[L/2] = 2 conj X[L/2] / N, then the carry; and Y[0], as splitInverseEnds has
    // them.
    const __m512 yr = lanes0And8(-2.0f * scale * im0[kL / 2], -2.0f * scale * im1[kL / 2]);
    const __m512 yi = lanes0And8(2.0f * scale * re0[kL / 2], 2.0f * scale * re1[kL / 2]);
    put16(y, kL / 2, C16{mirror(carryR, yr), mirror(carryI, yi)});
    y[0] = scale * (re0[0] - re0[kL]);
    y[16] = scale * (re0[0] + re0[kL]);
    y[8] = scale * (re1[0] - re1[kL]);
    y[24] = scale * (re1[0] + re1[kL]);
}

} // namespace

bool detect() {
    // May run during static initialisation, before the library would do it itself.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f");
}

// Per run of eight k the eight cosines, then the eight sines, so that one broadcast load gives
// them to both halves.
void fillPairTables(float* pair, const float* splitTw) {
    float* tables = pair + kTables;
    for (int k = 0; k < kL; ++k) { // forward k < L/2, then inverse
        const float* w4 = splitTw + 2 * (k - k % 4) + k % 4;
        float* w8 = tables + 2 * (k - k % 8) + k % 8;
        w8[0] = w4[0];
        w8[8] = w4[4];
    }
}

SORVANE_AVX512 void forwardPair(const float* in0, const float* in1, float* re0, float* im0,
                                float* re1, float* im1, float* pair, const float* passTw) {
    float *a = pair, *b = pair + kBufferFloats;
    firstPass(InterleavedPairSrc{in0, in1}, a);
    pass8<8>(a, PairBlockedDst{b}, passTw);
    pass8<64>(b, PairBlockedDst{a}, passTw + 14 * 8);
    splitForward(a, re0, im0, re1, im1, pair + kTables);
}

SORVANE_AVX512 void inversePair(const float* re0, const float* im0, const float* re1,
                                const float* im1, float* out0, float* out1, float* pair,
                                const float* passTw) {
    float *a = pair, *b = pair + kBufferFloats;
    splitInverse(re0, im0, re1, im1, a, pair + kTables + kL, static_cast<float>(1.0 / (2 * kL)));
    firstPass(PairBlockedSrc{a}, b);
    pass8<8>(b, PairBlockedDst{a}, passTw);
    pass8<64>(a, SwappedInterleavedPairDst{out0, out1}, passTw + 14 * 8);
}

} // namespace standardLib::avx512

#endif
