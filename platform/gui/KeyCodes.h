/*
 * Names the numbers that key handlers compare with VstKeyCode::virt. The values are the host's, so
 * they must not be renumbered, and the gaps between them are deliberate room for keys not named
 * here.
 */
#pragma once
// The host's virtual key numbers in VstKeyCode::virt (0: the key is a character).
namespace gui::vkey {

inline constexpr unsigned char kBack = 1;
inline constexpr unsigned char kTab = 2;
inline constexpr unsigned char kReturn = 4;
inline constexpr unsigned char kEscape = 6;
inline constexpr unsigned char kSpace = 7;
inline constexpr unsigned char kEnd = 9;
inline constexpr unsigned char kHome = 10;
inline constexpr unsigned char kLeft = 11;
inline constexpr unsigned char kUp = 12;
inline constexpr unsigned char kRight = 13;
inline constexpr unsigned char kDown = 14;
// Separate from kReturn, so code that accepts either has to test both.
inline constexpr unsigned char kEnter = 19;
inline constexpr unsigned char kDelete = 22;
// The digit is virt - kNumpad0: 29 means 5.
inline constexpr unsigned char kNumpad0 = 24; // through kNumpad0 + 9
inline constexpr unsigned char kMultiply = 34;
inline constexpr unsigned char kAdd = 35;
inline constexpr unsigned char kSubtract = 37;
inline constexpr unsigned char kDecimal = 38;
inline constexpr unsigned char kDivide = 39;

} // namespace gui::vkey
