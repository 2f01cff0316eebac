#pragma once
// The click remover's fixed sizes, shared with the algorithm object that wraps it and with the
// parameter store entry its histogram is published into.

constexpr int kEngineFftSize = 1024;
constexpr int kEngineHop = kEngineFftSize / 4;
constexpr int kEngineLatency = 1154;
// The ring holds the samples waiting out the delay and the one just written.
constexpr int kRingLength = kEngineLatency + 1;
constexpr int kHistogramBins = 16;
