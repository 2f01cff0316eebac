#pragma once
// The colours of the design, in 8-bit channels.

namespace bitmaps::palette {

struct Rgb8 {
    int r, g, b;
};

// Header strip, a plain vertical gradient: no grain, so its colour is known at every pixel.
inline constexpr Rgb8 kHeaderTop{34, 36, 40};
inline constexpr Rgb8 kHeaderBottom{23, 24, 27};
inline constexpr Rgb8 kAccent{232, 150, 40};
inline constexpr Rgb8 kPanelTop{68, 70, 75};
inline constexpr Rgb8 kPanelBottom{42, 44, 48};
inline constexpr Rgb8 kTitle{232, 234, 238};
inline constexpr Rgb8 kSubtitle{150, 155, 162};
inline constexpr Rgb8 kCaption{182, 186, 192};
inline constexpr Rgb8 kTick{178, 182, 188};
inline constexpr Rgb8 kRecess{26, 27, 30};
// The value displays fill their own rectangle with this colour (ui.xml's bgColor).
inline constexpr Rgb8 kDisplayBack{24, 24, 24};
inline constexpr Rgb8 kScreenTop{17, 24, 26};
inline constexpr Rgb8 kScreenBottom{9, 13, 15};
inline constexpr Rgb8 kGrid{42, 62, 64};
inline constexpr Rgb8 kCentreLine{66, 94, 98};
inline constexpr Rgb8 kPointer{246, 244, 238};
inline constexpr Rgb8 kLedGreen{46, 214, 96};
inline constexpr Rgb8 kLedLime{150, 222, 60};
inline constexpr Rgb8 kLedAmber{250, 178, 34};
inline constexpr Rgb8 kLedRed{242, 56, 42};

} // namespace bitmaps::palette
