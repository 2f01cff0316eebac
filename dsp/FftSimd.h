#pragma once
// Four-lane float vectors for the planned FFT: SSE2 (baseline x86-64) where the compiler has
// it, plain arrays elsewhere. Define SORVANE_FFT_SCALAR to build the plain version on x86.
#if defined(__SSE2__) && !defined(SORVANE_FFT_SCALAR)
#include <emmintrin.h>
#define SORVANE_FFT_SSE2 1
#endif

namespace standardLib::simd {

#if defined(SORVANE_FFT_SSE2)

using V4 = __m128;

// load/store need 16-byte alignment; the u forms take any address.
inline V4 load(const float* p) {
    return _mm_load_ps(p);
}
inline V4 loadu(const float* p) {
    return _mm_loadu_ps(p);
}
inline void store(float* p, V4 v) {
    _mm_store_ps(p, v);
}
inline void storeu(float* p, V4 v) {
    _mm_storeu_ps(p, v);
}
inline V4 splat(float x) {
    return _mm_set1_ps(x);
}
// (x 0 0 0)
inline V4 lane0(float x) {
    return _mm_set_ss(x);
}
inline V4 add(V4 a, V4 b) {
    return _mm_add_ps(a, b);
}
inline V4 sub(V4 a, V4 b) {
    return _mm_sub_ps(a, b);
}
inline V4 mul(V4 a, V4 b) {
    return _mm_mul_ps(a, b);
}
inline V4 reverse(V4 a) {
    return _mm_shuffle_ps(a, a, _MM_SHUFFLE(0, 1, 2, 3));
}
// (b0 a3 a2 a1): four descending values that start in lane 0 of b and go on in a.
inline V4 mirror(V4 a, V4 b) {
    const V4 t = _mm_move_ss(a, b);
    return _mm_shuffle_ps(t, t, _MM_SHUFFLE(1, 2, 3, 0));
}
// (a0 a2 b0 b2) and (a1 a3 b1 b3): splits four interleaved pairs.
inline V4 evens(V4 a, V4 b) {
    return _mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0));
}
inline V4 odds(V4 a, V4 b) {
    return _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1));
}
// (a0 b0 a1 b1) and (a2 b2 a3 b3).
inline V4 interleaveLo(V4 a, V4 b) {
    return _mm_unpacklo_ps(a, b);
}
inline V4 interleaveHi(V4 a, V4 b) {
    return _mm_unpackhi_ps(a, b);
}

inline void transpose(V4& r0, V4& r1, V4& r2, V4& r3) {
    const V4 t0 = _mm_unpacklo_ps(r0, r1);
    const V4 t1 = _mm_unpacklo_ps(r2, r3);
    const V4 t2 = _mm_unpackhi_ps(r0, r1);
    const V4 t3 = _mm_unpackhi_ps(r2, r3);
    r0 = _mm_movelh_ps(t0, t1);
    r1 = _mm_movehl_ps(t1, t0);
    r2 = _mm_movelh_ps(t2, t3);
    r3 = _mm_movehl_ps(t3, t2);
}

#else

struct V4 {
    float v[4];
};

inline V4 load(const float* p) {
    return {{p[0], p[1], p[2], p[3]}};
}
inline V4 loadu(const float* p) {
    return load(p);
}
inline void store(float* p, V4 a) {
    for (int l = 0; l < 4; ++l)
        p[l] = a.v[l];
}
inline void storeu(float* p, V4 a) {
    store(p, a);
}
inline V4 splat(float x) {
    return {{x, x, x, x}};
}
inline V4 lane0(float x) {
    return {{x, 0.0f, 0.0f, 0.0f}};
}
inline V4 add(V4 a, V4 b) {
    return {{a.v[0] + b.v[0], a.v[1] + b.v[1], a.v[2] + b.v[2], a.v[3] + b.v[3]}};
}
inline V4 sub(V4 a, V4 b) {
    return {{a.v[0] - b.v[0], a.v[1] - b.v[1], a.v[2] - b.v[2], a.v[3] - b.v[3]}};
}
inline V4 mul(V4 a, V4 b) {
    return {{a.v[0] * b.v[0], a.v[1] * b.v[1], a.v[2] * b.v[2], a.v[3] * b.v[3]}};
}
inline V4 reverse(V4 a) {
    return {{a.v[3], a.v[2], a.v[1], a.v[0]}};
}
inline V4 mirror(V4 a, V4 b) {
    return {{b.v[0], a.v[3], a.v[2], a.v[1]}};
}
inline V4 evens(V4 a, V4 b) {
    return {{a.v[0], a.v[2], b.v[0], b.v[2]}};
}
inline V4 odds(V4 a, V4 b) {
    return {{a.v[1], a.v[3], b.v[1], b.v[3]}};
}
inline V4 interleaveLo(V4 a, V4 b) {
    return {{a.v[0], b.v[0], a.v[1], b.v[1]}};
}
inline V4 interleaveHi(V4 a, V4 b) {
    return {{a.v[2], b.v[2], a.v[3], b.v[3]}};
}

inline void transpose(V4& r0, V4& r1, V4& r2, V4& r3) {
    const V4 a = r0, b = r1, c = r2, d = r3;
    r0 = {{a.v[0], b.v[0], c.v[0], d.v[0]}};
    r1 = {{a.v[1], b.v[1], c.v[1], d.v[1]}};
    r2 = {{a.v[2], b.v[2], c.v[2], d.v[2]}};
    r3 = {{a.v[3], b.v[3], c.v[3], d.v[3]}};
}

#endif

// Split complex: four complex values as a vector of real and a vector of imaginary parts.
struct C4 {
    V4 r, i;
};

inline C4 add(C4 a, C4 b) {
    return {add(a.r, b.r), add(a.i, b.i)};
}
inline C4 sub(C4 a, C4 b) {
    return {sub(a.r, b.r), sub(a.i, b.i)};
}
inline C4 mul(C4 a, C4 w) {
    return {sub(mul(a.r, w.r), mul(a.i, w.i)), add(mul(a.r, w.i), mul(a.i, w.r))};
}

} // namespace standardLib::simd
