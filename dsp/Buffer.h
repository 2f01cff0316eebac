#pragma once
// Multichannel sample storage. Buffers are sized by their owner before audio runs and never
// resized while it does.
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>

namespace standardLib {

class IBuffer {
public:
    virtual ~IBuffer() = default;
    // *out = sample pointer of channel index (true), or null (false) when there is no such channel.
    virtual bool getChannel(int index, void** out) = 0;
    virtual bool getNumChannels(int* out) = 0;
};

// Allocates a zeroed rows x cols matrix as a row table over one contiguous block; *out is null when
// the sizes are negative or memory runs out. Release it with free2D.
void allocate2D(float*** out, int rows, int cols);
void free2D(float** table);

// A plain array that counts as one channel; block processors use CBuffer<float*> as scratch for
// per-channel views of a block.
template <typename T>
class CBuffer : public IBuffer {
public:
    explicit CBuffer(int n) : m_nSize(0) { resize(n); }

    void resize(int n) {
        m_pData.reset();
        m_nSize = 0;
        if (n < 0)
            throw std::bad_alloc();
        m_pData = std::make_unique<T[]>(static_cast<std::size_t>(n));
        m_nSize = n;
        fill(T{});
    }
    void fill(T value) {
        for (int i = 0; i < m_nSize; ++i)
            m_pData[i] = value;
    }
    T& operator[](int i) { return m_pData[i]; }
    T* data() { return m_pData.get(); }
    int size() const { return m_nSize; }

    bool getChannel(int index, void** out) override {
        *out = index == 0 ? static_cast<void*>(m_pData.get()) : nullptr;
        return index == 0;
    }
    bool getNumChannels(int* out) override {
        *out = 1;
        return true;
    }

private:
    std::unique_ptr<T[]> m_pData;
    int m_nSize;
};

// A zeroed channels-by-samples matrix. m_ppfData is the row table handed on as a sample block.
template <typename T>
class CBuffer2D : public IBuffer {
    static_assert(std::is_same_v<T, float>, "sample buffers hold 32-bit floats");

public:
    CBuffer2D() = default;
    CBuffer2D(int rows, int cols) { resize(rows, cols); }
    ~CBuffer2D() override { release(); }
    CBuffer2D(const CBuffer2D&) = delete;
    CBuffer2D& operator=(const CBuffer2D&) = delete;

    // Drops the old contents. On failure it throws std::bad_alloc and is left empty, never with a
    // row count over a missing table.
    void resize(int rows, int cols) {
        release();
        float** table = nullptr;
        allocate2D(&table, rows, cols);
        if (!table)
            throw std::bad_alloc();
        m_ppfData = table;
        m_nRows = rows;
        m_nCols = cols;
    }
    void fill(T value) {
        for (int r = 0; r < m_nRows; ++r)
            for (int i = 0; i < m_nCols; ++i)
                m_ppfData[r][i] = value;
    }
    T** data() const { return m_ppfData; }
    T* operator[](int row) const { return m_ppfData[row]; }
    int rows() const { return m_nRows; }
    int cols() const { return m_nCols; }

    bool getChannel(int index, void** out) override {
        const bool ok = index >= 0 && index < m_nRows;
        *out = ok ? static_cast<void*>(m_ppfData[index]) : nullptr;
        return ok;
    }
    bool getNumChannels(int* out) override {
        *out = m_nRows;
        return true;
    }

private:
    void release() {
        free2D(m_ppfData);
        m_ppfData = nullptr;
        m_nRows = 0;
        m_nCols = 0;
    }

    T** m_ppfData = nullptr;
    int m_nRows = 0;
    int m_nCols = 0;
};

} // namespace standardLib
