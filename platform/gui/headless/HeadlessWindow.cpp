/*
 * Records each presented area without showing any pixels, and creates such windows from a size
 * alone, ignoring the frame.
 */
#include "platform/gui/headless/HeadlessWindow.h"

void HeadlessWindow::present(const Surface& /*surface*/, const CRect& dirty) {
    presented_.push_back(dirty);
}

std::unique_ptr<IPlatformWindow> createHeadlessWindow(CFrame& /*frame*/, CCoord width,
                                                      CCoord height) {
    return std::make_unique<HeadlessWindow>(width, height);
}
