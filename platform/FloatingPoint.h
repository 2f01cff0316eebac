#pragma once
// Denormal numbers cost the audio path dozens of cycles each on x86 and are inaudible, so the
// audio thread runs with them flushed to zero while it is inside the effect. The caller's control
// word (the host's) comes back when the scope ends, on every path.
#if defined(__SSE__) || defined(_M_X64) || defined(_M_IX86_FP)
#include <xmmintrin.h>
#define SORVANE_HAS_MXCSR 1
#endif

namespace platform {

class ScopedFlushDenormals {
public:
#ifdef SORVANE_HAS_MXCSR
    // Bit 15 flush-to-zero (results), bit 6 denormals-are-zero (inputs).
    static constexpr unsigned kFlushBits = 0x8040;
    ScopedFlushDenormals() : m_saved(_mm_getcsr()) {
        _mm_setcsr(m_saved | kFlushBits);
    }
    ~ScopedFlushDenormals() {
        _mm_setcsr(m_saved);
    }
#elif defined(__aarch64__)
    // FPCR.FZ (bit 24) covers both directions on AArch64.
    ScopedFlushDenormals() {
        __asm__ __volatile__("mrs %0, fpcr" : "=r"(m_saved));
        const unsigned long long flushed = m_saved | (1ull << 24);
        __asm__ __volatile__("msr fpcr, %0" : : "r"(flushed));
    }
    ~ScopedFlushDenormals() {
        __asm__ __volatile__("msr fpcr, %0" : : "r"(m_saved));
    }
#else
    ScopedFlushDenormals() = default;
#endif
    ScopedFlushDenormals(const ScopedFlushDenormals&) = delete;
    ScopedFlushDenormals& operator=(const ScopedFlushDenormals&) = delete;

private:
#ifdef SORVANE_HAS_MXCSR
    unsigned m_saved;
#elif defined(__aarch64__)
    unsigned long long m_saved = 0;
#endif
};

} // namespace platform
