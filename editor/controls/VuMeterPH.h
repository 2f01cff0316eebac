#pragma once
// An LED level meter with a peak marker: the bar rises at once and falls with a timed release,
// a two-pixel marker holds the peak for a while and then decays, and incoming values may go
// through a piecewise-linear map first. It draws from two bitmaps of its size: the "on" image for
// the lit part and the marker, the "off" image for the rest. Times come from the toolkit clock
// (gui::getTicks), measured between draws; while the bar or the marker still moves the meter
// stays dirty, so each idle of the frame moves it on. It has no listener.
#include "platform/gui/Control.h"

#include <vector>

class CVuMeterPH : public CControl {
public:
    // Pairs (output, input) of the map, by decreasing input.
    struct MapPair {
        float out;
        float in;
    };
    // Orientation flags of the style: kHorizontal fills from the left, else kRight from the
    // right, otherwise the bar fills from the bottom.
    CVuMeterPH(const CRect& size, CBitmap* onBitmap, CBitmap* offBitmap, int nbLed, int style);
    CVuMeterPH(const CVuMeterPH& other);
    ~CVuMeterPH() override;

    void draw(CDrawContext* context) override;
    bool isDirty() const override;
    // Clearing the mark leaves the shown level (the old value) alone.
    void setDirty(bool val = true) override { CView::setDirty(val); }

    // Through the map when one is set; not clamped (the draw clamps).
    void setValue(float val) override;

    // Ignored when count exceeds the LED count; otherwise copies the pairs and switches the
    // map on.
    virtual void setMapTable(const MapPair* pairs, int count);
    // release: fraction of the bar left after a second of falling; peakDecay: fraction of the
    // peak left after a second of decay; holdTime: seconds the peak holds. Values not above 0
    // take the defaults 0.5, 0.707 and 1.
    virtual void setTimes(float release, float peakDecay, float holdTime);
    virtual float map(float x) const;
    // Level, shown bar, peak and clock back to 0.
    virtual void reset();
    // Switches the marker and clears the peak.
    virtual void setPeakHold(bool on);
    // Seconds since the previous call (or since clock 0 after construction and reset).
    virtual float getElapsedSeconds();

    float getPeakValue() const { return peakValue_; }
    // The level the bar showed at the last draw, after release.
    float getShownValue() const { return oldValue_; }
    bool getUseMap() const { return useMap_; }
    const CRect& getOnRect() const { return rectOn_; }
    const CRect& getOffRect() const { return rectOff_; }
    const CRect& getPeakRect() const { return rectPeak_; }
    // True when the last draw drew the marker.
    bool peakDrawn() const { return peakDrawn_; }

    bool isTypeOf(const char* type) const override;
    CView* newCopy() const override;

protected:
    // Level's place in [min, max], 0 to 1.
    float position(float level) const;
    void layout(float level, float peak);

    CBitmap* onBitmap_ = nullptr;
    CBitmap* offBitmap_ = nullptr;
    uint32_t lastClock_ = 0;
    int nbLed_;
    int meterStyle_;
    float peakValue_ = 0.0f;
    float holdTimer_ = 0.0f;
    bool peakHold_ = true;
    bool useMap_ = false;
    bool peakDrawn_ = false;
    float holdTime_ = 1.0f;
    float releaseFactor_ = 0.5f;
    float peakDecay_ = 0.707f;
    std::vector<MapPair> mapTable_; // room for nbLed + 1 pairs, mapCount_ in use
    int mapCount_ = 0;
    CRect rectOn_, rectOff_, rectPeak_;
    CPoint onSrc_, offSrc_, peakSrc_; // where each rect is read from in its bitmap
};
