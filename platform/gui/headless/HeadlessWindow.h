#pragma once
// The window of a frame without a platform window: it keeps a record of what the frame asked of
// it, so tests can see which parts were presented.
#include "platform/gui/WindowBackend.h"

#include <vector>

class HeadlessWindow : public IPlatformWindow {
public:
    HeadlessWindow(CCoord width, CCoord height) : width_(width), height_(height) {}

    void invalidate(const CRect& r) override { invalidated_.push_back(r); }
    void present(const Surface& surface, const CRect& dirty) override;
    void setSize(CCoord width, CCoord height) override {
        width_ = width;
        height_ = height;
    }
    void pumpEvents() override {}
    void* nativeHandle() override { return nullptr; }

    CCoord width() const { return width_; }
    CCoord height() const { return height_; }
    const std::vector<CRect>& presented() const { return presented_; }
    const std::vector<CRect>& invalidated() const { return invalidated_; }
    void clearRecord() {
        presented_.clear();
        invalidated_.clear();
    }

private:
    CCoord width_;
    CCoord height_;
    std::vector<CRect> presented_;
    std::vector<CRect> invalidated_;
};
