#pragma once
// A scrolling min-max trace, as a scope shows it: one vertical bar per column over a screen
// bitmap, zero at the middle row, +1 at the top edge and -1 at the bottom. Each addValue appends
// one column at the right edge and moves the rest one pixel to the left. Display only: no mouse,
// no value of its own.
#include "platform/gui/Control.h"

#include <memory>

class CPellixPlot : public CControl {
public:
    // One column per pixel of the width at construction. Takes a reference on the background
    // (null draws on black), so the screen outlives the editor's bitmap table if need be.
    CPellixPlot(const CRect& size, CControlListener* listener, long tag, CBitmap* background);
    // Columns and background of its own; the ring keeps its position.
    CPellixPlot(const CPellixPlot& other);
    CPellixPlot& operator=(const CPellixPlot&) = delete;
    ~CPellixPlot() override;

    // Appends a column. Values are clamped to [-1, 1]; NaN counts as 0, so a bad meter reading
    // still moves the trace on in time. Allocates nothing.
    void addValue(float min, float max);

    void draw(CDrawContext* context) override;
    bool isTypeOf(const char* type) const override;
    CView* newCopy() const override;

    int getNumColumns() const { return m_nColumns; }
    // The ring slot of the newest column, -1 before the first value.
    int getWriteIndex() const { return m_nWriteIndex; }
    // Ring slot i; 0 outside the ring.
    float getColumnMin(int i) const { return i >= 0 && i < m_nColumns ? m_pMin[i] : 0.0f; }
    float getColumnMax(int i) const { return i >= 0 && i < m_nColumns ? m_pMax[i] : 0.0f; }
    CBitmap* getTraceBackground() const { return m_pBackground; }

    // Light on the dark screen, and opaque, so every bar is exactly this colour.
    static constexpr CColor kTraceColor{216, 216, 216, 255};

private:
    CBitmap* m_pBackground = nullptr;
    std::unique_ptr<float[]> m_pMin;
    std::unique_ptr<float[]> m_pMax;
    int m_nDrawStart = 0;
    int m_nWriteIndex = -1;
    int m_nColumns = 0;
};
