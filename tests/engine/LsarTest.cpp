#include "engine/declick/Lsar.h"
#include "tests/engine/SimdLevels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

namespace {

using LD = long double;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int kOrder = 80; // the engine's prediction order; its interpolator serves 81 x 81

std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}

// Gaussian elimination with partial pivoting in long double; a is n x n, row after row.
std::vector<LD> denseSolve(std::vector<LD> a, std::vector<LD> b) {
    const int n = static_cast<int>(b.size());
    for (int col = 0; col < n; ++col) {
        int piv = col;
        for (int r = col + 1; r < n; ++r)
            if (std::fabs(a[at(r * n + col)]) > std::fabs(a[at(piv * n + col)]))
                piv = r;
        for (int c = 0; c < n; ++c)
            std::swap(a[at(col * n + c)], a[at(piv * n + c)]);
        std::swap(b[at(col)], b[at(piv)]);
        for (int r = col + 1; r < n; ++r) {
            const LD f = a[at(r * n + col)] / a[at(col * n + col)];
            for (int c = col; c < n; ++c)
                a[at(r * n + c)] -= f * a[at(col * n + c)];
            b[at(r)] -= f * b[at(col)];
        }
    }
    std::vector<LD> x(at(n));
    for (int r = n - 1; r >= 0; --r) {
        LD s = b[at(r)];
        for (int c = r + 1; c < n; ++c)
            s -= a[at(r * n + c)] * x[at(c)];
        x[at(r)] = s / a[at(r * n + r)];
    }
    return x;
}

// A minimum-phase prediction-error filter of order p from reflection coefficients below kMax.
std::vector<double> stableFilter(int p, double kMax, std::mt19937& rng) {
    std::uniform_real_distribution<double> refl(-kMax, kMax);
    std::vector<double> a{1.0};
    for (int i = 1; i <= p; ++i) {
        const double k = refl(rng);
        std::vector<double> next(at(i + 1));
        next[0] = 1.0;
        for (int j = 1; j < i; ++j)
            next[at(j)] = a[at(j)] + k * a[at(i - j)];
        next[at(i)] = k;
        a = next;
    }
    return a;
}

// The m gap samples that minimise the summed squared prediction error over the segment
// (p known, m unknown, p known), from the prediction-error matrix itself: rows are the times n
// whose filter support n-p..n lies in the segment, solved through its normal equations.
std::vector<LD> lsarReference(const std::vector<float>& work, const std::vector<double>& a, int p,
                              int m) {
    const int len = 2 * p + m; // segment index u = time + p
    auto known = [&](int u) { return u < p ? work[at(u)] : work[at(u - m)]; };
    std::vector<LD> gtg(at(m * m), 0.0L), rhs(at(m), 0.0L);
    for (int n = p; n < len; ++n) {
        std::vector<LD> g(at(m), 0.0L);
        LD h = 0.0L;
        for (int k = 0; k <= p; ++k) {
            const int u = n - k;
            if (u >= p && u < p + m)
                g[at(u - p)] += a[at(k)];
            else
                h += static_cast<LD>(a[at(k)]) * known(u);
        }
        for (int i = 0; i < m; ++i) {
            rhs[at(i)] -= g[at(i)] * h;
            for (int j = 0; j < m; ++j)
                gtg[at(i * m + j)] += g[at(i)] * g[at(j)];
        }
    }
    return denseSolve(gtg, rhs);
}

// The summed squared prediction error over the segment with the gap filled by `gap`.
template <typename T>
LD predictionEnergy(const std::vector<float>& context, const std::vector<T>& gap,
                    const std::vector<double>& a, int p, int m) {
    auto sample = [&](int u) -> LD {
        if (u < p)
            return context[at(u)];
        if (u < p + m)
            return static_cast<LD>(gap[at(u - p)]);
        return context[at(u - m)];
    };
    LD energy = 0.0L;
    for (int n = p; n < 2 * p + m; ++n) {
        LD e = 0.0L;
        for (int k = 0; k <= p; ++k)
            e += static_cast<LD>(a[at(k)]) * sample(n - k);
        energy += e * e;
    }
    return energy;
}

// Autocorrelation of a Hann-windowed stretch of an AR(2) process, as the engine forms it.
std::vector<double> windowedAutocorr(double radius, double angle, int n, unsigned seed) {
    std::mt19937 rng(seed);
    std::normal_distribution<double> noise;
    std::vector<double> x(at(n));
    double y1 = 0, y2 = 0;
    for (int i = -200; i < n; ++i) {
        const double y = 2 * radius * std::cos(angle) * y1 - radius * radius * y2 + noise(rng);
        y2 = y1;
        y1 = y;
        if (i >= 0)
            x[at(i)] = y * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / n));
    }
    std::vector<double> r(kOrder + 1);
    autocorrelate(x.data(), n, r.data(), kOrder);
    return r;
}

// Row p's filter is its entries 0..p; what lies past them is not part of it.
void expectRow(const LevinsonTable& t, int row, const std::vector<double>& filter, double tol) {
    for (int j = 0; j <= row; ++j) {
        const double want = j < static_cast<int>(filter.size()) ? filter[at(j)] : 0.0;
        ASSERT_NEAR(t.row(row)[j], want, tol) << "row " << row << " column " << j;
    }
}

} // namespace

TEST(Autocorrelate, SmallCaseAndPlainLoopBitForBit) {
    const double x3[] = {1, 2, 3};
    double r3[3];
    autocorrelate(x3, 3, r3, 2);
    EXPECT_EQ(r3[0], 14.0);
    EXPECT_EQ(r3[1], 8.0);
    EXPECT_EQ(r3[2], 3.0);

    // Lag blocks and their tails must keep each lag's sum in increasing j: compare exactly with
    // the plain loop, also where a block of lags is longer than what is left of x.
    // A later first lag (autocorrelateLags) must give those lags as a call from lag 0 does.
    struct Case {
        int n, maxLag, fromLag = 0;
    };
    const Case cases[] = {{256, 80},    {81, 80},      {17, 16},     {20, 19},    {5, 4},
                          {300, 3},     {40, 33},      {64, 63},     {129, 80},   {37, 36},
                          {256, 80, 8}, {256, 47, 24}, {81, 80, 40}, {90, 71, 5}, {33, 32, 31}};
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(-1, 1);
    atEverySimdLevel([&] {
        for (const Case& c : cases) {
            std::vector<double> x(at(c.n)), r(at(c.maxLag + 1));
            for (double& v : x)
                v = u(rng);
            autocorrelateLags(x.data(), c.n, r.data(), c.fromLag, c.maxLag);
            for (int d = c.fromLag; d <= c.maxLag; ++d) {
                double s = 0.0;
                for (int j = 0; j + d < c.n; ++j)
                    s += x[at(d + j)] * x[at(j)];
                ASSERT_EQ(r[at(d)], s) << "n " << c.n << " lag " << d;
            }
        }
    });
}

TEST(LevinsonDurbin, RowsSolveTheYuleWalkerEquationsOfEveryOrder) {
    const std::vector<double> r = windowedAutocorr(0.9, 0.7, 256, 3);
    LevinsonTable table(kOrder);
    levinsonDurbin(r.data(), table, kOrder);
    expectRow(table, 0, {1.0}, 0.0);
    for (int p = 1; p <= kOrder; ++p) {
        std::vector<LD> rp(at(p * p)), rhs(at(p));
        for (int i = 0; i < p; ++i) {
            rhs[at(i)] = -static_cast<LD>(r[at(i + 1)]);
            for (int j = 0; j < p; ++j)
                rp[at(i * p + j)] = r[at(std::abs(i - j))];
        }
        const std::vector<LD> sol = denseSolve(rp, rhs);
        std::vector<double> want{1.0};
        for (LD v : sol)
            want.push_back(static_cast<double>(v));
        // The recursion's rounding grows with the order; this signal keeps every system well
        // conditioned, so 1e-9 is far above the observed error and far below any real fault.
        expectRow(table, p, want, 1e-9);
    }
}

TEST(LevinsonDurbin, FirstOrderProcessGivesItsFilterAtEveryOrder) {
    std::vector<double> r(kOrder + 1);
    for (int d = 0; d <= kOrder; ++d)
        r[at(d)] = std::pow(0.5, d);
    LevinsonTable table(kOrder);
    levinsonDurbin(r.data(), table, kOrder);
    expectRow(table, 0, {1.0}, 0.0);
    for (int p = 1; p <= kOrder; ++p)
        expectRow(table, p, {1.0, -0.5}, 1e-14);
}

TEST(LevinsonDurbin, EarlyStopRepeatsTheLastStableFilter) {
    const std::vector<double> clean = windowedAutocorr(0.8, 1.1, 256, 5);
    LevinsonTable reference(kOrder);
    levinsonDurbin(clean.data(), reference, kOrder);

    // (lag, value): the recursion stops at that order; lag 1 (or a bad lag 0) leaves order 0.
    struct Case {
        int lag;
        double value;
    };
    const Case cases[] = {{2, 1e3 * clean[0]},
                          {2, -1e3 * clean[0]},
                          {7, kNaN},
                          {40, kInf},
                          {kOrder, -kInf},
                          {1, kNaN},
                          {1, kInf},
                          {0, kInf},
                          {0, kNaN}};
    LevinsonTable table(kOrder);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "lag " << c.lag << " value " << c.value);
        std::vector<double> r = clean;
        r[at(c.lag)] = c.value;
        // Rows left from another channel must not survive the stop.
        for (int p = 0; p <= kOrder; ++p)
            std::fill_n(table.row(p), kOrder + 1, 7.0);
        levinsonDurbin(r.data(), table, kOrder);
        const int good = std::max(c.lag - 1, 0);
        for (int p = 0; p <= kOrder; ++p) {
            const int from = std::min(p, good);
            const std::vector<double> want(reference.row(from), reference.row(from) + from + 1);
            expectRow(table, p, want, 0.0);
        }
    }
}

TEST(SolveToeplitz, MatchesADenseSolve) {
    std::mt19937 rng(21);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int n : {2, 3, 8, 39, 81}) {
        // A positive definite Toeplitz matrix: the autocorrelation of a short random sequence.
        std::vector<double> s(at(n + 20)), t(at(n)), y(at(n)), x(at(n)), g(at(n));
        for (double& v : s)
            v = u(rng);
        autocorrelate(s.data(), n + 20, t.data(), n - 1);
        for (double& v : y)
            v = u(rng);
        ASSERT_EQ(LsarInterpolator::solveToeplitz(t.data(), y.data(), n, x.data(), g.data()), 0);
        std::vector<LD> a(at(n * n)), b(y.begin(), y.end());
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                a[at(i * n + j)] = t[at(std::abs(i - j))];
        const std::vector<LD> ref = denseSolve(a, b);
        LD scale = 1;
        for (LD v : ref)
            scale = std::max(scale, std::fabs(v));
        for (int i = 0; i < n; ++i) // relative to the largest entry; observed near 1e-13
            EXPECT_NEAR(x[at(i)], static_cast<double>(ref[at(i)]),
                        1e-9 * static_cast<double>(scale))
                << "n " << n << " i " << i;
    }
}

TEST(SolveToeplitz, FailureStatuses) {
    struct Case {
        const char* what;
        std::vector<double> t, y;
        int status;
    };
    const Case cases[] = {
        {"one unknown", {1}, {1}, LsarInterpolator::kTooSmall},
        {"zero diagonal", {0, 1}, {1, 1}, LsarInterpolator::kSingular},
        {"tiny diagonal", {1e-11, 0}, {1, 1}, LsarInterpolator::kSingular},
        {"NaN diagonal", {kNaN, 1}, {1, 1}, LsarInterpolator::kSingular},
        {"infinite diagonal", {kInf, 1}, {1, 1}, LsarInterpolator::kSingular},
        {"singular", {1, 1}, {1, 1}, LsarInterpolator::kSingular},
        {"NaN pivot", {1, kNaN, 0}, {1, 1, 1}, LsarInterpolator::kSingular},
        {"infinite pivot", {1, 1e300}, {1, 1}, LsarInterpolator::kSingular},
        {"regular", {2, 1}, {3, 3}, LsarInterpolator::kOk},
    };
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.t.size());
        std::vector<double> x(at(n), -5.0), g(at(n));
        EXPECT_EQ(LsarInterpolator::solveToeplitz(c.t.data(), c.y.data(), n, x.data(), g.data()),
                  c.status)
            << c.what;
        if (c.status == LsarInterpolator::kTooSmall) {
            EXPECT_EQ(x[0], -5.0) << "nothing is solved";
        }
    }
    const double t[] = {2, 1}, y[] = {3, 3};
    double x[2], g[2];
    LsarInterpolator::solveToeplitz(t, y, 2, x, g);
    EXPECT_NEAR(x[0], 1.0, 1e-15);
    EXPECT_NEAR(x[1], 1.0, 1e-15);
}

TEST(LsarInterpolator, MatchesADenseLeastSquaresSolve) {
    struct Case {
        int m, p;
    };
    // p = 2m is what the repair uses; the others reach the limits of both sizes.
    const Case cases[] = {{2, 4},  {3, 6},  {7, 14}, {16, 32}, {25, 50}, {39, 78}, {2, 1},
                          {2, 78}, {39, 1}, {39, 5}, {10, 78}, {30, 12}, {5, 3}};
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-1, 1);
    LsarInterpolator lsar(81, 81); // one object for every case: no state may leak between calls
    for (const Case& c : cases) {
        for (int trial = 0; trial < 3; ++trial) {
            SCOPED_TRACE(testing::Message() << "m " << c.m << " p " << c.p << " trial " << trial);
            const std::vector<double> a = stableFilter(c.p, 0.7, rng);
            std::vector<float> work(at(std::max(2 * c.p, c.m)));
            for (float& v : work)
                v = u(rng);
            const std::vector<float> context = work;
            ASSERT_EQ(lsar.interpolate(work.data(), a.data(), c.p, c.m), 0);
            const std::vector<LD> ref = lsarReference(context, a, c.p, c.m);
            // Float output of a double solve; the long filters make systems with condition
            // numbers near 1e9, where 5e-7 relative was seen, hence 1e-5 per sample.
            for (int i = 0; i < c.m; ++i)
                EXPECT_NEAR(work[at(i)], static_cast<double>(ref[at(i)]),
                            1e-5 * (1 + std::fabs(static_cast<double>(ref[at(i)]))))
                    << "sample " << i;
            // What the solve minimises is barely moved by the rounding (below 1e-9 relative
            // seen, 1e-6 allowed).
            const std::vector<float> gap(work.begin(), work.begin() + c.m);
            const LD best = predictionEnergy(context, ref, a, c.p, c.m);
            EXPECT_LE(predictionEnergy(context, gap, a, c.p, c.m), best * (1 + 1e-6L));
        }
    }
}

namespace {

// The interpolator's stages as plain loops, each sum added in its natural order: the reference
// that the blocked and vectorised code must equal bit for bit. Compared in doubles, as the
// float result would hide most differences of order.
std::vector<double> plainRightHandSide(const std::vector<double>& c, const std::vector<float>& work,
                                       int p, int m) {
    std::vector<double> rhs(at(m));
    for (int i = 0; i < m; ++i) {
        double s = 0.0;
        for (int t = i - p; t < 0; ++t)
            s += c[at(i - t)] * static_cast<double>(work[at(p + t)]);
        for (int t = m; t < std::min(m + p, i + p + 1); ++t)
            s += c[at(t - i)] * static_cast<double>(work[at(p + t - m)]);
        rhs[at(i)] = -s;
    }
    return rhs;
}

std::vector<double> plainToeplitzSolve(const std::vector<double>& T, const std::vector<double>& y) {
    const int n = static_cast<int>(y.size());
    std::vector<double> x(at(n), 0.0), g(at(n), 0.0);
    const double q = 1.0 / T[0];
    x[0] = q * y[0];
    double b = 1.0;
    for (int i = 0; i < n - 1; ++i) {
        double sg = 0.0;
        for (int j = 1; j <= i; ++j)
            sg += T[at(j)] * g[at(i - j)];
        double sx = 0.0;
        for (int j = 0; j <= i; ++j)
            sx += T[at(i + 1 - j)] * x[at(j)];
        const double cc = q * (T[at(i + 1)] - sg);
        const double d = q * (y[at(i + 1)] - sx);
        const double k = cc / b;
        const std::vector<double> old = g;
        for (int j = 0; j < i; ++j)
            g[at(j)] = old[at(j)] - k * old[at(i - 1 - j)];
        g[at(i)] = k;
        b = b - cc * k;
        const double xi = d / b;
        x[at(i + 1)] = xi;
        for (int j = 0; j <= i; ++j)
            x[at(j)] -= xi * g[at(i - j)];
    }
    return x;
}

void expectBitEqual(const double* got, const std::vector<double>& want, const char* what) {
    for (std::size_t i = 0; i < want.size(); ++i)
        ASSERT_EQ(std::bit_cast<std::uint64_t>(got[i]), std::bit_cast<std::uint64_t>(want[i]))
            << what << " " << i;
}

} // namespace

TEST(LsarInterpolator, StagesEqualThePlainLoopsBitForBit) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(-1, 1);
    // Every gap the repair makes (p = 2m), and gaps longer or much shorter than the context.
    std::vector<std::pair<int, int>> cases;
    for (int m = 2; m <= 39; ++m)
        cases.emplace_back(m, 2 * m);
    for (const auto& mp : {std::pair{2, 1}, {9, 3}, {39, 1}, {40, 80}, {81, 81}, {17, 80}})
        cases.push_back(mp);
    atEverySimdLevel([&] {
        for (const auto& [m, p] : cases) {
            SCOPED_TRACE(testing::Message() << "m " << m << " p " << p);
            const std::vector<double> a = stableFilter(p, 0.7, rng);
            std::vector<double> c(at(p + 1)), scratch(at(p + 1));
            autocorrelate(a.data(), p + 1, c.data(), p);
            std::vector<float> work(at(std::max(2 * p, m)));
            for (float& v : work)
                v = u(rng);
            std::vector<double> rhs(at(m));
            LsarInterpolator::rightHandSide(c.data(), work.data(), p, m, rhs.data(),
                                            scratch.data());
            const std::vector<double> want = plainRightHandSide(c, work, p, m);
            expectBitEqual(rhs.data(), want, "rhs");

            std::vector<double> T(at(m), 0.0), x(at(m)), g(at(m));
            std::copy_n(c.begin(), std::min(m, p + 1), T.begin());
            ASSERT_EQ(LsarInterpolator::solveToeplitz(T.data(), want.data(), m, x.data(), g.data()),
                      LsarInterpolator::kOk);
            expectBitEqual(x.data(), plainToeplitzSolve(T, want), "solution");
        }
    });
}

TEST(LsarInterpolator, StraightLineAndExactlyPredictableSignals) {
    LsarInterpolator lsar(81, 81);
    const double line[] = {1, -1};
    float work[2] = {0, 3};
    ASSERT_EQ(lsar.interpolate(work, line, 1, 2), 0);
    EXPECT_NEAR(work[0], 1.0f, 1e-6);
    EXPECT_NEAR(work[1], 2.0f, 1e-6);

    // Two sinusoids are annihilated by the product of their second-order filters, padded to
    // order 2m; the interpolation gives them back up to the float rounding of the context
    // (errors near 1e-7 seen, 1e-6 allowed).
    const double w1 = 0.3, w2 = 1.3;
    const double f1[] = {1, -2 * std::cos(w1), 1}, f2[] = {1, -2 * std::cos(w2), 1};
    std::vector<double> a(5, 0.0);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            a[at(i + j)] += f1[i] * f2[j];
    for (int m : {2, 3, 10, 39}) {
        const int p = 2 * m;
        std::vector<double> filter = a;
        filter.resize(at(p + 1), 0.0);
        auto signal = [&](int t) { return std::sin(w1 * t + 0.4) + 0.5 * std::sin(w2 * t - 1.0); };
        std::vector<float> seg(at(2 * p));
        for (int t = -p; t < 0; ++t)
            seg[at(t + p)] = static_cast<float>(signal(t));
        for (int t = m; t < m + p; ++t)
            seg[at(p + t - m)] = static_cast<float>(signal(t));
        ASSERT_EQ(lsar.interpolate(seg.data(), filter.data(), p, m), 0) << "m " << m;
        for (int t = 0; t < m; ++t)
            EXPECT_NEAR(seg[at(t)], signal(t), 1e-6) << "m " << m << " t " << t;
    }
}

TEST(LsarInterpolator, RestoresAGapInAnAutoregressiveSignal) {
    // The engine's chain on a narrow-band AR(2) process: predictors from a Hann-windowed stretch
    // of 256 samples around the gap, then the gap filled with p = 2m.
    const double radius = 0.999, angle = 0.15;
    std::mt19937 rng(9);
    std::normal_distribution<double> noise(0.0, 0.01);
    const int n = 1024;
    std::vector<double> x(at(n));
    double y1 = 0, y2 = 0, variance = 0;
    for (int i = -2000; i < n; ++i) {
        const double y = 2 * radius * std::cos(angle) * y1 - radius * radius * y2 + noise(rng);
        y2 = y1;
        y1 = y;
        if (i >= 0) {
            x[at(i)] = y;
            variance += y * y / n;
        }
    }
    const int frameStart = 500, gapStart = 600;
    std::vector<double> frame(256), r(kOrder + 1);
    for (int i = 0; i < 256; ++i)
        frame[at(i)] =
            x[at(frameStart + i)] * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / 256));
    autocorrelate(frame.data(), 256, r.data(), kOrder);
    LevinsonTable table(kOrder);
    levinsonDurbin(r.data(), table, kOrder);

    // Mean squared error over the gap in units of the signal's variance: a zero fill scores
    // about 1. The bounds hold with a margin of about two over 200 other noise seeds.
    struct Case {
        int m;
        double bound;
    };
    const Case cases[] = {{2, 1e-3}, {5, 4e-3}, {12, 0.02}, {25, 0.15}, {39, 0.25}};
    LsarInterpolator lsar(81, 81);
    for (const Case& c : cases) {
        const int p = 2 * c.m;
        std::vector<float> work(at(2 * p));
        for (int i = 0; i < p; ++i) {
            work[at(i)] = static_cast<float>(x[at(gapStart - p + i)]);
            work[at(p + i)] = static_cast<float>(x[at(gapStart + c.m + i)]);
        }
        ASSERT_EQ(lsar.interpolate(work.data(), table.row(p), p, c.m), 0);
        double err = 0;
        for (int i = 0; i < c.m; ++i)
            err += std::pow(work[at(i)] - x[at(gapStart + i)], 2);
        EXPECT_LT(err / (c.m * variance), c.bound) << "m " << c.m;
    }
}

TEST(LsarInterpolator, FailureStatuses) {
    LsarInterpolator lsar(81, 81);
    const double line[] = {1, -1};
    struct Case {
        const char* what;
        std::vector<double> a;
        std::vector<float> work;
        int status;
    };
    const float nanF = std::numeric_limits<float>::quiet_NaN();
    const float infF = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"cleared table row", {0, 0, 0}, {1, 2, 3, 4}, LsarInterpolator::kSingular},
        {"NaN in the context", {line[0], line[1]}, {nanF, 3}, LsarInterpolator::kNotFinite},
        {"infinity in the context", {line[0], line[1]}, {0, infF}, LsarInterpolator::kNotFinite},
        {"NaN in the filter", {1, kNaN}, {0, 3}, LsarInterpolator::kSingular},
    };
    for (const Case& c : cases) {
        std::vector<float> work = c.work;
        const int p = static_cast<int>(c.a.size()) - 1;
        EXPECT_EQ(lsar.interpolate(work.data(), c.a.data(), p, 2), c.status) << c.what;
    }
}

TEST(LevinsonDurbin, ExtendingAShortRecursionEqualsOneFullRecursion) {
    // The engine fits only the orders a repair needs and extends later: every extension path must
    // give exactly the rows of one recursion to the final order, stable or stopped early.
    const std::vector<double> clean = windowedAutocorr(0.85, 0.6, 256, 9);
    std::vector<double> stopping = clean;
    const std::vector<double>* inputs[] = {&clean, &stopping};
    stopping[30] = 1e3 * clean[0]; // the recursion stops at order 30
    for (const std::vector<double>* r : inputs) {
        for (const std::vector<int>& steps :
             {std::vector<int>{8, 80}, std::vector<int>{4, 24, 40, 80},
              std::vector<int>{1, 2, 79, 80}, std::vector<int>{31, 64}}) {
            LevinsonTable full(kOrder), grown(kOrder);
            levinsonDurbin(r->data(), full, steps.back());
            levinsonDurbin(r->data(), grown, steps.front());
            for (std::size_t i = 1; i < steps.size(); ++i)
                levinsonExtend(r->data(), grown, steps[i]);
            for (int p = 0; p <= steps.back(); ++p)
                ASSERT_TRUE(std::equal(full.row(p), full.row(p) + p + 1, grown.row(p)))
                    << "row " << p << " after steps ending " << steps.back();
        }
    }
}

TEST(LevinsonDurbin, RecursionsSideBySideEqualEachAlone) {
    // Lanes of different orders, one that stops early, one whose data is not finite, and the
    // orders that finish at the start; each must leave its table as a recursion of its own
    // would, rows and state alike: extending it afterwards still equals one full recursion.
    const std::vector<double> clean = windowedAutocorr(0.85, 0.6, 256, 9);
    const std::vector<double> other = windowedAutocorr(0.5, 0.9, 256, 4);
    std::vector<double> stopping = clean;
    stopping[30] = 1e3 * clean[0];
    std::vector<double> notFinite = other;
    notFinite[1] = kNaN;
    struct Lane {
        const std::vector<double>* r;
        int order;
    };
    const std::vector<std::vector<Lane>> groups = {
        {{&clean, 80}, {&other, 12}, {&stopping, 60}, {&notFinite, 40}},
        {{&clean, 1}, {&other, 0}, {&stopping, 80}},
        {{&other, 79}, {&clean, 79}},
        {{&stopping, 20}},
        {{&notFinite, 1}, {&clean, 2}, {&other, 3}, {&stopping, 31}},
    };
    for (const std::vector<Lane>& group : groups) {
        const int n = static_cast<int>(group.size());
        std::vector<std::unique_ptr<LevinsonTable>> together, alone;
        std::vector<LevinsonTable*> tables;
        std::vector<const double*> lags;
        std::vector<int> orders;
        for (const Lane& lane : group) {
            together.push_back(std::make_unique<LevinsonTable>(kOrder));
            alone.push_back(std::make_unique<LevinsonTable>(kOrder));
            // Stale rows that the recursions must overwrite or pad.
            levinsonDurbin(other.data(), *together.back(), kOrder);
            tables.push_back(together.back().get());
            lags.push_back(lane.r->data());
            orders.push_back(lane.order);
            levinsonDurbin(lane.r->data(), *alone.back(), lane.order);
        }
        levinsonDurbinTogether(lags.data(), tables.data(), orders.data(), n);
        for (int l = 0; l < n; ++l) {
            SCOPED_TRACE(testing::Message() << "lane " << l << " order " << orders[at(l)]);
            EXPECT_EQ(together[at(l)]->getFilled(), alone[at(l)]->getFilled());
            for (int p = 0; p <= orders[at(l)]; ++p)
                expectBitEqual(
                    together[at(l)]->row(p),
                    std::vector<double>(alone[at(l)]->row(p), alone[at(l)]->row(p) + p + 1), "row");
            levinsonExtend(lags[at(l)], *together[at(l)], kOrder);
            levinsonExtend(lags[at(l)], *alone[at(l)], kOrder);
            for (int p = 0; p <= kOrder; ++p)
                expectBitEqual(
                    together[at(l)]->row(p),
                    std::vector<double>(alone[at(l)]->row(p), alone[at(l)]->row(p) + p + 1),
                    "extended row");
        }
    }
}
