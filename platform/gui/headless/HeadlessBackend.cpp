// The backend for builds without a platform window: every frame is headless.
#include "platform/gui/WindowBackend.h"

std::unique_ptr<IPlatformWindow> createPlatformWindow(void* /*parent*/, CFrame& frame, CCoord width,
                                                      CCoord height) {
    return createHeadlessWindow(frame, width, height);
}
