#pragma once
// Block processors. A sample block is an array of per-channel pointers plus a sample count;
// in-place processing passes the same block as input and output. A frame is one sample of every
// channel stored one after the other.
#include "dsp/Buffer.h"

#include <algorithm>
#include <stdexcept>

namespace standardLib {

template <typename T>
class CProcessSamplesBasis {
public:
    CProcessSamplesBasis(int nInputs, int nOutputs, int blockSize)
        : m_nInputs(nInputs), m_nOutputs(nOutputs), m_nBlockSize(blockSize), m_inPointers(nInputs),
          m_outPointers(nOutputs) {}
    virtual ~CProcessSamplesBasis() = default;
    CProcessSamplesBasis(const CProcessSamplesBasis&) = delete;
    CProcessSamplesBasis& operator=(const CProcessSamplesBasis&) = delete;

    virtual void processFrame(T* in, T* out) {
        for (int c = 0; c < m_nInputs; ++c)
            m_inPointers[c] = in + c;
        for (int c = 0; c < m_nOutputs; ++c)
            m_outPointers[c] = out + c;
        process(m_inPointers.data(), m_outPointers.data(), 1);
    }
    virtual void processFrameInPlace(T* io) { processFrame(io, io); }
    virtual void processBlock(T** in, T** out) { process(in, out, m_nBlockSize); }
    virtual void processBlockInPlace(T** io) { process(io, io, m_nBlockSize); }
    virtual void process(T** /*in*/, T** /*out*/, int /*n*/) {}
    virtual void processInPlace(T** io, int n) { process(io, io, n); }
    virtual void processOffset(T** in, int inOffset, T** out, int outOffset, int n) {
        for (int c = 0; c < m_nInputs; ++c)
            m_inPointers[c] = in[c] + inOffset;
        for (int c = 0; c < m_nOutputs; ++c)
            m_outPointers[c] = out[c] + outOffset;
        process(m_inPointers.data(), m_outPointers.data(), n);
    }
    virtual int getLatency() { return 0; }
    virtual void reset() {}

    int getNumInputs() const { return m_nInputs; }
    int getNumOutputs() const { return m_nOutputs; }
    int getBlockSize() const { return m_nBlockSize; }

protected:
    int m_nInputs;
    int m_nOutputs;
    int m_nBlockSize;
    CBuffer<T*> m_inPointers;
    CBuffer<T*> m_outPointers;
};

// Re-blocking: collects input of any call length into blocks of m_nBlockSize, hands each full
// block to processCollectedBlock and returns that hook's output exactly one block later.
template <typename T>
class CCollectSamples : public CProcessSamplesBasis<T> {
    using Base = CProcessSamplesBasis<T>;

public:
    // Throws std::invalid_argument for a block size below 1: process would never complete a
    // block and so never return.
    CCollectSamples(int nInputs, int blockSize, int nOutputs)
        : Base(nInputs, nOutputs, checkedBlockSize(blockSize)), m_inBlock(nInputs, blockSize),
          m_outBlock(nOutputs, blockSize) {}

    // out may be null: the input is collected and processed, nothing is written.
    void process(T** in, T** out, int n) override {
        int pos = 0;
        while (n > 0) {
            const int span = std::min(n, this->m_nBlockSize - m_nFill);
            // The output of a span is copied after its input is taken and before the block is
            // processed, so in-place calls read the previous block's result.
            for (int c = 0; c < this->m_nInputs; ++c)
                std::copy_n(in[c] + pos, span, m_inBlock[c] + m_nFill);
            if (out)
                for (int c = 0; c < this->m_nOutputs; ++c)
                    std::copy_n(m_outBlock[c] + m_nFill, span, out[c] + pos);
            m_nFill += span;
            pos += span;
            n -= span;
            if (m_nFill == this->m_nBlockSize) {
                processCollected();
                m_nFill = 0;
            }
        }
    }
    int getLatency() override { return this->m_nBlockSize; }
    void reset() override {
        m_nFill = 0;
        m_inBlock.fill(T{});
        m_outBlock.fill(T{});
    }

    // Receives the collected block and must write the whole output block.
    virtual void processCollectedBlock(T** /*in*/, T** /*out*/) {}
    virtual void processCollected() { processCollectedBlock(m_inBlock.data(), m_outBlock.data()); }

protected:
    int m_nFill = 0;
    CBuffer2D<T> m_inBlock;
    CBuffer2D<T> m_outBlock;

private:
    static int checkedBlockSize(int blockSize) {
        if (blockSize < 1)
            throw std::invalid_argument("CCollectSamples: the block size must be at least 1");
        return blockSize;
    }
};

} // namespace standardLib
