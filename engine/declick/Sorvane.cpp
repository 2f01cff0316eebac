/*
 * Forwards each call to one engine owned through the MetaSorvane interface, converting threshold
 * and sensitivity to its units.
 */
#include "engine/declick/Sorvane.h"

#include "engine/declick/FftSorvane.h"

#include <cmath>

Sorvane::Sorvane(int channels, float /*sampleRate*/)
    : m_pEngine(std::make_unique<FftSorvane>(channels, kEngineFftSize, kHistogramBins)) {
    // Set in the body: m_nLatency is declared before m_pEngine, so its initialiser would run
    // before the engine exists.
    m_nLatency = m_pEngine->getLatency();
}

Sorvane::~Sorvane() = default;

int Sorvane::reset() {
    m_pEngine->clear();
    return 0;
}

int Sorvane::clear() {
    m_pEngine->clear();
    return 0;
}

int Sorvane::process(float** in, float** out, int n) {
    return m_pEngine->process(in, out, n);
}

// Falls as x rises: 0 gives 1, 0.5 gives 1e-10.
void Sorvane::setThreshold(float x) {
    m_pEngine->setThreshold(std::pow(10.0f, x * -20.0f));
}

void Sorvane::setSensitivity(float s) {
    m_pEngine->setDetectionFactor(s * 10.0f + 1.8f);
}

void Sorvane::setListen(bool on) {
    if (on)
        m_pEngine->enableListen();
    else
        m_pEngine->disableListen();
}

// Threshold, sensitivity and listen mode keep their values.
void Sorvane::setDefaults() {
    m_pEngine->setMaxClickLength(static_cast<float>(kMaxClickLength));
}

float* Sorvane::getHistogram(float* out) {
    m_pEngine->getHistogram(out);
    return out;
}
