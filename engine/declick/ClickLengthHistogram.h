#pragma once
// Decaying histogram of click lengths: a length L counts in bin (L >> 1) - 1, clamped.
#include <memory>

class ClickLengthHistogram {
public:
    // A bin that decays below this is set to 0.
    static constexpr float kNegligibleCount = 1e-20f;

    ClickLengthHistogram(int bins, float decay);
    ~ClickLengthHistogram();
    ClickLengthHistogram(const ClickLengthHistogram&) = delete;
    ClickLengthHistogram& operator=(const ClickLengthHistogram&) = delete;

    static int binOf(int length, int bins);

    // Counts each length, then decays every bin once (also for count 0).
    void add(const int* lengths, int count);
    void copyTo(float* out) const;
    void clear();

    int getBins() const { return m_nBins; }
    float getBin(int i) const { return m_pfBins[i]; }

private:
    int m_nBins;
    std::unique_ptr<float[]> m_pfBins;
    float m_fDecay;
};
