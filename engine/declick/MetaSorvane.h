#pragma once
// The click remover as its owner drives it: audio in place, settings, meters.

class MetaSorvane {
public:
    // Replaces the n samples of io[0..channels) with the delayed, repaired signal. Answers n.
    virtual int process(float** io, int n) = 0;
    // The same from in to out, which may be the same block: no copy of the input first.
    virtual int process(const float* const* in, float** out, int n) = 0;
    // Full reset of the analysis and detection state.
    virtual void resetAll() = 0;
    // Clears the signal memory; detection and repair state carry on.
    virtual void clear() = 0;
    virtual void setThreshold(float t) = 0;
    virtual void setMaxClickLength(float len) = 0;
    virtual void setDetectionFactor(float f) = 0;
    virtual void enableListen() = 0;
    virtual void disableListen() = 0;
    virtual void enableDetectOnly() = 0;
    virtual void disableDetectOnly() = 0;
    virtual float getLevel() = 0;
    virtual void getHistogram(float* out) = 0;
    virtual int getLatency() = 0;
    virtual ~MetaSorvane() = default;

protected:
    MetaSorvane() = default;
    MetaSorvane(const MetaSorvane&) = default;
    MetaSorvane& operator=(const MetaSorvane&) = default;
};
