#pragma once
// The editor's bitmaps by resource identifier. Slots span the smallest to the largest identifier
// of the description, so a lookup is one subtraction and one index; identifiers the description
// does not list are holes. The table holds one reference on every bitmap in it.
#include <memory>

class CBitmap;

// -1, 0 or 1 by the sign of a - b, for sorting identifiers.
int compareResourceIds(const void* a, const void* b);

class BitmapTable {
public:
    BitmapTable() = default;
    ~BitmapTable() { release(); }
    BitmapTable(const BitmapTable&) = delete;
    BitmapTable& operator=(const BitmapTable&) = delete;

    // Every field zero or empty; drops nothing (call releaseAll first when bitmaps are held).
    void clear();
    // Loads a bitmap for every listed identifier (each once, repeats ignored) into an empty table;
    // background -1 means the smallest identifier. No-alpha is set to the opposite of alpha.
    // An empty list builds an empty table. Answers 0.
    int build(const int* ids, int count, int backgroundId, bool alpha);
    // Drops the table's references and empties it.
    void releaseAll();
    // Drops the table's references; the count stays (what destruction needs, and harmless after
    // releaseAll, which leaves nothing to drop).
    void release();

    // Null for identifiers outside the table, holes and bitmaps that failed to load.
    CBitmap* getBitmap(int id) const;
    CBitmap* getBackgroundBitmap() const { return getBitmap(m_nBackgroundId); }

    int getFirstId() const { return m_nFirstId; }
    int getCount() const { return m_nCount; }
    int getBackgroundId() const { return m_nBackgroundId; }
    // The identifier in slot i (-1 for a hole).
    int getSlotId(int i) const { return i >= 0 && i < m_nCount && m_pIds ? m_pIds[i] : -1; }

private:
    int m_nBackgroundId = 0;
    int m_nFirstId = 0;
    int m_nCount = 0;
    std::unique_ptr<int[]> m_pIds;
    std::unique_ptr<CBitmap*[]> m_ppBitmaps;
};
