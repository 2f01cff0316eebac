#pragma once
// The engine as the algorithm object sees it: one click remover, the parameters mapped to its
// units, and out-of-place processing.
#include "engine/declick/MetaSorvane.h"

#include <memory>

class Sorvane {
public:
    // The processing does not depend on the sample rate: every time constant is in samples.
    Sorvane(int channels, float sampleRate);
    virtual ~Sorvane();
    Sorvane(const Sorvane&) = delete;
    Sorvane& operator=(const Sorvane&) = delete;

    virtual int reset();
    virtual int clear();
    // out[c] receives in[c] delayed and repaired; in and out may be the same block. Answers n.
    virtual int process(float** in, float** out, int n);

    // x: the normalised threshold 0..1, mapped to a per-bin power of 10^(-20 x).
    void setThreshold(float x);
    // s: the mapped sensitivity 0.1..1.0, a detection factor of 10 s + 1.8.
    void setSensitivity(float s);
    void setListen(bool on);
    void setDefaults();
    int getLatency() const { return m_nLatency; }
    float* getHistogram(float* out);

private:
    int m_nLatency;
    std::unique_ptr<MetaSorvane> m_pEngine;
};
