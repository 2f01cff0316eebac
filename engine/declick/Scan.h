#pragma once
// Searches over the detector's rows, four entries to a comparison: most of a hop is quiet, and
// the loops that walk it spend their time looking for the next entry that matters.
#include <bit>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

// The first k in [from, end) with x[k] > t, or end; a NaN is never above.
inline int firstAbove(const float* x, int from, int end, float t) {
    int k = from;
#if defined(__SSE2__) || defined(_M_X64)
    const __m128 vt = _mm_set1_ps(t);
    for (; k + 4 <= end; k += 4) {
        const int bits = _mm_movemask_ps(_mm_cmpgt_ps(_mm_loadu_ps(x + k), vt));
        if (bits != 0)
            return k + std::countr_zero(static_cast<unsigned>(bits));
    }
#endif
    while (k < end && !(x[k] > t))
        ++k;
    return k;
}

// The first k in [from, end) with m[k] != 0, or end.
inline int firstSet(const int* m, int from, int end) {
    int k = from;
#if defined(__SSE2__) || defined(_M_X64)
    const __m128i zero = _mm_setzero_si128();
    for (; k + 4 <= end; k += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m + k));
        const int bits = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(v, zero))) ^ 0xf;
        if (bits != 0)
            return k + std::countr_zero(static_cast<unsigned>(bits));
    }
#endif
    while (k < end && m[k] == 0)
        ++k;
    return k;
}
