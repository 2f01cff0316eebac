#pragma once
// Base of an effect's algorithm object: the shell builds it for a channel count, sample rate and
// largest host block, feeds it host blocks on the audio thread and deletes it on the next rebuild.
// The base owns output buffers of one host block and copies them to the host's outputs.

class COpcodesBasis;

class CAlgoBasis {
public:
    // nOutputs 0 means as many outputs as inputs. Throws std::invalid_argument for fewer than
    // one channel or a block size below 1, std::bad_alloc when memory runs out.
    CAlgoBasis(int nInputs, int sampleRate, int nOutputs, int hostBlockSize);
    virtual ~CAlgoBasis();
    CAlgoBasis(const CAlgoBasis&) = delete;
    CAlgoBasis& operator=(const CAlgoBasis&) = delete;

    virtual void publishMeters(COpcodesBasis* /*store*/) {}
    virtual int getLatency() { return 0; }
    virtual int resume() { return 0; }
    virtual int suspend() { return 0; }
    virtual int setBypass(bool /*on*/) { return 0; }

    // One host block of n <= hostBlockSize samples. The results go to the first getNumOutputs()
    // host outputs (copied, or added when accumulating); when replacing, host outputs from there up
    // to nHostOutputs are zeroed so they never keep what the host left in them. Null outputs (and
    // a null `out`) are skipped, and a spare output that shares samples with one of the first
    // getNumOutputs() is left holding the processed audio.
    void process(float** in, float** out, int n, bool accumulate = false, int nHostOutputs = 0);

    int getNumInputs() const { return m_nInputs; }
    int getNumOutputs() const { return m_nOutputs; }
    int getSampleRate() const { return m_nSampleRate; }
    int getHostBlockSize() const { return m_nHostBlockSize; }

protected:
    // The derived class's processing of n samples from the host's input into `out`
    // (getNumOutputs() rows of at least n samples).
    virtual void processSamples(float** in, float** out, int n) = 0;

private:
    float** m_ppfOutput = nullptr;
    int m_nInputs;
    int m_nOutputs;
    int m_nSampleRate;
    int m_nHostBlockSize;
};
