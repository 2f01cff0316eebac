#pragma once
// Internal to the transforms: the engine's size, N = 1024, for two channels at once, channel 0
// in the low and channel 1 in the high 256 bits of each AVX-512 register. Each half goes through
// the operations of the eight-lane AVX path in their order, so the results equal two single
// transforms bit for bit. Built where that path is (x86-64 GCC or Clang, not Windows).
#include "dsp/FftSimd.h"

#include <cstddef>

#if defined(__GNUC__) && defined(__x86_64__) && !defined(_WIN32) && defined(SORVANE_FFT_SSE2)
#define SORVANE_FFT_AVX512 1

namespace standardLib::avx512 {

// Whether the processor and the system run AVX-512F code.
bool detect();

// The pair's own floats: two pair-blocked work buffers of 512 complex values per channel, each
// with a pad block, then the split tables blocked by eight.
constexpr std::size_t kPairFloats = 2 * (4 * 512 + 32) + 1024;

// Fills the tables in pair from the split tables of the engine's size (forward, then inverse,
// blocked by four).
void fillPairTables(float* pair, const float* splitTw);

// passTw: the pass twiddles blocked by eight. Every input is read before any output is written.
void forwardPair(const float* in0, const float* in1, float* re0, float* im0, float* re1, float* im1,
                 float* pair, const float* passTw);
void inversePair(const float* re0, const float* im0, const float* re1, const float* im1,
                 float* out0, float* out1, float* pair, const float* passTw);

} // namespace standardLib::avx512

#endif
