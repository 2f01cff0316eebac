#pragma once
// One contiguous block of channels x length values with a table of row pointers, the shape that
// the short-time transform and the per-channel loops take.
#include <algorithm>
#include <cstddef>
#include <vector>

template <typename T>
class ChannelRows {
public:
    ChannelRows(int channels, int length)
        : m_data(static_cast<std::size_t>(channels) * static_cast<std::size_t>(length)),
          m_rows(static_cast<std::size_t>(channels)) {
        for (int c = 0; c < channels; ++c)
            m_rows[static_cast<std::size_t>(c)] =
                m_data.data() + static_cast<std::size_t>(c) * static_cast<std::size_t>(length);
    }

    T** rows() { return m_rows.data(); }
    T* operator[](int c) { return m_rows[static_cast<std::size_t>(c)]; }
    const T* operator[](int c) const { return m_rows[static_cast<std::size_t>(c)]; }
    void zero() { std::fill(m_data.begin(), m_data.end(), T{}); }

private:
    std::vector<T> m_data;
    std::vector<T*> m_rows;
};
