/*
 * Checks the parameter store on its own, without a plugin or a host. Entries are set up from
 * records, then values go in as plain or normalised numbers and data as bytes; a write to a
 * notifying entry raises its changed flag, and the take calls read and lower it again. The markers
 * for publishing, editor refresh and recall are covered last. Each test builds its own stores, so
 * no state passes from one to the next. Entries are defined before they are written, because a
 * plain definition replaces the value and the data block.
 */
#include "plugin/product/WKSorvaneOpcodes.h"
#include "uidesc/RecordText.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// Fields that are not set here keep the defaults of ParameterRecord. Size 4 makes a float entry,
// and a larger one such as 64 a data entry with its own block.
ParameterRecord record(int index, float min, float max, float step, int size = 4) {
    ParameterRecord r;
    r.m_nIndex = index;
    r.min = min;
    r.max = max;
    r.step = step;
    r.size = size;
    return r;
}

// The product's store with a 64-byte histogram entry, as the stored description defines it.
struct DefinedStore : WKSorvaneOpcodes {
    DefinedStore() {
        defineParameter(record(kClickHistogram, 0.0f, 1.0f, 0.0f, kClickHistogramBytes));
    }
};

} // namespace

// The flags start raised while the count starts at 0, so on a fresh store isChanged and
// getChangedCount cannot stand in for each other.
TEST(OpcodesBasis, FreshStoreAnswersZeroWithEveryFlagRaisedAndNoCount) {
    WKSorvaneOpcodes store;
    for (int i = 0; i < kNumControls; ++i) {
        EXPECT_EQ(store.getValue(i), 0.0f);
        EXPECT_EQ(store.getNormalized(i), 0.0f);
        EXPECT_TRUE(store.isChanged(i));
        EXPECT_FALSE(store.isDataParameter(i));
    }
    EXPECT_EQ(store.getChangedCount(), 0);
    EXPECT_TRUE(store.canPublish());
    EXPECT_FALSE(store.hasPublication());
    EXPECT_FALSE(store.isRecallBusy());
}

// Quantisation: whole steps from min, rounded half up, no clamping. Expected values are the
// nearest 32-bit floats of the decimal results, compared exactly.
TEST(OpcodesBasis, DenormaliseTable) {
    struct Case {
        const char* what;
        ParameterRecord def;
        float normalized;
        float plain;
    };
    const ParameterRecord builtIn; // an undefined entry: 100 steps of 0.1
    const Case cases[] = {
        {"10 steps, below half a step", record(0, 0, 1, 0.1f), 0.04f, 0.0f},
        {"10 steps, half a step rounds up", record(0, 0, 1, 0.1f), 0.05f, 0.1f},
        {"10 steps", record(0, 0, 1, 0.1f), 0.26f, 0.3f},
        {"10 steps, near the top", record(0, 0, 1, 0.1f), 0.95f, 1.0f},
        {"10 steps, not clamped", record(0, 0, 1, 0.1f), 1.2f, 1.2f},
        {"10 steps, not clamped below", record(0, 0, 1, 0.1f), -0.5f, -0.5f},
        {"range not a whole number of steps: max not reached", record(0, 0, 1, 0.3f), 1.0f,
         3.0f * 0.3f},
        {"offset range", record(0, -12, 12, 0.5f), 0.5f, 0.0f},
        {"step 0 is continuous", record(0, 2, 6, 0.0f), 0.25f, 3.0f},
        {"negative step is continuous", record(0, 2, 6, -1.0f), 0.1f, 2.4f},
        {"built-in record, 100 steps", builtIn, 1.0f, 10.0f},
        {"built-in record, 100 steps", builtIn, 0.5f, 5.0f},
    };
    for (const Case& c : cases) {
        WKSorvaneOpcodes store;
        // The built-in record does not carry index 0, so its cases define nothing and test entry 0
        // as a fresh store has it.
        if (c.def.m_nIndex == 0)
            store.defineParameter(c.def);
        // With 10 steps, 0.26 is 2.6 steps, rounds to 3 and gives 0.3; 0.05 is half a step and
        // gives 0.1. From -12 to 12 in steps of 0.5 there are 48 steps, so 0.5 is 24 steps and
        // gives 0. A step of 0.3 fits 3.33 times, which rounds to 3 and gives 0.9.
        EXPECT_EQ(store.denormalize(0, c.normalized), c.plain) << c.what << ", x " << c.normalized;
    }
    WKSorvaneOpcodes store;
    EXPECT_EQ(store.getSteps(0), 100.0f);
    // On an undefined entry the two conversions are not inverse: normalised 1 gives the plain 10,
    // and the plain 10 gives normalised 10.
    EXPECT_EQ(store.normalize(0, 10.0f), 10.0f) << "undefined entry: the plain 10 normalises to 10";
    store.defineParameter(record(0, 0, 1, 0.1f));
    EXPECT_EQ(store.getSteps(0), 10.0f);
    store.defineParameter(record(0, 2, 6, 0.0f));
    EXPECT_EQ(store.getSteps(0), 0.0f);
}

// Invariant: every step value survives normalising and denormalising unchanged.
TEST(OpcodesBasis, StepValuesRoundTrip) {
    WKSorvaneOpcodes store;
    store.defineParameter(record(1, -12.0f, 12.0f, 0.5f));
    // 48 steps of 0.5 cover -12 to 12. Each of these values is exact in binary, so the comparison
    // needs no tolerance.
    for (int k = 0; k <= 48; ++k) {
        const float plain = -12.0f + static_cast<float>(k) * 0.5f;
        store.setNormalized(1, store.normalize(1, plain));
        EXPECT_EQ(store.getValue(1), plain) << "step " << k;
    }
}

TEST(OpcodesBasis, DegenerateDefinitionsStayFinite) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const ParameterRecord defs[] = {
        record(0, 0, 1, 0.1f),   // stepped
        record(0, 0, 1, 0.0f),   // continuous
        record(0, 0, 1, 1e-30f), // a huge step count
        record(0, 0, 1, 1e-45f), // a step count beyond float range
        record(0, 3, 3, 0.1f),   // equal limits
        record(0, -1e38f, 1e38f, 0.0f),
    };
    for (const ParameterRecord& def : defs) {
        WKSorvaneOpcodes store;
        store.defineParameter(def);
        // Each input is crossed with each definition. The range of 2e38 in the last one still fits
        // a float, but 2e38 times 1e30 does not, so denormalize cannot hand on the plain product.
        for (float x : {nan, inf, -inf, 1e30f, -1e30f, 3e38f, 0.0f, 0.5f, 1.0f})
            EXPECT_TRUE(std::isfinite(store.denormalize(0, x)))
                << "min " << def.min << " max " << def.max << " step " << def.step << " x " << x;
        EXPECT_TRUE(std::isfinite(store.normalize(0, def.max)));
        EXPECT_TRUE(std::isfinite(store.getNormalizedDefault(0)));
    }
    WKSorvaneOpcodes store;
    store.defineParameter(record(0, 3, 3, 0.1f));
    EXPECT_EQ(store.getRecord(0).m_fInvRange, 0.0f)
        << "equal limits: inverse range 0, not infinity";
    EXPECT_EQ(store.normalize(0, 7.0f), 0.0f);
    EXPECT_EQ(store.denormalize(0, 0.7f), 3.0f);
    EXPECT_EQ(store.denormalize(0, nan), 3.0f) << "a NaN lands on min";
}

TEST(OpcodesBasis, ChangeFlagsAndCount) {
    WKSorvaneOpcodes store;
    store.markAllChanged();
    EXPECT_EQ(store.getChangedCount(), 8);
    for (int i = 0; i < kNumControls; ++i)
        EXPECT_TRUE(store.isChanged(i));
    store.getValueAndClear(kSensitivity);
    EXPECT_EQ(store.getChangedCount(), 7);
    EXPECT_FALSE(store.isChanged(kSensitivity));
    store.getValueAndClear(kSensitivity);
    EXPECT_EQ(store.getChangedCount(), 7) << "a second take of the same entry counts nothing";

    store.setValue(kSensitivity, 0.5f);
    store.setValue(kSensitivity, 0.6f);
    EXPECT_EQ(store.getChangedCount(), 8) << "one count per raised flag, not per write";
    EXPECT_EQ(store.getNormalizedAndClear(kSensitivity), 0.6f);

    // The fresh store's flags are raised while the count is 0: clearing must not go below 0.
    WKSorvaneOpcodes fresh;
    fresh.clearChanged(kThreshold);
    EXPECT_FALSE(fresh.isChanged(kThreshold));
    EXPECT_EQ(fresh.getChangedCount(), 0);

    // A definition counts a notifying entry and keeps the flag that its record brings.
    ParameterRecord quiet = record(kListen, 0, 1, 1.0f);
    quiet.m_nNotify = 0;
    quiet.m_nChanged = 0;
    fresh.defineParameter(quiet);
    fresh.defineParameter(record(kThreshold, 0, 1, 0.0f));
    // Only kThreshold counts, because the record for kListen has m_nNotify 0.
    EXPECT_EQ(fresh.getChangedCount(), 1);
    EXPECT_FALSE(fresh.isChanged(kListen));
    fresh.setValue(kListen, 1.0f);
    EXPECT_FALSE(fresh.isChanged(kListen)) << "a silent entry raises no flag";
    EXPECT_EQ(fresh.getValue(kListen), 1.0f);
    fresh.markAllChanged();
    EXPECT_FALSE(fresh.isChanged(kListen));
    EXPECT_EQ(fresh.getChangedCount(), 7);
}

namespace {

// Lets a host write land inside a take, right after the value has been read.
class InterleavedWrite : public WKSorvaneOpcodes {
public:
    // Negative means that no write is waiting, so only values from 0 up can be sent.
    float pending = -1.0f;
    // The value is read first, so the take returns the old one. Resetting pending makes the write
    // happen once, and later reads go straight through.
    float getValue(int index) const override {
        const float v = WKSorvaneOpcodes::getValue(index);
        if (pending >= 0.0f) {
            m_host->setValue(index, pending);
            m_host->pending = -1.0f;
        }
        return v;
    }

private:
    // getValue is const, so the write goes through this non-const pointer to the same object.
    InterleavedWrite* m_host = this;
};

} // namespace

TEST(OpcodesBasis, ChangeArrivingDuringATakeIsNotLost) {
    InterleavedWrite store;
    store.defineParameter(record(kThreshold, 0, 1, 0.0f));
    store.setValue(kThreshold, 0.25f);
    store.pending = 0.75f;
    // The take must lower the flag before it reads the value. The order is then lower, read 0.25,
    // write 0.75, raise, and the next take finds 0.75. Lowering the flag after the read would wipe
    // out the mark of the new value, and 0.75 would be missed.
    EXPECT_EQ(store.getValueAndClear(kThreshold), 0.25f);
    ASSERT_TRUE(store.isChanged(kThreshold)) << "the later write must stay flagged";
    EXPECT_EQ(store.getValueAndClear(kThreshold), 0.75f);
    EXPECT_FALSE(store.isChanged(kThreshold));
}

TEST(OpcodesBasis, OutOfRangeIndicesReadZeroAndAreIgnored) {
    DefinedStore store;
    // With all flags raised before the snapshot, a stray clear would show as well as a stray
    // write.
    store.markAllChanged();
    std::vector<ParameterRecord> before;
    for (int i = 0; i < kNumControls; ++i)
        before.push_back(store.getRecord(i));
    const int countBefore = store.getChangedCount();

    for (int bad : {-1, kNumControls, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(bad);
        std::array<float, 4> buffer{9, 9, 9, 9};
        EXPECT_EQ(store.getValue(bad), 0.0f);
        EXPECT_EQ(store.getValueAndClear(bad), 0.0f);
        EXPECT_EQ(store.getNormalized(bad), 0.0f);
        EXPECT_EQ(store.getNormalizedAndClear(bad), 0.0f);
        EXPECT_EQ(store.normalize(bad, 5.0f), 0.0f);
        EXPECT_EQ(store.denormalize(bad, 0.5f), 0.0f);
        EXPECT_EQ(store.getNormalizedDefault(bad), 0.0f);
        EXPECT_EQ(store.getSteps(bad), 0.0f);
        EXPECT_EQ(store.getDataSize(bad), 0);
        EXPECT_FALSE(store.isChanged(bad));
        EXPECT_FALSE(store.isDataParameter(bad));
        // These three answer -1 for a missing entry, unlike the values and sizes above, which read
        // 0.
        EXPECT_EQ(store.getStyle(bad), -1);
        EXPECT_EQ(store.getNumTracks(bad), -1);
        EXPECT_EQ(store.getControlIndex(bad), -1);
        EXPECT_EQ(store.getData(bad, buffer.data(), 0, 0, sizeof buffer), 0);
        EXPECT_EQ(store.getDataAndClear(bad, buffer.data(), 0, 0, sizeof buffer), 0);
        EXPECT_EQ(buffer, (std::array<float, 4>{9, 9, 9, 9}));

        store.setValue(bad, 3.0f);
        store.setNormalized(bad, 0.3f);
        EXPECT_EQ(store.setData(bad, buffer.data(), 0, 0, sizeof buffer), 0);
        store.markChanged(bad);
        store.clearChanged(bad);
        store.setControlIndex(bad, 4);
        ParameterRecord def = record(bad, 5, 9, 1);
        store.defineParameter(def);
        store.loadDefinitions(&def, 1, false);
        store.addParameter(bad, 1, 0, 2, 1, "", "x", "", 0, 1, 4);
    }
    EXPECT_EQ(store.getChangedCount(), countBefore);
    for (int i = 0; i < kNumControls; ++i) {
        const ParameterRecord after = store.getRecord(i);
        EXPECT_EQ(std::memcmp(&after, &before[static_cast<std::size_t>(i)], sizeof after), 0)
            << "entry " << i;
    }
}

// Copies are bounded by the entry's block and by the caller's buffer, whatever size is asked.
TEST(OpcodesBasis, DataCopiesStayInsideTheBlockAndTheCallersBuffer) {
    struct Case {
        int size;
        int offset;
        std::size_t capacity;
        int copied;
    };
    // Size 0 asks for all that is left after the offset. The result is the smallest of the
    // request, the rest of the block and the capacity: size 64 at offset 32 gives 32, size 0 with
    // capacity 16 gives 16. A negative size or offset, an offset of 64 or more and a capacity of 0
    // copy nothing.
    const Case cases[] = {
        {0, 0, 64, 64},   {0, 0, 1000, 64},  {0, 0, 16, 16}, {16, 8, 64, 16},
        {64, 32, 64, 32}, {100, 0, 200, 64}, {0, 63, 64, 1}, {0, 64, 64, 0},
        {0, 70, 64, 0},   {-1, 0, 64, 0},    {8, -4, 64, 0}, {8, 0, 0, 0},
    };
    // Extra bytes behind the stated capacity, so that a copy running too far lands in the test's
    // own memory, where the 0xEE check finds a write.
    constexpr std::size_t kGuard = 32;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "size " << c.size << " offset " << c.offset << " capacity " << c.capacity);
        DefinedStore store;
        // Lowered first, so that a raised flag afterwards can only come from setData, which must
        // not raise it when nothing was copied.
        store.clearChanged(kClickHistogram);
        std::vector<unsigned char> source(c.capacity + kGuard);
        for (std::size_t i = 0; i < source.size(); ++i)
            source[i] = static_cast<unsigned char>(i + 1);
        EXPECT_EQ(store.setData(kClickHistogram, source.data(), c.size, c.offset, c.capacity),
                  c.copied);
        EXPECT_EQ(store.isChanged(kClickHistogram), c.copied > 0);

        std::array<unsigned char, 64> block{};
        ASSERT_EQ(store.getData(kClickHistogram, block.data(), 0, 0, block.size()), 64);
        for (int i = 0; i < 64; ++i) {
            // The offset applies to the block alone; the caller's bytes are taken from the start,
            // so with offset 8 source byte 0 lands in block byte 8.
            const bool written = c.copied > 0 && i >= c.offset && i < c.offset + c.copied;
            EXPECT_EQ(block[static_cast<std::size_t>(i)],
                      written ? source[static_cast<std::size_t>(i - c.offset)] : 0)
                << "block byte " << i;
        }

        std::vector<unsigned char> out(c.capacity + kGuard, 0xEE);
        EXPECT_EQ(store.getData(kClickHistogram, out.data(), c.size, c.offset, c.capacity),
                  c.copied);
        for (std::size_t i = static_cast<std::size_t>(std::max(c.copied, 0)); i < out.size(); ++i)
            ASSERT_EQ(out[i], 0xEE) << "caller byte " << i << " written";
    }
}

// A description may give the histogram another size; a 16-float buffer is never overrun.
TEST(OpcodesBasis, HistogramOfAnotherSizeKeepsToSixteenFloats) {
    for (int entrySize : {32, 64, 128, 4096}) {
        SCOPED_TRACE(entrySize);
        WKSorvaneOpcodes store;
        store.defineParameter(record(kClickHistogram, 0, 1, 0, entrySize));
        std::array<float, kClickHistogramBins> bins;
        bins.fill(1.5f);
        // An entry of 32 bytes limits the copy to 8 floats; from 64 bytes on, the caller's 16
        // floats are the limit.
        const int expected = std::min(entrySize, kClickHistogramBytes);
        EXPECT_EQ(store.setData(kClickHistogram, bins.data(), 0, 0, sizeof bins), expected);
        std::array<float, kClickHistogramBins + 4> out;
        out.fill(-7.0f);
        EXPECT_EQ(store.getDataAndClear(kClickHistogram, out.data(), 0, 0, kClickHistogramBytes),
                  expected);
        for (int i = 0; i < kClickHistogramBins + 4; ++i)
            EXPECT_EQ(out[static_cast<std::size_t>(i)], i * 4 < expected ? 1.5f : -7.0f)
                << "float " << i;
        EXPECT_FALSE(store.isChanged(kClickHistogram));
    }
}

TEST(OpcodesBasis, EntriesWithoutBlockAreLeftAlone) {
    WKSorvaneOpcodes store;
    store.defineParameter(record(kClickHistogram, 0, 1, 0, 2)); // data entry without a block
    store.markAllChanged();
    store.clearChanged(kClickHistogram);
    store.clearChanged(kOutputMax);
    float v = 4.0f;
    for (int entry : {kClickHistogram, kOutputMax}) {
        EXPECT_EQ(store.setData(entry, &v, 0, 0, sizeof v), 0);
        EXPECT_FALSE(store.isChanged(entry)) << entry;
        EXPECT_EQ(store.getData(entry, &v, 0, 0, sizeof v), 0);
    }
    EXPECT_TRUE(store.isDataParameter(kClickHistogram));
    EXPECT_EQ(store.getDataSize(kClickHistogram), 2);
    store.defineParameter(record(kClickHistogram, 0, 1, 0, -8));
    EXPECT_EQ(store.getDataSize(kClickHistogram), 0) << "a negative size reads as 0";
}

TEST(OpcodesBasis, DefinitionTakesTheRecordAndRenewsTheBlock) {
    WKSorvaneOpcodes store;
    ParameterRecord def = record(kRemovedMin, -1, 1, 0, 64);
    // Filled to the last byte, so the text has no end of its own; the store keeps 63 characters
    // and ends it itself.
    std::memset(def.name, 'n', sizeof def.name); // no terminating NUL
    copyRecordText(def.friendlyName, std::string(70, 'f'));
    copyRecordText(def.label, "dB");
    def.m_fValue = 0.25f;
    def.m_fDefault = 0.5f;
    def.style = kStyleExternal;
    def.nTracks = 2;
    store.defineParameter(def);
    ParameterRecord got = store.getRecord(kRemovedMin);
    EXPECT_EQ(std::string(got.name), std::string(63, 'n'));
    EXPECT_EQ(std::string(got.friendlyName), std::string(63, 'f'));
    EXPECT_STREQ(got.label, "dB");
    EXPECT_EQ(store.getValue(kRemovedMin), 0.25f);
    // The default 0.5 in the range -1 to 1 lies at (0.5 + 1) / 2 = 0.75.
    EXPECT_EQ(store.getNormalizedDefault(kRemovedMin), 0.75f);
    EXPECT_EQ(store.getStyle(kRemovedMin), kStyleExternal);
    EXPECT_EQ(store.getNumTracks(kRemovedMin), 2);
    EXPECT_EQ(got.m_fInvRange, 0.5f);

    const unsigned char ones[64] = {1, 1, 1, 1};
    store.setData(kRemovedMin, ones, 0, 0, sizeof ones);
    store.defineParameter(def);
    unsigned char out[64];
    std::memset(out, 9, sizeof out);
    ASSERT_EQ(store.getData(kRemovedMin, out, 0, 0, sizeof out), 64);
    EXPECT_EQ(out[0], 0) << "a redefinition starts a new, zeroed block";
    store.defineParameter(record(kRemovedMin, 0, 1, 0.1f));
    EXPECT_EQ(store.getData(kRemovedMin, out, 0, 0, sizeof out), 0) << "float entry: no block";

    store.setControlIndex(kRemovedMin, 12);
    EXPECT_EQ(store.getRecord(kRemovedMin).m_nControl, 12);
    store.addParameter(kThreshold, 0.35f, 0, 1, 0, "%", "thr", "", kStyleAutomatable, 1, 4);
    EXPECT_STREQ(store.getRecord(kThreshold).friendlyName, "thr");
    EXPECT_EQ(store.getNormalizedDefault(kThreshold), 0.35f);
}

TEST(OpcodesBasis, LoadDefinitionsIsBoundedAndCanKeepValues) {
    std::vector<ParameterRecord> defs;
    for (int i = 0; i < kNumControls + 1; ++i) {
        // Nine records for eight entries: the last one has index 0 again and is named "entry 8",
        // so entry 0 would lose its name if the count were not cut to the table.
        defs.push_back(record(i % kNumControls, 0, 10, 0));
        copyRecordText(defs.back().name, "entry " + std::to_string(i));
    }
    defs.back().m_nIndex = 0; // past the table's count: must not be read
    defs[kClickHistogram].size = 64;
    WKSorvaneOpcodes store;
    store.loadDefinitions(defs.data(), static_cast<int>(defs.size()), false);
    EXPECT_STREQ(store.getRecord(0).name, "entry 0");
    EXPECT_STREQ(store.getRecord(7).name, "entry 7");

    store.setValue(kThreshold, 6.0f);
    const float bins[16] = {3.0f};
    store.setData(kClickHistogram, bins, 0, 0, sizeof bins);
    defs[kThreshold].m_fValue = 1.0f;
    defs[kClickHistogram].size = 128;
    // Keeping values, kThreshold stays at 6 although its record now says 1, and the histogram's
    // block grows from 64 to 128 bytes with the old contents in front. out[16] is byte 64, the
    // first new one, and must be 0.
    store.loadDefinitions(defs.data(), kNumControls, true);
    EXPECT_EQ(store.getValue(kThreshold), 6.0f);
    float out[32] = {};
    EXPECT_EQ(store.getData(kClickHistogram, out, 0, 0, sizeof out), 128);
    EXPECT_EQ(out[0], 3.0f);
    EXPECT_EQ(out[16], 0.0f);

    store.loadDefinitions(defs.data(), kNumControls, false);
    EXPECT_EQ(store.getValue(kThreshold), 1.0f);
}

// Publishing needs two things: no editor refresh running, and an idle pass finished since the last
// publication. A fresh store counts as having had one.
TEST(OpcodesBasis, HandOverMarkers) {
    WKSorvaneOpcodes store;
    store.raiseGuiBusy();
    EXPECT_FALSE(store.canPublish()) << "not while the editor refreshes";
    store.lowerGuiBusy();
    // Lowered once more than raised. If the count went to -1, the next raise would only reach 0
    // and the editor would not read as busy.
    store.lowerGuiBusy();
    EXPECT_FALSE(store.isGuiBusy());
    store.raiseGuiBusy();
    EXPECT_TRUE(store.isGuiBusy()) << "lowering stopped at 0";
    store.lowerGuiBusy();

    ASSERT_TRUE(store.canPublish());
    store.endPublication();
    EXPECT_FALSE(store.canPublish()) << "at most one publication per finished idle pass";
    EXPECT_TRUE(store.hasPublication());
    store.setGuiIdleDone();
    EXPECT_TRUE(store.canPublish());
    EXPECT_FALSE(store.hasPublication());

    // Recalls may nest: two raises need two lowerings before the store is free.
    store.raiseRecallBusy();
    store.raiseRecallBusy();
    store.lowerRecallBusy();
    EXPECT_TRUE(store.isRecallBusy());
    store.lowerRecallBusy();
    store.lowerRecallBusy();
    EXPECT_FALSE(store.isRecallBusy());
    store.raiseRecallBusy();
    EXPECT_TRUE(store.isRecallBusy());
}
