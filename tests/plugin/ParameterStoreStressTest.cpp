// Three threads on one store, as in a host: parameter changes, an audio thread that takes the
// changes and publishes meters, and an editor that reads the publications. Run under
// ThreadSanitizer to check the protocol itself; the assertions check what it promises.
#include "plugin/product/WKSorvaneOpcodes.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>

namespace {

constexpr int kWrites = 100000;
constexpr int kMinPublications = 1000;
constexpr int kHostParameters[] = {kThreshold, kSensitivity, kListen};

ParameterRecord continuous(int index, float max, int size = 4) {
    ParameterRecord r;
    r.m_nIndex = index;
    r.max = max;
    r.step = 0.0f;
    r.size = size;
    return r;
}

} // namespace

TEST(ParameterStoreStress, ChangesArriveAndPublicationsStayWhole) {
    WKSorvaneOpcodes store;
    for (int e : kHostParameters)
        store.defineParameter(continuous(e, static_cast<float>(kWrites)));
    store.defineParameter(continuous(kClickHistogram, 1.0f, kClickHistogramBytes));
    store.markAllChanged();

    std::atomic<bool> hostDone{false};
    std::atomic<bool> audioDone{false};

    // Host: strictly increasing values, now and then inside a program recall.
    std::thread host([&] {
        for (int i = 1; i <= kWrites; ++i) {
            const bool recall = i % 97 == 0;
            if (recall)
                store.raiseRecallBusy();
            for (int e : kHostParameters)
                store.setValue(e, static_cast<float>(i));
            if (recall)
                store.lowerRecallBusy();
        }
        hostDone.store(true);
    });

    std::array<float, 3> taken{};
    bool takenInOrder = true;
    int published = 0;

    // Audio: the shell's hand-over of changes, then a publication when the editor allows one.
    std::thread audio([&] {
        for (;;) {
            const bool finishing = hostDone.load();
            if (!store.isRecallBusy() && store.getChangedCount() > 0)
                for (int k = 0; k < 3; ++k)
                    if (store.isChanged(kHostParameters[k])) {
                        const float v = store.getValueAndClear(kHostParameters[k]);
                        takenInOrder = takenInOrder && v >= taken[static_cast<std::size_t>(k)];
                        taken[static_cast<std::size_t>(k)] = v;
                    }
            if (store.canPublish()) {
                ++published;
                const float serial = static_cast<float>(published);
                std::array<float, kClickHistogramBins> bins;
                bins.fill(serial);
                store.setData(kClickHistogram, bins.data(), 0, 0, sizeof bins);
                for (int e : {kRemovedMin, kOutputMin, kRemovedMax, kOutputMax})
                    store.setValue(e, serial);
                store.endPublication();
            }
            // One full pass after the host stopped, so every last change has been seen.
            if (finishing && published >= kMinPublications)
                break;
            std::this_thread::yield();
        }
        audioDone.store(true);
    });

    int read = 0;
    float lastSerial = 0.0f;
    bool whole = true;
    bool fresh = true;

    // Editor: reads a publication only after it has been made, then finishes its pass.
    std::thread editor([&] {
        while (!audioDone.load()) {
            if (store.hasPublication()) {
                std::array<float, kClickHistogramBins> bins{};
                store.getDataAndClear(kClickHistogram, bins.data(), 0, 0, sizeof bins);
                const float serial = bins[0];
                for (float b : bins)
                    whole = whole && b == serial;
                for (int e : {kRemovedMin, kRemovedMax, kOutputMin, kOutputMax})
                    whole = whole && store.getValueAndClear(e) == serial;
                fresh = fresh && serial > lastSerial;
                lastSerial = serial;
                ++read;
            }
            store.raiseGuiBusy();
            store.lowerGuiBusy();
            store.setGuiIdleDone();
            std::this_thread::yield();
        }
    });

    host.join();
    audio.join();
    editor.join();

    EXPECT_TRUE(takenInOrder) << "a taken value went backwards";
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(taken[static_cast<std::size_t>(k)], static_cast<float>(kWrites))
            << "the last change of entry " << kHostParameters[k] << " was lost";
    EXPECT_TRUE(whole) << "the editor saw parts of two publications";
    EXPECT_TRUE(fresh) << "the editor read a publication twice";
    EXPECT_GT(read, 0);
}
