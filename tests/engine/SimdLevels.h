#pragma once
// Runs a test body once at every level of vector instructions that this processor has, so that
// each dispatch path is held to the same bits; the widest level is in use again afterwards.
#include "engine/declick/Lsar.h"

#include <gtest/gtest.h>

template <typename Body>
void atEverySimdLevel(Body body) {
    for (const LsarSimd level : {LsarSimd::kBaseline, LsarSimd::kAvx2, LsarSimd::kAvx512}) {
        if (level > lsarSimdAvailable())
            break;
        SCOPED_TRACE(testing::Message() << "vector level " << static_cast<int>(level));
        limitLsarSimd(level);
        body();
    }
    limitLsarSimd(lsarSimdAvailable());
}
