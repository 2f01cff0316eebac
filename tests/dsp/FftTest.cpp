/*
 * Checks the real transform, both the CFft class and the packed free functions, against references
 * computed separately in double precision. Small sizes are compared with a direct sum, larger ones
 * with a plain radix-2 FFT; errors are scaled by the signal's level and held under a bound that
 * grows with the number of bits. Further tests cover round trips in place, refused sizes, and
 * paired calls, which must give the same bits as single calls even for frames with subnormals,
 * infinities or NaN.
 */
#include "dsp/Fft.h"
#include "support/Blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

using namespace testing_support;
using standardLib::CFft;
using standardLib::forwardRealFft;
using standardLib::initCosineTable;
using standardLib::inverseRealFft;

namespace {

using Spectrum = std::vector<std::complex<double>>; // bins 0..N/2

constexpr double kPi = 3.14159265358979323846;

// Every size up to 2^12 against the O(N^2) DFT, and two large ones against an FFT in double.
const std::vector<int> kBits = {4, 5, 6, 7, 8, 9, 10, 11, 12, 16, 20};
// The direct sums take about N^2/2 steps, some 8 million at 2^12. They also form k * n in int,
// which would overflow from 2^17 on.
constexpr int kMaxNaiveBits = 12;

// Single-precision rounding grows about with the number of butterfly levels: the measured
// errors stay below a third of these bounds.
double tolerance(int bits) {
    // This gives 1.5e-6 for N = 1024 and 3e-6 for N = 2^20.
    return 1.5e-7 * bits;
}

// cos and sin of 2 pi m / N for m = 0..N-1; the sums below index them with k n mod N.
struct UnitRoots {
    std::vector<double> c, s;
    // s takes its size from c, which works because members are initialised in the order of their
    // declaration, c first.
    explicit UnitRoots(int N) : c(static_cast<std::size_t>(N)), s(c.size()) {
        for (int m = 0; m < N; ++m) {
            c[static_cast<std::size_t>(m)] = std::cos(2.0 * kPi * m / N);
            s[static_cast<std::size_t>(m)] = std::sin(2.0 * kPi * m / N);
        }
    }
};

// Sums x[n] e^(-2 pi i k n / N) directly. Bins above N/2 are left out, since for real input they
// are the conjugates of the ones kept.
Spectrum naiveDft(const std::vector<double>& x) {
    const int N = static_cast<int>(x.size());
    const UnitRoots w(N);
    Spectrum X(static_cast<std::size_t>(N / 2 + 1));
    for (int k = 0; k <= N / 2; ++k) {
        double re = 0.0, im = 0.0;
        for (int n = 0; n < N; ++n) {
            // The roots repeat every N steps: with N = 16, k = 3 and n = 7 the product 21 uses
            // entry 5.
            const auto m = static_cast<std::size_t>(k * n % N);
            re += x[static_cast<std::size_t>(n)] * w.c[m];
            im -= x[static_cast<std::size_t>(n)] * w.s[m];
        }
        X[static_cast<std::size_t>(k)] = {re, im};
    }
    return X;
}

// Radix-2 complex FFT in double, exponent sign given; no scaling.
void referenceFft(std::vector<std::complex<double>>& z, double sign) {
    const std::size_t n = z.size();
    // Puts the values in bit-reversed order. j counts along with i but carries from the top bit
    // downwards: for n = 8 it runs 4, 2, 6, 1 while i runs 1, 2, 3, 4. This needs n to be a power
    // of two.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j |= bit;
        // Each pair is met twice, once from either end; swapping only when i < j keeps the second
        // visit from undoing the first.
        if (i < j)
            std::swap(z[i], z[j]);
    }
    // Each pass joins neighbouring transforms of len / 2 points into one of len, until a single
    // one spans the array.
    for (std::size_t len = 2; len <= n; len <<= 1) {
        for (std::size_t k = 0; k < len / 2; ++k) {
            // The angle is computed afresh for each k rather than by repeated multiplication, so
            // rounding does not build up over a large transform.
            const double a = sign * 2.0 * kPi * static_cast<double>(k) / static_cast<double>(len);
            const double c = std::cos(a), s = std::sin(a);
            for (std::size_t b = 0; b < n; b += len) {
                // Both values are copied out before either slot is written, because each of the
                // two results needs both.
                const std::complex<double> u = z[b + k], v0 = z[b + k + len / 2];
                const std::complex<double> v(v0.real() * c - v0.imag() * s,
                                             v0.real() * s + v0.imag() * c);
                z[b + k] = u + v;
                z[b + k + len / 2] = u - v;
            }
        }
    }
}

Spectrum referenceForward(const std::vector<float>& x) {
    if (x.size() <= (std::size_t{1} << kMaxNaiveBits))
        return naiveDft(std::vector<double>(x.begin(), x.end()));
    std::vector<std::complex<double>> z(x.begin(), x.end());
    referenceFft(z, -1.0);
    // The complex transform yields all N bins; only 0..N/2 are kept, the same shape that naiveDft
    // returns.
    return Spectrum(z.begin(), z.begin() + static_cast<std::ptrdiff_t>(x.size() / 2 + 1));
}

// x[n] = (1/N) (X[0] + (-1)^n X[N/2] + 2 sum Re(X[k] e^(2 pi i k n / N))); Im X[0] and
// Im X[N/2] are not used.
std::vector<double> referenceInverse(const Spectrum& X, int N) {
    std::vector<double> x(static_cast<std::size_t>(N));
    if (N <= (1 << kMaxNaiveBits)) {
        const UnitRoots w(N);
        for (int n = 0; n < N; ++n) {
            // Bin N/2 alternates between +1 and -1 from sample to sample, hence the sign taken
            // from n. It and bin 0 have no mirror image, so they count once.
            double sum =
                X[0].real() + (n % 2 ? -1.0 : 1.0) * X[static_cast<std::size_t>(N / 2)].real();
            for (int k = 1; k < N / 2; ++k) {
                const auto m = static_cast<std::size_t>(k * n % N);
                const auto& Xk = X[static_cast<std::size_t>(k)];
                // Bins k and N - k are conjugates: their imaginary parts cancel in the sum and the
                // real part counts twice.
                sum += 2.0 * (Xk.real() * w.c[m] - Xk.imag() * w.s[m]);
            }
            x[static_cast<std::size_t>(n)] = sum / N;
        }
        return x;
    }
    std::vector<std::complex<double>> z(static_cast<std::size_t>(N));
    z[0] = X[0].real();
    z[static_cast<std::size_t>(N / 2)] = X[static_cast<std::size_t>(N / 2)].real();
    // Fills in the mirrored half so that the complex inverse yields a real signal: for N = 65536,
    // bin 1 also sets bin 65535.
    for (int k = 1; k < N / 2; ++k) {
        z[static_cast<std::size_t>(k)] = X[static_cast<std::size_t>(k)];
        z[static_cast<std::size_t>(N - k)] = std::conj(X[static_cast<std::size_t>(k)]);
    }
    // referenceFft does not scale, so the division by N follows below. The imaginary parts it
    // leaves are only rounding residue and are dropped.
    referenceFft(z, 1.0);
    for (int n = 0; n < N; ++n)
        x[static_cast<std::size_t>(n)] = z[static_cast<std::size_t>(n)].real() / N;
    return x;
}

double rms(const std::vector<double>& x) {
    double s = 0.0;
    for (double v : x)
        s += v * v;
    return std::sqrt(s / static_cast<double>(x.size()));
}

// Largest bin error relative to the typical bin magnitude of the input, rms(x) sqrt(N).
double spectrumError(const std::vector<float>& re, const std::vector<float>& im,
                     const Spectrum& ref, const std::vector<float>& x) {
    // Working in double keeps the rounding of the measurement itself far below the float errors it
    // measures.
    const std::vector<double> xd(x.begin(), x.end());
    double worst = 0.0;
    for (std::size_t k = 0; k < ref.size(); ++k)
        worst = std::max(worst, std::abs(std::complex<double>(re[k], im[k]) - ref[k]));
    return worst / (rms(xd) * std::sqrt(static_cast<double>(x.size())));
}

double sampleError(const std::vector<float>& x, const std::vector<double>& ref) {
    double worst = 0.0;
    for (std::size_t n = 0; n < ref.size(); ++n)
        worst = std::max(worst, std::abs(x[n] - ref[n]));
    // Dividing by the reference's rms makes the result independent of the signal's level; the
    // reference must therefore not be all zeros.
    return worst / rms(ref);
}

std::vector<float> cosineTable(int N) {
    std::vector<float> table(static_cast<std::size_t>(N / 4 + 1));
    int bits = 0;
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this
    // function has to return the table.
    EXPECT_EQ(initCosineTable(&bits, N, table.data()), 0);
    return table;
}

} // namespace

TEST(RealFft, ForwardMatchesReferenceDft) {
    for (int bits : kBits) {
        SCOPED_TRACE(testing::Message() << "N = 2^" << bits);
        const int N = 1 << bits;
        // Two different signals, so the packed call below cannot pass by skipping its second
        // transform or repeating the first.
        const auto x = randomSignal(2, N, static_cast<std::uint32_t>(bits));
        const Spectrum ref0 = referenceForward(x[0]), ref1 = referenceForward(x[1]);

        CFft<float> fft(N);
        std::vector<float> re(static_cast<std::size_t>(N / 2 + 1)), im(re.size());
        fft.forward(x[0].data(), re.data(), im.data());
        EXPECT_LT(spectrumError(re, im, ref0, x[0]), tolerance(bits));
        // For real input, bins 0 and N/2 have no imaginary part, and forward must store an exact 0
        // there, not a rounding residue.
        EXPECT_EQ(im[0], 0.0f);
        EXPECT_EQ(im[static_cast<std::size_t>(N / 2)], 0.0f);

        // Two consecutive packed transforms in one call.
        std::vector<float> packed(x[0]);
        packed.insert(packed.end(), x[1].begin(), x[1].end());
        // The temporary table lives until the whole call has finished, so its data pointer stays
        // valid throughout.
        forwardRealFft(packed.data(), bits, 2, cosineTable(N).data());
        for (int t = 0; t < 2; ++t) {
            // The packed layout fits the spectrum into the N input floats: bins 0 and N/2, both
            // real, share the first two slots, and bin k sits at 2k and 2k + 1, so bin 3 is at 6
            // and 7.
            const float* p = packed.data() + t * N;
            re[0] = p[0];
            im[0] = 0.0f;
            re[static_cast<std::size_t>(N / 2)] = p[1];
            im[static_cast<std::size_t>(N / 2)] = 0.0f;
            for (int k = 1; k < N / 2; ++k) {
                re[static_cast<std::size_t>(k)] = p[2 * k];
                im[static_cast<std::size_t>(k)] = p[2 * k + 1];
            }
            EXPECT_LT(spectrumError(re, im, t ? ref1 : ref0, x[static_cast<std::size_t>(t)]),
                      tolerance(bits))
                << "packed transform " << t;
        }
    }
}

TEST(RealFft, InverseMatchesReferenceInverse) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int bits : kBits) {
        SCOPED_TRACE(testing::Message() << "N = 2^" << bits);
        const int N = 1 << bits;
        // The bins themselves are random, so the inverse is tested without relying on the forward
        // transform. X also gets imaginary parts at 0 and N/2, which referenceInverse leaves out.
        const auto parts = randomSignal(2, N / 2 + 1, static_cast<std::uint32_t>(100 + bits));
        Spectrum X(static_cast<std::size_t>(N / 2 + 1));
        for (std::size_t k = 0; k < X.size(); ++k)
            X[k] = {parts[0][k], parts[1][k]};
        const std::vector<double> ref = referenceInverse(X, N);

        // Arrays of N floats: what lies above N/2, in im[0] and in im[N/2] must not be read.
        std::vector<float> re(static_cast<std::size_t>(N), nan), im(re.size(), nan), out(re.size());
        for (std::size_t k = 0; k < X.size(); ++k) {
            re[k] = parts[0][k];
            im[k] = parts[1][k];
        }
        // Set after the loop, which has just written ordinary values into these two entries.
        im[0] = nan;
        im[static_cast<std::size_t>(N / 2)] = nan;
        CFft<float> fft(N);
        fft.inverse(re.data(), im.data(), out.data());
        EXPECT_LT(sampleError(out, ref), tolerance(bits));

        std::vector<float> packed(static_cast<std::size_t>(N));
        // The same layout that forwardRealFft produces; the imaginary parts of bins 0 and N/2 have
        // no slot in it.
        packed[0] = parts[0][0];
        packed[1] = parts[0][static_cast<std::size_t>(N / 2)];
        for (int k = 1; k < N / 2; ++k) {
            packed[static_cast<std::size_t>(2 * k)] = parts[0][static_cast<std::size_t>(k)];
            packed[static_cast<std::size_t>(2 * k + 1)] = parts[1][static_cast<std::size_t>(k)];
        }
        // The reference is divided by N, so a match also shows that the inverse applies the 1/N
        // factor itself.
        inverseRealFft(packed.data(), bits, 1, cosineTable(N).data());
        EXPECT_LT(sampleError(packed, ref), tolerance(bits)) << "packed";
    }
}

TEST(RealFft, RoundTripInPlace) {
    for (int bits : kBits) {
        if (bits > 16)
            continue; // the reference tests above already cover 2^20 each way

        SCOPED_TRACE(testing::Message() << "N = 2^" << bits);
        const int N = 1 << bits;
        const std::vector<float> x = randomSignal(1, N, static_cast<std::uint32_t>(200 + bits))[0];
        // Full scale is 1; the round trip may not drift further than the forward error.
        const double tol = tolerance(bits);

        CFft<float> fft(N);
        std::vector<float> a = x, b(static_cast<std::size_t>(N / 2 + 1));
        // Here a is the input and also receives the real part; in the next call it is the real
        // part and also receives the samples. The imaginary part needs N/2 + 1 floats of its own.
        fft.forward(a.data(), a.data(), b.data());
        fft.inverse(a.data(), b.data(), a.data());
        double worst = 0.0;
        for (std::size_t n = 0; n < x.size(); ++n)
            worst = std::max(worst, static_cast<double>(std::abs(a[n] - x[n])));
        EXPECT_LT(worst, tol) << "class";

        const std::vector<float> table = cosineTable(N);
        // The class calls have overwritten a, so the packed pair starts again from the original
        // signal.
        a = x;
        forwardRealFft(a.data(), bits, 1, table.data());
        inverseRealFft(a.data(), bits, 1, table.data());
        worst = 0.0;
        for (std::size_t n = 0; n < x.size(); ++n)
            worst = std::max(worst, static_cast<double>(std::abs(a[n] - x[n])));
        EXPECT_LT(worst, tol) << "packed";
    }
}

TEST(RealFft, RefusesSizesOtherThanPowersOfTwoFrom16To2p20) {
    struct Case {
        int N;
        int bits; // what initCosineTable reports
    };
    // The reported bits alone do not reveal a bad size: 1000 and 1025 both report 10, and 2^21
    // reports its true 21 but is too large. Callers have to check the return value.
    for (const Case c : {Case{8, 3}, Case{1000, 10}, Case{1 << 21, 21}, Case{15, 4}, Case{17, 4},
                         Case{1025, 10}, Case{0, 0}, Case{-16, 0}}) {
        SCOPED_TRACE(c.N);
        // Four floats are enough because a refused size must leave the table alone; the 42s are
        // compared afterwards. The -1 in bits, by contrast, has to be replaced even on refusal.
        std::vector<float> table(4, 42.0f);
        int bits = -1;
        EXPECT_EQ(initCosineTable(&bits, c.N, table.data()), 1);
        EXPECT_EQ(bits, c.bits);
        EXPECT_EQ(table, std::vector<float>(4, 42.0f));
        EXPECT_THROW(CFft<float>{c.N}, std::invalid_argument);
    }
    // The smallest and the largest accepted size; here the bits must give back N exactly.
    for (int N : {16, 1 << 20}) {
        int bits = 0;
        std::vector<float> table(static_cast<std::size_t>(N / 4 + 1));
        EXPECT_EQ(initCosineTable(&bits, N, table.data()), 0) << N;
        EXPECT_EQ(1 << bits, N);
        EXPECT_NO_THROW(CFft<float>{N});
    }
}

namespace {

// Bit for bit, except that any NaN matches any NaN: which of two NaNs an addition passes on
// depends on the order in which the compiler put its operands.
::testing::AssertionResult sameBits(const float* a, const float* b, int n) {
    for (int k = 0; k < n; ++k) {
        // memcmp also tells -0 from +0, which == would treat as equal.
        if (std::memcmp(a + k, b + k, sizeof(float)) != 0 &&
            !(std::isnan(a[k]) && std::isnan(b[k])))
            return ::testing::AssertionFailure()
                   << "first difference at " << k << ": " << a[k] << " != " << b[k];
    }
    return ::testing::AssertionSuccess();
}

// kFull is the plain random signal; frame() changes the scale or selected samples for the other
// kinds.
enum class Frame { kFull, kTiny, kPadded, kUpperHalfZero, kInfinities, kNaN };

std::vector<float> frame(Frame kind, int N, std::uint32_t seed) {
    const float scale = kind == Frame::kTiny ? 1e-38f : 1.0f; // down into the subnormal range
    std::vector<float> x = randomSignal(1, N, seed, scale)[0];
    for (int n = 0; n < N; ++n) {
        float& v = x[static_cast<std::size_t>(n)];
        // For N = 1024 this leaves only samples 256 to 767.
        if (kind == Frame::kPadded && (n < N / 4 || n >= 3 * N / 4)) // as the short-time transform
            v = 0.0f;
        if (kind == Frame::kUpperHalfZero && n >= N / 2)
            v = 0.0f;
        // Hits n = 5, 102, 199 and so on, positive where n is odd and negative where it is even.
        // Infinities of both signs meet in the sums, and adding them gives NaN.
        if (kind == Frame::kInfinities && n % 97 == 5)
            v = n % 2 ? std::numeric_limits<float>::infinity()
                      : -std::numeric_limits<float>::infinity();
    }
    if (kind == Frame::kNaN)
        x[static_cast<std::size_t>(N / 3)] = std::numeric_limits<float>::quiet_NaN();
    return x;
}

} // namespace

// The engine's size runs the pair side by side where the processor has AVX-512; 256 always takes
// the single calls. Both must give the single calls' bits, in place and out of place, with the
// inverse ignoring im[0], im[N/2] and what lies above N/2.
TEST(RealFft, PairedCallsGiveTheSingleCallsBits) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The four finite kinds each appear on both sides. Infinities and NaN are paired with an
    // ordinary frame, so a value leaking from one channel into the other would spoil a result that
    // should be finite.
    const std::pair<Frame, Frame> pairs[] = {
        {Frame::kFull, Frame::kTiny},
        {Frame::kTiny, Frame::kPadded},
        {Frame::kPadded, Frame::kUpperHalfZero},
        {Frame::kUpperHalfZero, Frame::kFull},
        {Frame::kInfinities, Frame::kFull},
        {Frame::kFull, Frame::kNaN},
    };
    for (const int N : {1024, 256}) {
        CFft<float> fft(N);
        const std::size_t n = static_cast<std::size_t>(N), bins = n / 2 + 1;
        std::uint32_t seed = 300;
        for (const auto& [kind0, kind1] : pairs) {
            SCOPED_TRACE(testing::Message() << "N " << N << " frames " << static_cast<int>(kind0)
                                            << " and " << static_cast<int>(kind1));
            const std::vector<float> x[2] = {frame(kind0, N, seed), frame(kind1, N, seed + 1)};
            // Moves on by two because each pair uses seed and seed + 1, so no frame's random
            // signal is reused.
            seed += 2;

            std::vector<float> re[2], im[2];
            for (int c = 0; c < 2; ++c) {
                // Filled with NaN, while the paired results below start at 0: a bin that neither
                // call writes then fails the comparison.
                re[c].assign(n, nan);
                im[c].assign(bins, nan);
                fft.forward(x[c].data(), re[c].data(), im[c].data());
            }
            std::vector<float> pRe[2] = {std::vector<float>(bins), std::vector<float>(bins)};
            std::vector<float> pIm[2] = {std::vector<float>(bins), std::vector<float>(bins)};
            fft.forwardPair(x[0].data(), x[1].data(), pRe[0].data(), pIm[0].data(), pRe[1].data(),
                            pIm[1].data());
            std::vector<float> inPlace[2] = {x[0], x[1]}, inPlaceIm[2] = {pIm[0], pIm[1]};
            // Each real part is written over its own input, so the call must not need a sample
            // again after storing a bin on top of it.
            fft.forwardPair(inPlace[0].data(), inPlace[1].data(), inPlace[0].data(),
                            inPlaceIm[0].data(), inPlace[1].data(), inPlaceIm[1].data());
            // Only bins 0..N/2 are compared; the real arrays are N floats long, and what lies
            // above those bins is not part of the result.
            for (int c = 0; c < 2; ++c) {
                EXPECT_TRUE(sameBits(pRe[c].data(), re[c].data(), N / 2 + 1)) << "forward " << c;
                EXPECT_TRUE(sameBits(pIm[c].data(), im[c].data(), N / 2 + 1)) << "forward " << c;
                EXPECT_TRUE(sameBits(inPlace[c].data(), re[c].data(), N / 2 + 1))
                    << "forward in place " << c;
                EXPECT_TRUE(sameBits(inPlaceIm[c].data(), im[c].data(), N / 2 + 1))
                    << "forward in place " << c;
            }

            // The spectra back, poisoned where the inverse must not look.
            for (int c = 0; c < 2; ++c) {
                // The forward results have been compared by now, so their arrays can be altered
                // and used as input for the inverse.
                std::fill(re[c].begin() + static_cast<std::ptrdiff_t>(bins), re[c].end(), nan);
                im[c][0] = im[c][n / 2] = nan;
            }
            std::vector<float> out[2] = {std::vector<float>(n), std::vector<float>(n)};
            // The single calls come first and set the bits that both paired runs below have to
            // reproduce.
            for (int c = 0; c < 2; ++c)
                fft.inverse(re[c].data(), im[c].data(), out[c].data());
            std::vector<float> pOut[2] = {std::vector<float>(n), std::vector<float>(n)};
            fft.inversePair(re[0].data(), im[0].data(), re[1].data(), im[1].data(), pOut[0].data(),
                            pOut[1].data());
            // In place: channel 0 into its re, channel 1 into its im (N floats).
            std::vector<float> re0 = re[0], im1(n, nan);
            std::copy(im[1].begin(), im[1].end(), im1.begin());
            // Both outputs lie over arrays that the call also reads, so the spectra must be taken
            // in before samples replace them. im1 has N floats to hold a whole output, where im[1]
            // has only N/2 + 1.
            fft.inversePair(re0.data(), im[0].data(), re[1].data(), im1.data(), re0.data(),
                            im1.data());
            for (int c = 0; c < 2; ++c)
                EXPECT_TRUE(sameBits(pOut[c].data(), out[c].data(), N)) << "inverse " << c;
            EXPECT_TRUE(sameBits(re0.data(), out[0].data(), N)) << "inverse in place 0";
            EXPECT_TRUE(sameBits(im1.data(), out[1].data(), N)) << "inverse in place 1";
        }
    }
}
