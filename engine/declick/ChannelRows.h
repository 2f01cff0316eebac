#pragma once
// One block of channels x length values with a table of row pointers, the shape that the
// short-time transform and the per-channel loops take. Every row starts on a cache line, so that
// the wide loads of the transforms do not straddle two.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

template <typename T>
class ChannelRows {
public:
    ChannelRows(int channels, int length)
        : m_data(static_cast<std::size_t>(channels) * strideOf(length) + kPerLine - 1),
          m_rows(static_cast<std::size_t>(channels)) {
        const auto address = reinterpret_cast<std::uintptr_t>(m_data.data());
        T* first = m_data.data() + (kLine - address % kLine) % kLine / sizeof(T);
        for (int c = 0; c < channels; ++c)
            m_rows[static_cast<std::size_t>(c)] =
                first + static_cast<std::size_t>(c) * strideOf(length);
    }

    T** rows() { return m_rows.data(); }
    T* operator[](int c) { return m_rows[static_cast<std::size_t>(c)]; }
    const T* operator[](int c) const { return m_rows[static_cast<std::size_t>(c)]; }
    void zero() { std::fill(m_data.begin(), m_data.end(), T{}); }

private:
    static constexpr std::size_t kLine = 64;
    static_assert(kLine % sizeof(T) == 0, "rows are padded to whole cache lines");
    static constexpr std::size_t kPerLine = kLine / sizeof(T);
    static std::size_t strideOf(int length) {
        return (static_cast<std::size_t>(length) + kPerLine - 1) / kPerLine * kPerLine;
    }

    std::vector<T> m_data;
    std::vector<T*> m_rows;
};

// acc[c] += f(rows[c][k]) for k = from..end-1 and every channel c < channels, each channel's terms
// added in order, so the sums are a plain loop's bit for bit. Four channels go side by side in
// locals: their chains of additions overlap instead of each waiting on the last.
template <typename Acc, typename Src, typename F>
void addInOrder(const Src* const* rows, int channels, int from, int end, Acc* acc, F f) {
    constexpr int kLanes = 4;
    for (int c0 = 0; c0 < channels; c0 += kLanes) {
        // Lanes past the last channel repeat it and are not stored.
        const Src* row[kLanes];
        Acc a[kLanes];
        for (int l = 0; l < kLanes; ++l) {
            const int c = std::min(c0 + l, channels - 1);
            row[l] = rows[c];
            a[l] = acc[c];
        }
        for (int k = from; k < end; ++k)
            for (int l = 0; l < kLanes; ++l)
                a[l] += f(row[l][k]);
        for (int l = 0; l < kLanes && c0 + l < channels; ++l)
            acc[c0 + l] = a[l];
    }
}
