#include "dsp/Buffer.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

namespace standardLib {

namespace {
// The block starts on a cache line: the transforms' wide loads of a row then straddle none.
constexpr std::align_val_t kBlockAlignment{64};
} // namespace

// Layout: one hidden slot in front of the row table keeps the sample block, so free2D needs no
// row count and a matrix of zero rows still frees exactly what it allocated.
void allocate2D(float*** out, int rows, int cols) {
    *out = nullptr;
    if (rows < 0 || cols < 0)
        return;
    const auto total = static_cast<std::uint64_t>(rows) * static_cast<std::uint64_t>(cols);
    if (total > std::numeric_limits<std::size_t>::max() / sizeof(float))
        return;
    float** slots = new (std::nothrow) float*[static_cast<std::size_t>(rows) + 1];
    if (!slots)
        return;
    const std::size_t bytes = static_cast<std::size_t>(total) * sizeof(float);
    auto* block = static_cast<float*>(::operator new[](bytes, kBlockAlignment, std::nothrow));
    if (!block) {
        delete[] slots;
        return;
    }
    std::memset(block, 0, bytes);
    slots[0] = block;
    for (int r = 0; r < rows; ++r)
        slots[r + 1] = block + static_cast<std::size_t>(r) * static_cast<std::size_t>(cols);
    *out = slots + 1;
}

void free2D(float** table) {
    if (!table)
        return;
    float** slots = table - 1;
    ::operator delete[](slots[0], kBlockAlignment);
    delete[] slots;
}

} // namespace standardLib
