/*
 * Draws a level as a bar of whole LED steps cut from two bitmaps, with an optional peak marker.
 * setValue only stores the level, mapped when a table is in use; isDirty compares it with the last
 * drawn level in oldValue_. draw then applies release and peak hold for the time since the
 * previous draw, layout turns both levels into rectangles and bitmap offsets, and drawPart paints
 * them. The decays advance only inside draw, so isDirty keeps asking for redraws until bar and
 * marker have settled.
 */
#include "editor/controls/VuMeterPH.h"

#include "platform/gui/Clock.h"
#include "platform/gui/DrawContext.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr float kDefaultRelease = 0.5f;
constexpr float kDefaultPeakDecay = 0.707f;
constexpr float kDefaultHoldTime = 1.0f;
// Levels below this are silence: the marker is not drawn, and the decays stop here instead of
// creeping on through the subnormal range.
constexpr float kNegligibleLevel = 1e-9f;
constexpr CCoord kPeakPixels = 2;

float flushNegligible(float x) {
    return std::fabs(x) < kNegligibleLevel ? 0.0f : x;
}

CRect normalised(const CRect& r) {
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
            std::max(r.top, r.bottom)};
}

void drawPart(CBitmap* bitmap, CDrawContext* context, const CRect& dest, CPoint source,
              bool transparent) {
    if (!bitmap || dest.isEmpty())
        return;
    if (transparent)
        bitmap->drawTransparent(context, dest, source);
    else
        bitmap->draw(context, dest, source);
}

} // namespace

CVuMeterPH::CVuMeterPH(const CRect& size, CBitmap* onBitmap, CBitmap* offBitmap, int nbLed,
                       int style)
    : CControl(size), onBitmap_(onBitmap), offBitmap_(offBitmap), nbLed_(nbLed), meterStyle_(style),
      mapTable_(static_cast<std::size_t>(std::max(nbLed, 0)) + 1), mapCount_(nbLed),
      rectOn_(normalised(size)), rectOff_(rectOn_), rectPeak_(rectOn_) {
    // The meter holds its own reference on each bitmap; the copy constructor takes further ones
    // and the destructor gives them back, so the three must stay in step.
    if (onBitmap_)
        onBitmap_->remember();
    if (offBitmap_)
        offBitmap_->remember();
    oldValue_ = 0.0f;
    // An identity table, unused until a map is set.
    for (int i = 0; i <= nbLed_; ++i) {
        const float x = nbLed_ > 0 ? static_cast<float>(i) / static_cast<float>(nbLed_) : 0.0f;
        mapTable_[static_cast<std::size_t>(i)] = {x, x};
    }
}

CVuMeterPH::CVuMeterPH(const CVuMeterPH& other)
    : CControl(other), onBitmap_(other.onBitmap_), offBitmap_(other.offBitmap_),
      lastClock_(other.lastClock_), nbLed_(other.nbLed_), meterStyle_(other.meterStyle_),
      peakValue_(other.peakValue_), holdTimer_(other.holdTimer_), peakHold_(other.peakHold_),
      useMap_(other.useMap_), holdTime_(other.holdTime_), releaseFactor_(other.releaseFactor_),
      peakDecay_(other.peakDecay_), mapTable_(other.mapTable_), mapCount_(other.mapCount_),
      rectOn_(other.rectOn_), rectOff_(other.rectOff_), rectPeak_(other.rectPeak_) {
    if (onBitmap_)
        onBitmap_->remember();
    if (offBitmap_)
        offBitmap_->remember();
}

CVuMeterPH::~CVuMeterPH() {
    if (onBitmap_)
        onBitmap_->forget();
    if (offBitmap_)
        offBitmap_->forget();
}

void CVuMeterPH::setValue(float val) {
    // Nothing is marked dirty here: isDirty notices the difference from oldValue_ by itself.
    value_ = useMap_ ? map(val) : val;
}

void CVuMeterPH::setMapTable(const MapPair* pairs, int count) {
    // A refused table leaves the previous map in force. The upper limit keeps the copy inside
    // mapTable_, which was sized from nbLed_ at construction.
    if (count > nbLed_ || count < 1 || (count > 0 && !pairs))
        return;
    std::copy(pairs, pairs + count, mapTable_.begin());
    mapCount_ = count;
    useMap_ = true;
    setDirty(true);
}

void CVuMeterPH::setTimes(float release, float peakDecay, float holdTime) {
    // Release and decay are the factors left after one second, so 0.5 halves the level each
    // second. Zero, negative and NaN arguments fail the test and select the defaults.
    releaseFactor_ = release > 0.0f ? release : kDefaultRelease;
    peakDecay_ = peakDecay > 0.0f ? peakDecay : kDefaultPeakDecay;
    holdTime_ = holdTime > 0.0f ? holdTime : kDefaultHoldTime;
}

// Expects pairs in order of falling input. With (1, 1), (0.5, 0.8), (0, 0) an x of 0.75 lies in
// the first segment and gives 0.8 + 0.25 / 0.5 * 0.2 = 0.9. Inputs beyond either end take that
// end's output.
float CVuMeterPH::map(float x) const {
    // Without a pair there is nothing to map with: the level passes unchanged.
    if (mapCount_ < 1)
        return x;
    const auto& t = mapTable_;
    const auto last = static_cast<std::size_t>(mapCount_ - 1);
    if (x >= t[0].in)
        return t[0].out;
    if (x <= t[last].in)
        return t[last].out;
    for (std::size_t i = 0; i < last; ++i) {
        if (x > t[i + 1].in)
            return t[i + 1].out +
                   (x - t[i + 1].in) / (t[i].in - t[i + 1].in) * (t[i].out - t[i + 1].out);
    }
    return 0.0f; // inputs that do not decrease
}

void CVuMeterPH::reset() {
    value_ = oldValue_ = peakValue_ = holdTimer_ = 0.0f;
    lastClock_ = 0;
    setDirty(true);
}

void CVuMeterPH::setPeakHold(bool on) {
    peakHold_ = on;
    // A zero peak also keeps the marker hidden while hold is off, because draw then no longer
    // updates it.
    peakValue_ = 0.0f;
    setDirty(true);
}

// Each call restarts the interval, so draw calls it once and shares the result between peak and
// release. Across a counter wrap, from 4294967280 to 16, the unsigned difference is still 32 ms.
float CVuMeterPH::getElapsedSeconds() {
    const uint32_t now = gui::getTicks();
    const uint32_t elapsed = now - lastClock_; // wraps correctly
    lastClock_ = now;
    return static_cast<float>(elapsed) * 0.001f;
}

float CVuMeterPH::position(float level) const {
    if (max_ == min_ || std::isnan(level))
        return 0.0f;
    return std::clamp((level - min_) / (max_ - min_), 0.0f, 1.0f);
}

bool CVuMeterPH::isDirty() const {
    if (CView::isDirty())
        return true;
    // Without the lit bitmap draw paints nothing and never updates oldValue_, so the comparison
    // below could ask for redraws without end.
    if (!onBitmap_)
        return false;
    // The same clamp as in draw; comparing the raw value would keep a level above max_ dirty for
    // good.
    const float level = std::isnan(value_) ? min_ : std::clamp(value_, min_, max_);
    // Still rising or releasing, or a marker above the level that will decay.
    return level != oldValue_ || (peakHold_ && peakValue_ > level);
}

// Needs onBitmap_ to be set, which draw checks first. Offsets are measured in bitmap pixels and
// applied from the corner of the view.
void CVuMeterPH::layout(float level, float peak) {
    const int n = std::max(nbLed_, 1);
    // Pixels of the whole LED steps nearest a (0 to 1) on a span of s pixels. In integers: leds
    // / n * s in floats would lose a pixel whenever the quotient rounds down (53 / 100 * 100).
    const auto q = [n](float a, CCoord s) {
        // Rounds to the nearest LED: with 10 LEDs over 200 pixels, 0.47 becomes 5 LEDs and 100
        // pixels.
        const auto leds = static_cast<long long>(static_cast<float>(n) * a + 0.5f);
        return static_cast<CCoord>(leds * s / n);
    };
    const CRect box = normalised(size_);
    const CCoord w = onBitmap_->getWidth();
    const CCoord h = onBitmap_->getHeight();
    const float v = position(level);
    const float p = position(peak);
    rectOn_ = rectOff_ = rectPeak_ = box;
    CPoint onSrc, offSrc, peakSrc;
    // Horizontal is tested first and wins if both style bits are set. In each branch the lit and
    // unlit parts share one edge, and the source offset equals the shift within the view, so the
    // artwork stays in place as the bar moves.
    if (meterStyle_ & kHorizontal) {
        const CCoord lit = q(v, w), pk = q(p, w);
        rectOn_.right = box.left + lit;
        rectOff_.left = box.left + lit;
        offSrc = {lit, 0};
        rectPeak_.left = box.left + pk - kPeakPixels;
        rectPeak_.right = box.left + pk;
        peakSrc = {pk - kPeakPixels, 0};
    } else if (meterStyle_ & kRight) {
        const CCoord gap = q(1.0f - v, w), pg = q(1.0f - p, w);
        rectOn_.left = box.left + gap;
        onSrc = {gap, 0};
        rectOff_.right = box.left + gap;
        rectPeak_.left = box.left + pg;
        rectPeak_.right = box.left + pg + kPeakPixels;
        peakSrc = {pg, 0};
    } else {
        // The bar grows from the bottom, so the unlit gap is measured: at 0.3 with 10 LEDs over
        // 100 rows the gap is 70, and the lit part covers rows 70 to 100.
        const CCoord gap = q(1.0f - v, h), pg = q(1.0f - p, h);
        rectOn_.top = box.top + gap;
        onSrc = {0, gap};
        rectOff_.bottom = box.top + gap;
        rectPeak_.top = box.top + pg;
        rectPeak_.bottom = box.top + pg + kPeakPixels;
        peakSrc = {0, pg};
    }
    // A marker at an end keeps to the meter, with its source following its clipped edge.
    const CRect wanted = rectPeak_;
    rectPeak_.bound(box);
    // For a horizontal marker at pixel 1 the source would start at -1; clipping moves the left
    // edge by 1 and the source follows to 0.
    peakSrc.offset(rectPeak_.left - wanted.left, rectPeak_.top - wanted.top);
    onSrc_ = onSrc;
    offSrc_ = offSrc;
    peakSrc_ = peakSrc;
}

void CVuMeterPH::draw(CDrawContext* context) {
    if (!onBitmap_) {
        CView::setDirty(false);
        return;
    }
    float level = std::isnan(value_) ? min_ : std::clamp(value_, min_, max_);
    const float dt = getElapsedSeconds();
    if (peakHold_) {
        // Tested before the timer advances, so decay begins on the draw after the one that passes
        // the hold time. Raising the factor to dt makes the fall depend on time and not on the
        // number of draws.
        if (holdTimer_ > holdTime_)
            peakValue_ = flushNegligible(peakValue_ * std::pow(peakDecay_, dt));
        if (level > peakValue_) {
            peakValue_ = level;
            holdTimer_ = 0.0f;
        } else {
            holdTimer_ += dt;
        }
    }
    // The bar falls no faster than the release allows; the peak follows the incoming level.
    if (oldValue_ > level) {
        // With a release of 0.5, a bar at 1 has fallen to about 0.71 after half a second, unless
        // the incoming level is higher.
        const float released = flushNegligible(oldValue_ * std::pow(releaseFactor_, dt));
        level = std::max(level, released);
    }
    // Keeps the level as shown, not as received: it is the start of the next release step and what
    // isDirty compares with.
    oldValue_ = level;

    layout(level, peakValue_);
    drawPart(offBitmap_, context, rectOff_, offSrc_, transparent_);
    drawPart(onBitmap_, context, rectOn_, onSrc_, transparent_);
    peakDrawn_ = peakValue_ > kNegligibleLevel && !rectPeak_.isEmpty();
    // Painted last and from the lit bitmap, so the marker stands out over the unlit part.
    if (peakDrawn_)
        drawPart(onBitmap_, context, rectPeak_, peakSrc_, transparent_);
    CView::setDirty(false);
}

bool CVuMeterPH::isTypeOf(const char* type) const {
    return (type && std::strcmp(type, "CVuMeterPH") == 0) || CControl::isTypeOf(type);
}

CView* CVuMeterPH::newCopy() const {
    return new CVuMeterPH(*this);
}
