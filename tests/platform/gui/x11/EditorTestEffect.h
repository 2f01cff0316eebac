#pragma once
// What the editor test module draws, so the host test can check the screenshot.
#include "platform/gui/GuiTypes.h"

namespace editorfx {

inline constexpr CCoord kWidth = 240;
inline constexpr CCoord kHeight = 120;
inline constexpr CColor kBackground{32, 128, 192, 255};
// A block of another colour in the middle.
inline constexpr CRect kBlock{80, 40, 160, 80};
inline constexpr CColor kBlockColor{240, 200, 16, 255};

} // namespace editorfx
