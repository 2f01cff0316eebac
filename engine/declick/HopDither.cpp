#include "engine/declick/HopDither.h"

#include <cassert>
#include <cstddef>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

constexpr int kDrawLanes = 16;

// The sixteen lanes' n draws each into the four groups; answers the last lane's final state.
std::uint32_t drawLanes(const std::uint32_t* start, int n, float* groups) {
#if defined(__SSE2__) || defined(_M_X64)
    __m128i s[4];
    for (int g = 0; g < 4; ++g)
        s[g] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(start + 4 * g));
    // The operations of draw, lane by lane.
    const __m128 scale = _mm_set1_ps(1.0f / 32767.0f), half = _mm_set1_ps(0.5f),
                 size = _mm_set1_ps(1e-6f);
    for (int t = 0; t < n; ++t)
        for (int g = 0; g < 4; ++g) {
            __m128i v = s[g];
            v = _mm_xor_si128(v, _mm_slli_epi32(v, 13));
            v = _mm_xor_si128(v, _mm_srli_epi32(v, 17));
            v = _mm_xor_si128(v, _mm_slli_epi32(v, 5));
            s[g] = v;
            const __m128 r = _mm_cvtepi32_ps(_mm_srli_epi32(v, 17));
            _mm_storeu_ps(groups + 4 * (g * n + t),
                          _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(r, scale), half), size));
        }
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(s[3], 3)));
#else
    std::uint32_t last = 0;
    for (int l = 0; l < kDrawLanes; ++l) {
        std::uint32_t s = start[l];
        float* group = groups + 4 * n * (l / 4);
        for (int t = 0; t < n; ++t)
            group[4 * t + l % 4] = HopDither::draw(s);
        last = s;
    }
    return last;
#endif
}

#if defined(__GNUC__) && defined(__x86_64__)
#define SORVANE_DITHER_AVX2 1

// The same with eight lanes to a register.
__attribute__((target("avx2"))) std::uint32_t drawLanesAvx2(const std::uint32_t* start, int n,
                                                            float* groups) {
    __m256i s[2];
    for (int h = 0; h < 2; ++h)
        s[h] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(start + 8 * h));
    const __m256 scale = _mm256_set1_ps(1.0f / 32767.0f), half = _mm256_set1_ps(0.5f),
                 size = _mm256_set1_ps(1e-6f);
    for (int t = 0; t < n; ++t)
        for (int h = 0; h < 2; ++h) {
            __m256i v = s[h];
            v = _mm256_xor_si256(v, _mm256_slli_epi32(v, 13));
            v = _mm256_xor_si256(v, _mm256_srli_epi32(v, 17));
            v = _mm256_xor_si256(v, _mm256_slli_epi32(v, 5));
            s[h] = v;
            const __m256 r = _mm256_cvtepi32_ps(_mm256_srli_epi32(v, 17));
            const __m256 d = _mm256_mul_ps(_mm256_sub_ps(_mm256_mul_ps(r, scale), half), size);
            _mm_storeu_ps(groups + 4 * (2 * h * n + t), _mm256_castps256_ps128(d));
            _mm_storeu_ps(groups + 4 * ((2 * h + 1) * n + t), _mm256_extractf128_ps(d, 1));
        }
    return static_cast<std::uint32_t>(_mm256_extract_epi32(s[1], 7));
}

bool detectAvx2() {
    // Runs during static initialisation, before the library would do it itself.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

const bool kUseAvx2 = detectAvx2();
#endif

} // namespace

HopDither::HopDither(int channels, int hop)
    : m_nChannels(channels), m_nHop(hop), m_nStretch(channels * (hop / kLanes)),
      m_pfLanes(std::make_unique<float[]>(static_cast<std::size_t>(channels) *
                                          static_cast<std::size_t>(hop))) {
    static_assert(kLanes == kDrawLanes);
    assert(hop % (4 * kLanes) == 0);
    // The jump is linear: the image of each bit, summed over the set bits of each byte value.
    std::uint32_t bitImage[32];
    for (int i = 0; i < 32; ++i)
        bitImage[i] = advance(1u << i, m_nStretch);
    for (int b = 0; b < 4; ++b)
        for (int v = 0; v < 256; ++v) {
            std::uint32_t image = 0;
            for (int i = 0; i < 8; ++i)
                if ((v >> i) & 1)
                    image ^= bitImage[8 * b + i];
            m_jumpTable[b][v] = image;
        }
}

HopDither::~HopDither() = default;

std::uint32_t HopDither::advance(std::uint32_t state, long long steps) {
    for (long long i = 0; i < steps; ++i)
        draw(state);
    return state;
}

std::uint32_t HopDither::jump(std::uint32_t state) const {
    return m_jumpTable[0][state & 255u] ^ m_jumpTable[1][(state >> 8) & 255u] ^
           m_jumpTable[2][(state >> 16) & 255u] ^ m_jumpTable[3][state >> 24];
}

void HopDither::drawHop(std::uint32_t& state, float* out) {
    const int ch = m_nChannels;
    const int n = m_nStretch;
    std::uint32_t start[kLanes];
    start[0] = state;
    for (int l = 1; l < kLanes; ++l)
        start[l] = jump(start[l - 1]);
    // Lane l takes the draws l n .. l n + n - 1. The scratch holds four groups of four lanes,
    // group g from 4 g n on, with entry 4 t + l % 4 for draw l n + t.
    float* groups = m_pfLanes.get();
#ifdef SORVANE_DITHER_AVX2
    if (kUseAvx2)
        state = drawLanesAvx2(start, n, groups);
    else
#endif
        state = drawLanes(start, n, groups);
    // Draw d = j ch + c belongs to sample j, channel c; a stretch is hop / kLanes samples, so
    // four of its samples in a row are four entries of one lane, a transpose away.
    const int samples = m_nHop / kLanes;
    for (int c = 0; c < ch; ++c) {
        float* row = out + static_cast<std::ptrdiff_t>(c) * m_nHop;
        for (int g = 0; g < kLanes / 4; ++g) {
            const float* src = groups + static_cast<std::ptrdiff_t>(4) * n * g;
            float* dst = row + 4 * g * samples;
            for (int j = 0; j < samples; j += 4) {
                const float* e0 = src + 4 * (j * ch + c);
                const std::ptrdiff_t step = 4 * ch;
#if defined(__SSE2__) || defined(_M_X64)
                __m128 r0 = _mm_loadu_ps(e0), r1 = _mm_loadu_ps(e0 + step),
                       r2 = _mm_loadu_ps(e0 + 2 * step), r3 = _mm_loadu_ps(e0 + 3 * step);
                _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
                _mm_storeu_ps(dst + j, r0);
                _mm_storeu_ps(dst + samples + j, r1);
                _mm_storeu_ps(dst + 2 * samples + j, r2);
                _mm_storeu_ps(dst + 3 * samples + j, r3);
#else
                for (int q = 0; q < 4; ++q)
                    for (int l = 0; l < 4; ++l)
                        dst[l * samples + j + q] = e0[q * step + l];
#endif
            }
        }
    }
}
