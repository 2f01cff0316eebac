#include "editor/framework/BitmapTable.h"

#include "platform/gui/Bitmap.h"

#include <algorithm>
#include <vector>

namespace {
// Resource identifiers count with their low 16 bits only, so no real table spreads further.
constexpr long long kMaxSpan = 1 << 16;
} // namespace

int compareResourceIds(const void* a, const void* b) {
    const int x = *static_cast<const int*>(a), y = *static_cast<const int*>(b);
    return x < y ? -1 : x > y ? 1 : 0;
}

void BitmapTable::clear() {
    m_nBackgroundId = 0;
    m_nFirstId = 0;
    m_nCount = 0;
    m_pIds.reset();
    m_ppBitmaps.reset();
}

int BitmapTable::build(const int* ids, int count, int backgroundId, bool alpha) {
    if (!ids || count <= 0) {
        clear();
        return 0;
    }
    std::vector<int> sorted(ids, ids + count);
    std::sort(sorted.begin(), sorted.end(),
              [](int a, int b) { return compareResourceIds(&a, &b) < 0; });
    // A repeated identifier would stop the cursor below and turn every later slot into a hole.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    m_nFirstId = sorted.front();
    m_nBackgroundId = backgroundId == -1 ? m_nFirstId : backgroundId;
    // The spread of the identifiers sets the table's size; in 64 bits so no spread overflows.
    const long long span = static_cast<long long>(sorted.back()) - m_nFirstId + 1;
    if (span > kMaxSpan) {
        clear();
        return 0;
    }
    m_nCount = static_cast<int>(span);
    m_pIds = std::make_unique<int[]>(static_cast<std::size_t>(m_nCount));
    m_ppBitmaps = std::make_unique<CBitmap*[]>(static_cast<std::size_t>(m_nCount));
    auto cursor = sorted.begin();
    for (int i = 0; i < m_nCount; ++i) {
        if (cursor != sorted.end() && m_nFirstId + i == *cursor) {
            m_pIds[i] = *cursor;
            auto* bitmap = new CBitmap(*cursor);
            bitmap->setNoAlpha(!alpha);
            m_ppBitmaps[i] = bitmap;
            ++cursor;
        } else {
            m_pIds[i] = -1;
            m_ppBitmaps[i] = nullptr;
        }
    }
    return 0;
}

void BitmapTable::release() {
    if (!m_ppBitmaps)
        return;
    for (int i = 0; i < m_nCount; ++i)
        if (m_ppBitmaps[i]) {
            m_ppBitmaps[i]->forget();
            m_ppBitmaps[i] = nullptr;
        }
    m_ppBitmaps.reset();
    m_pIds.reset();
}

void BitmapTable::releaseAll() {
    release();
    m_nCount = 0;
}

CBitmap* BitmapTable::getBitmap(int id) const {
    const long long slot = static_cast<long long>(id) - m_nFirstId;
    if (slot < 0 || slot >= m_nCount || !m_ppBitmaps)
        return nullptr;
    CBitmap* bitmap = m_ppBitmaps[static_cast<std::size_t>(slot)];
    return bitmap && bitmap->isLoaded() ? bitmap : nullptr;
}
