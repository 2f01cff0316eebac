// Appending values allocates nothing: the columns are a ring sized once, at construction.
#include "editor/controls/PellixPlot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace {
// Counts only while a test asks, so gtest's own allocations do not disturb it.
bool counting = false;
long allocations = 0;
} // namespace

void* operator new(std::size_t size) {
    if (counting)
        ++allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

TEST(PellixPlotAllocation, AddValueAllocatesNothingAcrossManyWraps) {
    CPellixPlot plot(CRect(0, 0, 208, 80), nullptr, 0, nullptr);
    allocations = 0;
    counting = true;
    for (int i = 0; i < 208 * 5 + 3; ++i)
        plot.addValue(-0.5f, 0.25f * static_cast<float>(i % 4));
    counting = false;
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(plot.getWriteIndex(), 2);
}
