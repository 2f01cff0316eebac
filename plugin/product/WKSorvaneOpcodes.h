#pragma once
// The product's parameter store: three host parameters, four meter values and the click-length
// histogram, at fixed positions.
#include "plugin/framework/OpcodesBasis.h"

// Entry positions.
constexpr int kThreshold = 0;
constexpr int kSensitivity = 1;
constexpr int kListen = 2;
constexpr int kRemovedMin = 3;
constexpr int kOutputMin = 4;
constexpr int kRemovedMax = 5;
constexpr int kOutputMax = 6;
constexpr int kClickHistogram = 7;
constexpr int kNumControls = 8;

// Entries below this are exchanged with the host.
constexpr int kNumControlsVST = 3;
// kClickHistogram holds this many 32-bit floats (64 bytes).
constexpr int kClickHistogramBins = 16;
constexpr int kClickHistogramBytes = kClickHistogramBins * static_cast<int>(sizeof(float));

class WKSorvaneOpcodes : public COpcodesBasis {
public:
    WKSorvaneOpcodes();
    ~WKSorvaneOpcodes() override;
};
