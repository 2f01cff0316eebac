#include "engine/product/WKSorvaneAlgo.h"

#include "engine/declick/Sorvane.h"
#include "plugin/product/WKSorvaneOpcodes.h"
#include "support/Blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>

using namespace testing_support;

namespace {

constexpr int kHostBlock = 700;
constexpr int kRate = 44100;

struct Settings {
    float threshold = 0.35f;
    float sensitivity = 0.5f;
    bool listen = false;
};

struct Meters {
    float removedMin = 0.0f;
    float outputMin = 0.0f;
    float removedMax = 0.0f;
    float outputMax = 0.0f;
    std::array<float, kClickHistogramBins> histogram{};
};

// Partials under a slowly moving envelope, so that the extremes differ from block to block; no
// edges that a click detector could take for a click.
Channels musicalSignal(int channels, int samples) {
    Channels x = zeros(channels, samples);
    const double pi = std::acos(-1.0);
    for (int c = 0; c < channels; ++c)
        for (int t = 0; t < samples; ++t) {
            const double env =
                0.15 + 0.35 * std::sin(pi * t / 9000.0 + c) * std::sin(pi * t / 9000.0 + c);
            const double v = std::sin(2 * pi * (220.0 + 30 * c) * t / kRate) +
                             0.3 * std::sin(2 * pi * 587.0 * t / kRate + c);
            x[static_cast<std::size_t>(c)][static_cast<std::size_t>(t)] =
                static_cast<float>(env * v);
        }
    return x;
}

// The musical signal with short clicks of 2 to 20 samples on every channel.
Channels clickySignal(int channels, int samples, std::uint32_t seed) {
    Channels x = musicalSignal(channels, samples);
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> gap(500, 900), length(2, 20);
    std::uniform_real_distribution<float> height(0.5f, 0.9f);
    for (auto& ch : x)
        for (int t = gap(rng); t + 20 < samples; t += gap(rng)) {
            const float h = (rng() & 1 ? 1.0f : -1.0f) * height(rng);
            for (int k = length(rng); k > 0; --k)
                ch[static_cast<std::size_t>(t + k)] += h;
        }
    return x;
}

template <typename Algo>
void apply(Algo& algo, const Settings& s) {
    algo.setThreshold(s.threshold);
    algo.setListen(s.listen);
}

// The product store with its histogram entry as the description defines it.
struct Store : WKSorvaneOpcodes {
    Store() {
        ParameterRecord r;
        r.m_nIndex = kClickHistogram;
        r.size = kClickHistogramBytes;
        defineParameter(r);
    }
    Meters read() const {
        Meters m;
        m.removedMin = getValue(kRemovedMin);
        m.outputMin = getValue(kOutputMin);
        m.removedMax = getValue(kRemovedMax);
        m.outputMax = getValue(kOutputMax);
        getData(kClickHistogram, m.histogram.data(), 0, 0, sizeof m.histogram);
        return m;
    }
};

// What the algorithm object must produce: the click remover on its own, fed the same 1024-sample
// blocks, with the removed signal and the meters worked out from its output.
struct Reference {
    Channels output;
    Meters initial;
    std::vector<Meters> blocks; // each block's own extremes, and the histogram after it
};

Sorvane& configure(Sorvane& engine, const Settings& s) {
    engine.setDefaults();
    apply(engine, s);
    engine.setSensitivity(mapSensitivity(s.sensitivity));
    return engine;
}

// `engine` is a remover already configured with s and in the state that the algorithm object's
// remover has when x starts.
Reference reference(const Channels& x, const Settings& s, Sorvane& engine) {
    const int channels = static_cast<int>(x.size());
    const int total = static_cast<int>(x[0].size());
    const int latency = engine.getLatency();

    Reference ref;
    ref.output = zeros(channels, total);
    engine.getHistogram(ref.initial.histogram.data());
    Channels in = x;
    for (int b = 0; (b + 1) * kAlgoBlockSize <= total; ++b) {
        const int start = b * kAlgoBlockSize;
        Channels out = zeros(channels, kAlgoBlockSize);
        auto pi = pointersAt(in, start);
        auto po = pointersAt(out, 0);
        engine.process(pi.data(), po.data(), kAlgoBlockSize);
        Meters m;
        m.outputMin = m.outputMax = out[0][0];
        bool first = true;
        for (int c = 0; c < channels; ++c)
            for (int j = 0; j < kAlgoBlockSize; ++j) {
                const float y = out[static_cast<std::size_t>(c)][static_cast<std::size_t>(j)];
                const int t = start + j - latency;
                const float dry =
                    t >= 0 ? x[static_cast<std::size_t>(c)][static_cast<std::size_t>(t)] : 0.0f;
                const float removed = kRemovedGain * (s.listen ? y : dry - y);
                if (first)
                    m.removedMin = m.removedMax = removed;
                first = false;
                m.removedMin = std::min(m.removedMin, removed);
                m.removedMax = std::max(m.removedMax, removed);
                m.outputMin = std::min(m.outputMin, y);
                m.outputMax = std::max(m.outputMax, y);
                if (start + kAlgoBlockSize + j < total)
                    ref.output[static_cast<std::size_t>(c)]
                              [static_cast<std::size_t>(start + kAlgoBlockSize + j)] = y;
            }
        engine.getHistogram(m.histogram.data());
        ref.blocks.push_back(m);
    }
    return ref;
}

Reference reference(const Channels& x, const Settings& s) {
    Sorvane engine(static_cast<int>(x.size()), static_cast<float>(kRate));
    return reference(x, s, configure(engine, s));
}

// The held meters after blocks [from, to): replaced by the first block, extended by the others.
Meters held(const Reference& ref, int from, int to, const Meters& previous) {
    if (to <= from)
        return previous;
    Meters m = ref.blocks[static_cast<std::size_t>(from)];
    for (int b = from + 1; b < to; ++b) {
        const Meters& n = ref.blocks[static_cast<std::size_t>(b)];
        m.removedMin = std::min(m.removedMin, n.removedMin);
        m.removedMax = std::max(m.removedMax, n.removedMax);
        m.outputMin = std::min(m.outputMin, n.outputMin);
        m.outputMax = std::max(m.outputMax, n.outputMax);
    }
    m.histogram = ref.blocks[static_cast<std::size_t>(to - 1)].histogram;
    return m;
}

void expectMeters(const Meters& got, const Meters& want, const std::string& where) {
    EXPECT_EQ(got.removedMin, want.removedMin) << where;
    EXPECT_EQ(got.removedMax, want.removedMax) << where;
    EXPECT_EQ(got.outputMin, want.outputMin) << where;
    EXPECT_EQ(got.outputMax, want.outputMax) << where;
    EXPECT_EQ(got.histogram, want.histogram) << where;
}

struct AlgoRun {
    Channels output;
    std::vector<Meters> published;
    std::vector<Meters> expected;
};

void feed(WKSorvaneAlgo& algo, Channels& in, Channels& out, std::uint32_t seed,
          const std::function<void(int)>& afterCall) {
    int done = 0;
    for (int n : randomSplit(static_cast<int>(in[0].size()), kHostBlock, seed)) {
        auto pi = pointersAt(in, done);
        auto po = pointersAt(out, done);
        static_cast<CAlgoBasis&>(algo).process(pi.data(), po.data(), n, false);
        done += n;
        afterCall(done);
    }
}

// Feeds x in random host calls (empty ones included) and publishes after a call whenever
// `publishAfter` says so, recording what the reference expects at each publication.
template <typename Publish>
AlgoRun run(WKSorvaneAlgo& algo, Store& store, const Channels& x, const Reference& ref,
            std::uint32_t seed, Publish publishAfter) {
    AlgoRun r;
    r.output = zeros(static_cast<int>(x.size()), static_cast<int>(x[0].size()));
    Channels in = x;
    Meters previous = ref.initial;
    int publishedBlocks = 0;
    int call = 0;
    feed(algo, in, r.output, seed, [&](int done) {
        if (!publishAfter(call++, done))
            return;
        algo.publishMeters(&store);
        const int blocks = done / kAlgoBlockSize;
        previous = held(ref, publishedBlocks, blocks, previous);
        publishedBlocks = blocks;
        r.published.push_back(store.read());
        r.expected.push_back(previous);
    });
    return r;
}

// The same on a new object configured with s.
template <typename Publish>
AlgoRun run(const Channels& x, const Settings& s, const Reference& ref, std::uint32_t seed,
            Publish publishAfter) {
    const int channels = static_cast<int>(x.size());
    WKSorvaneAlgo algo(channels, kRate, channels, kHostBlock);
    apply(algo, s);
    algo.setSensitivity(s.sensitivity);
    Store store;
    return run(algo, store, x, ref, seed, publishAfter);
}

} // namespace

// A threshold at which the remover finds nothing in the musical signal.
const Settings kNothingFound{0.0f, 0.5f, false};

TEST(WKSorvaneAlgo, CleanInputComesOutUnchanged2178SamplesLaterWithNothingRemoved) {
    for (int channels : {1, 2, 6}) {
        SCOPED_TRACE(testing::Message() << channels << " channels");
        const Channels x = musicalSignal(channels, 14 * kAlgoBlockSize + 333);
        const Reference ref = reference(x, kNothingFound);
        ASSERT_EQ(ref.output, delayed(x, kPluginLatency))
            << "fixture: the remover must find nothing";
        std::mt19937 rng(static_cast<std::uint32_t>(channels));
        const AlgoRun r = run(x, kNothingFound, ref, 17u + static_cast<std::uint32_t>(channels),
                              [&](int, int) { return rng() % 3 == 0; });
        WKSorvaneAlgo algo(channels, kRate, 0, kHostBlock);
        EXPECT_EQ(algo.getLatency(), kPluginLatency);
        ASSERT_EQ(r.output, delayed(x, kPluginLatency)) << "bit for bit, whatever the host calls";
        ASSERT_FALSE(r.published.empty());
        for (std::size_t p = 0; p < r.published.size(); ++p) {
            EXPECT_EQ(r.published[p].removedMin, 0.0f) << "publication " << p;
            EXPECT_EQ(r.published[p].removedMax, 0.0f) << "publication " << p;
            expectMeters(r.published[p], r.expected[p], "publication " + std::to_string(p));
        }
    }
}

// With clicks: output, removed signal, meters and histogram all match the click remover run on
// its own, exactly, under random host calls and random publication points.
TEST(WKSorvaneAlgo, MatchesTheClickRemoverRunOnItsOwn) {
    const Settings configs[] = {
        {0.35f, 0.5f, false},
        {0.35f, 0.5f, true},
        {0.6f, 0.9f, false},
    };
    const Channels x = clickySignal(2, 24 * kAlgoBlockSize + 100, 5);
    for (const Settings& s : configs) {
        SCOPED_TRACE(testing::Message() << "threshold " << s.threshold << " sensitivity "
                                        << s.sensitivity << " listen " << s.listen);
        const Reference ref = reference(x, s);
        std::mt19937 rng(99);
        const AlgoRun r = run(x, s, ref, 3, [&](int, int) { return rng() % 4 == 0; });
        ASSERT_EQ(r.output, ref.output);
        bool removedSomething = false;
        for (std::size_t p = 0; p < r.published.size(); ++p) {
            expectMeters(r.published[p], r.expected[p], "publication " + std::to_string(p));
            removedSomething = removedSomething || r.published[p].removedMax != 0.0f;
            if (s.listen) {
                // In listen mode the output is the removed signal itself, shown doubled.
                EXPECT_EQ(r.published[p].removedMin, 2.0f * r.published[p].outputMin);
                EXPECT_EQ(r.published[p].removedMax, 2.0f * r.published[p].outputMax);
            }
        }
        EXPECT_TRUE(removedSomething) << "the signal must give the remover something to do";
    }
}

// Publication points chosen so that a hold that is extended differs from one that is replaced.
TEST(WKSorvaneAlgo, MeterHoldIsReplacedAfterAPublicationAndExtendedOtherwise) {
    const Channels x = clickySignal(2, 12 * kAlgoBlockSize, 8);
    const Reference ref = reference(x, Settings{});
    // Publish before any block, after a call that completes no block, after blocks 0..6 together,
    // and after block 7 alone.
    const int points[] = {300, 900, 7 * kAlgoBlockSize + 10, 8 * kAlgoBlockSize + 10};
    std::size_t next = 0;
    const AlgoRun r = run(x, Settings{}, ref, 11, [&](int, int done) {
        if (next < std::size(points) && done >= points[next]) {
            while (next < std::size(points) && done >= points[next])
                ++next;
            return true;
        }
        return false;
    });
    for (std::size_t p = 0; p < r.published.size(); ++p)
        expectMeters(r.published[p], r.expected[p], "publication " + std::to_string(p));

    // The fixture must tell the two apart: blocks 0..6 held together differ from block 6 alone,
    // and block 7 alone differs from blocks 0..7.
    ASSERT_NE(held(ref, 0, 7, Meters{}).outputMin, held(ref, 6, 7, Meters{}).outputMin);
    const Meters alone = held(ref, 7, 8, Meters{});
    ASSERT_NE(alone.outputMax, held(ref, 0, 8, Meters{}).outputMax);
    EXPECT_EQ(r.published.back().outputMax, alone.outputMax);
}

// Nothing from before a switch reaches the output or the meters afterwards: what follows matches a
// remover switched the same way, with a dry copy that starts from silence at the switch.
TEST(WKSorvaneAlgo, ResumeAndSuspendClearTheEngineCollectorDryDelayAndHold) {
    const int channels = 2;
    const Settings s{};
    const Channels before = clickySignal(channels, 5 * kAlgoBlockSize + 123, 21);
    const Channels after = clickySignal(channels, 8 * kAlgoBlockSize, 22);
    for (bool viaSuspend : {false, true}) {
        SCOPED_TRACE(viaSuspend ? "suspend, then resume" : "resume");
        WKSorvaneAlgo algo(channels, kRate, channels, kHostBlock);
        apply(algo, s);
        algo.setSensitivity(s.sensitivity);
        Store store;
        Channels in = before;
        Channels sink = zeros(channels, static_cast<int>(before[0].size()));
        feed(algo, in, sink, 4, [](int) {});
        if (viaSuspend)
            algo.suspend();
        algo.resume();
        algo.publishMeters(&store);
        const Meters switched = store.read();
        EXPECT_EQ(switched.outputMin, 0.0f) << "the hold restarts at the switch";
        EXPECT_EQ(switched.outputMax, 0.0f);
        EXPECT_EQ(switched.removedMin, 0.0f);
        EXPECT_EQ(switched.removedMax, 0.0f);

        // The collect part drops the unfinished block; the remover saw only whole ones.
        Sorvane engine(channels, static_cast<float>(kRate));
        configure(engine, s);
        Channels primed = before;
        Channels scratch = zeros(channels, kAlgoBlockSize);
        for (int b = 0; (b + 1) * kAlgoBlockSize <= static_cast<int>(before[0].size()); ++b) {
            auto pi = pointersAt(primed, b * kAlgoBlockSize);
            auto po = pointersAt(scratch, 0);
            engine.process(pi.data(), po.data(), kAlgoBlockSize);
        }
        if (viaSuspend)
            engine.clear();
        engine.reset();
        const Reference ref = reference(after, s, engine);

        const AlgoRun r = run(algo, store, after, ref, 6, [](int, int) { return true; });
        EXPECT_EQ(r.output, ref.output);
        for (std::size_t p = 0; p < r.published.size(); ++p)
            expectMeters(r.published[p], r.expected[p], "publication " + std::to_string(p));
    }
}

TEST(WKSorvaneAlgo, RefusesFewerThanOneChannelAndUnequalCounts) {
    EXPECT_THROW(WKSorvaneAlgo(0, kRate, 0, 512), std::invalid_argument);
    EXPECT_THROW(WKSorvaneAlgo(-3, kRate, -3, 512), std::invalid_argument);
    EXPECT_THROW(WKSorvaneAlgo(2, kRate, 3, 512), std::invalid_argument);
    EXPECT_THROW(WKSorvaneAlgo(2, kRate, 2, 0), std::invalid_argument);
    WKSorvaneAlgo one(1, kRate, 0, 1);
    EXPECT_EQ(one.getNumOutputs(), 1);
}

TEST(WKSorvaneAlgo, SensitivityMapping) {
    EXPECT_EQ(mapSensitivity(0.0f), 1.0f);
    EXPECT_EQ(mapSensitivity(1.0f), 0.1f);
    EXPECT_NEAR(mapSensitivity(0.5f), 0.55f, 1e-7f);
}

TEST(BlockOperations, MinMaxOverChannels) {
    struct Case {
        std::vector<std::vector<float>> x;
        int n;
        float min;
        float max;
    };
    const Case cases[] = {
        {{{0.5f}}, 1, 0.5f, 0.5f},           {{{3, 1, 2}}, 3, 1, 3}, // a falling first pair
        {{{1, 2, 3}, {-4, 0, 9}}, 3, -4, 9},                         // later channels extend
        {{{-1, -2}, {5, 6}}, 2, -2, 6}, // a channel wholly above channel 0
        {{{-1, -2, 100}}, 2, -2, -1},   // only n samples count
    };
    for (const Case& c : cases) {
        Channels x = c.x;
        auto p = pointersAt(x, 0);
        float lo = 77, hi = 77;
        minMaxBlock(static_cast<int>(x.size()), p.data(), c.n, &lo, &hi);
        EXPECT_EQ(lo, c.min);
        EXPECT_EQ(hi, c.max);
        float only = 77;
        minMaxBlock(static_cast<int>(x.size()), p.data(), c.n, nullptr, &only);
        EXPECT_EQ(only, c.max);
        minMaxBlock(0, p.data(), c.n, &only, &only);
        minMaxBlock(static_cast<int>(x.size()), p.data(), 0, &only, &only);
        EXPECT_EQ(only, c.max) << "nothing is written without a channel or a sample";
    }
}

TEST(BlockOperations, ScaleAndSubtractInPlace) {
    Channels a{{1, 2, 3}, {4, 5, 6}};
    Channels b{{10, 20, 30}, {40, 50, 60}};
    auto pa = pointersAt(a, 0), pb = pointersAt(b, 0);
    subtractBlock(2, pa.data(), pb.data(), 2);
    EXPECT_EQ(b, (Channels{{9, 18, 30}, {36, 45, 60}}));
    scaleBlock(2, 2.0f, pb.data(), pb.data(), 3);
    EXPECT_EQ(b, (Channels{{18, 36, 60}, {72, 90, 120}}));
    scaleBlock(1, -1.0f, pb.data(), pa.data(), 3);
    EXPECT_EQ(a, (Channels{{-18, -36, -60}, {4, 5, 6}}));
}
