#pragma once
// Real FFT of 2^4 .. 2^20 single-precision samples.
//
// Forward is unscaled with the negative exponent, X[k] = sum x[n] e^(-2 pi i k n / N);
// the inverse carries the 1/N. The kernels work in place on a packed spectrum:
//   [0] = X[0], [1] = X[N/2], [2k] = Re X[k], [2k+1] = Im X[k] for 0 < k < N/2.
// The classes hand out the unpacked form: re[0..N/2], im[0..N/2].
#include <cstddef>
#include <memory>
#include <type_traits>

namespace standardLib {

constexpr int kFftMinBits = 4;
constexpr int kFftMaxBits = 20;

// Fills the quarter-wave table cos(2 pi i / N), i = 0..N/4, for a valid N and answers 0;
// answers 1 and leaves the table untouched otherwise. *bitsOut always gets round(log2 N).
int initCosineTable(int* bitsOut, int N, float* table);

// count consecutive transforms of N = 2^bits floats each, in place. They check nothing: bits
// must be in kFftMinBits..kFftMaxBits and cosTable the table for that N.
void forwardRealFft(float* data, int bits, int count, const float* cosTable);
void inverseRealFft(float* data, int bits, int count, const float* cosTable);

namespace detail {
struct AlignedFloatsDelete {
    void operator()(float* p) const;
};
// Zeroed floats on a cache-line boundary; throws std::bad_alloc.
using AlignedFloats = std::unique_ptr<float[], AlignedFloatsDelete>;
AlignedFloats allocateFloats(std::size_t n);
} // namespace detail

template <typename T>
class CFftBasis {
    static_assert(std::is_same_v<T, float>, "the transforms work on 32-bit floats");

public:
    // Throws std::invalid_argument unless N = 2^bits with kFftMinBits <= bits <= kFftMaxBits.
    explicit CFftBasis(int N);
    virtual ~CFftBasis();
    CFftBasis(const CFftBasis&) = delete;
    CFftBasis& operator=(const CFftBasis&) = delete;

    int getSize() const { return m_nSize; }
    int getBits() const { return m_nBits; }

protected:
    int m_nBits;
    int m_nSize;
    // Two split-complex ping-pong buffers of N/2 + 4 entries each (the extra entries keep
    // the mirrored vector loads of the split stage inside the buffer).
    detail::AlignedFloats m_pfWork;
};

namespace standard {

template <typename T>
class CFft_std : public CFftBasis<T> {
public:
    explicit CFft_std(int N);
    ~CFft_std() override;

    // N samples in, bins 0..N/2 out (im[0] = im[N/2] = 0). in may be re.
    void forward(const T* in, T* re, T* im);
    // Bins 0..N/2 in (im[0] and im[N/2] are ignored), N samples out. out may be re or im.
    void inverse(const T* re, const T* im, T* out);

    // Two channels' transforms, bit for bit what forward and inverse give each of them; at the
    // engine's size on AVX-512 they run side by side. The aliasing allowances are those of the
    // single calls, per channel; one channel's buffers must not overlap the other's.
    void forwardPair(const T* in0, const T* in1, T* re0, T* im0, T* re1, T* im1);
    void inversePair(const T* re0, const T* im0, const T* re1, const T* im1, T* out0, T* out1);

protected:
    detail::AlignedFloats m_pfCosTable;
    // Per-object twiddles in the order the planned transform reads them; empty for the
    // sizes that take the packed kernels.
    detail::AlignedFloats m_pfTwiddles;
    // The side-by-side transforms' buffers; empty where the pair calls take the single ones.
    detail::AlignedFloats m_pfPairWork;
};

} // namespace standard

// The form in which the short-time transform holds its transform.
template <typename T>
class CFft : public standard::CFft_std<T> {
public:
    explicit CFft(int N) : standard::CFft_std<T>(N) {}
};

extern template class CFftBasis<float>;
namespace standard {
extern template class CFft_std<float>;
}
extern template class CFft<float>;

} // namespace standardLib
