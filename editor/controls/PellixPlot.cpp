#include "editor/controls/PellixPlot.h"

#include "platform/gui/DrawContext.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Keeps every bar inside the screen, and NaN out of the float-to-int conversion of the draw.
float clampToScreen(float v) {
    if (std::isnan(v))
        return 0.0f;
    return std::clamp(v, -1.0f, 1.0f);
}

// The row of a value on a screen whose zero row is h. The 0.5 is added in double and the sum
// truncated, so -24.5 lands on -24: the rows match the screen's established drawing.
int rowOf(int h, float hf, float v) {
    return h - static_cast<int>(static_cast<double>(hf * v) + 0.5);
}

// Value-initialised: every column starts flat at 0.
std::unique_ptr<float[]> zeroColumns(int n) {
    return std::make_unique<float[]>(static_cast<std::size_t>(n));
}

} // namespace

CPellixPlot::CPellixPlot(const CRect& size, CControlListener* listener, long tag,
                         CBitmap* background)
    : CControl(size, listener, tag, nullptr), m_pBackground(background),
      m_nColumns(std::max(0, size.width())) {
    m_pMin = zeroColumns(m_nColumns);
    m_pMax = zeroColumns(m_nColumns);
    if (m_pBackground)
        m_pBackground->remember();
}

CPellixPlot::CPellixPlot(const CPellixPlot& other)
    : CControl(other), m_pBackground(other.m_pBackground), m_nDrawStart(other.m_nDrawStart),
      m_nWriteIndex(other.m_nWriteIndex), m_nColumns(other.m_nColumns) {
    m_pMin = zeroColumns(m_nColumns);
    m_pMax = zeroColumns(m_nColumns);
    std::copy_n(other.m_pMin.get(), m_nColumns, m_pMin.get());
    std::copy_n(other.m_pMax.get(), m_nColumns, m_pMax.get());
    if (m_pBackground)
        m_pBackground->remember();
}

CPellixPlot::~CPellixPlot() {
    if (m_pBackground)
        m_pBackground->forget();
}

void CPellixPlot::addValue(float min, float max) {
    if (m_nColumns <= 0)
        return;
    if (++m_nWriteIndex >= m_nColumns)
        m_nWriteIndex = 0;
    m_pMax[m_nWriteIndex] = clampToScreen(max);
    m_pMin[m_nWriteIndex] = clampToScreen(min);
    setDirty(true);
}

void CPellixPlot::draw(CDrawContext* context) {
    const CCoord width = getWidth();
    const CCoord height = getHeight();
    if (!context || width <= 0 || height <= 0) {
        setDirty(false);
        return;
    }
    COffscreenContext offscreen(getFrame(), width, height, kBlackCColor);
    if (m_pBackground)
        m_pBackground->draw(&offscreen, CRect(0, 0, width, height), CPoint(0, 0));
    offscreen.setFillColor(kTraceColor);
    offscreen.setFrameColor(kTraceColor);
    offscreen.setLineWidth(1);

    m_nDrawStart = m_nWriteIndex + 1;
    if (m_nDrawStart >= m_nColumns)
        m_nDrawStart = 0;

    // The newest column stays at the right edge even when the view has since been resized: a
    // narrower view drops the oldest columns, a wider one leaves its left part empty.
    const int shown = std::min(width, m_nColumns);
    int i = (m_nDrawStart + (m_nColumns - shown)) % std::max(1, m_nColumns);
    const int h = height / 2;
    const float hf = static_cast<float>(h);
    for (CCoord x = width - shown; x < width; ++x) {
        const int yMin = rowOf(h, hf, m_pMin[i]);
        const int yMax = rowOf(h, hf, m_pMax[i]);
        if (yMin != yMax) {
            offscreen.moveTo(CPoint(x, yMin));
            offscreen.lineTo(CPoint(x, yMax));
        }
        if (++i >= m_nColumns)
            i = 0;
    }

    offscreen.copyFrom(context, size_, CPoint(0, 0));
    setDirty(false);
}

bool CPellixPlot::isTypeOf(const char* type) const {
    return type && (std::strcmp(type, "CPellixPlot") == 0 || std::strcmp(type, "CControl") == 0 ||
                    std::strcmp(type, "CView") == 0);
}

CView* CPellixPlot::newCopy() const {
    return new CPellixPlot(*this);
}
