/*
 * Constant font descriptions that a drawing context refers to by pointer, reading size and style
 * from them when the caller gives none.
 */
#pragma once
// Font descriptions. One embedded face renders every family; the size is the em height in pixels.
enum CTxtFace { kNormalFace = 0, kBoldFace = 1, kItalicFace = 2, kUnderlineFace = 4 };

struct CFontDesc {
    // Not read when a context draws or measures text, which goes by size and style alone.
    const char* name;
    int size;
    int style; // CTxtFace flags
};

using CFontRef = const CFontDesc*;

// Inline, so the whole program shares one object and one address for each description.
inline constexpr CFontDesc kSystemFontDesc{"Arial", 12, kNormalFace};
inline constexpr CFontDesc kNormalFontVeryBigDesc{"Arial", 18, kNormalFace};
inline constexpr CFontDesc kNormalFontBigDesc{"Arial", 14, kNormalFace};
inline constexpr CFontDesc kNormalFontDesc{"Arial", 12, kNormalFace};
inline constexpr CFontDesc kNormalFontSmallDesc{"Arial", 11, kNormalFace};
inline constexpr CFontDesc kNormalFontSmallerDesc{"Arial", 10, kNormalFace};
inline constexpr CFontDesc kNormalFontVerySmallDesc{"Arial", 9, kNormalFace};
inline constexpr CFontDesc kSymbolFontDesc{"Symbol", 13, kNormalFace};

// These point to static objects: never delete them. kSystemFont and kNormalFont have equal
// contents but different addresses, so comparing pointers tells them apart.
inline constexpr CFontRef kSystemFont = &kSystemFontDesc;
inline constexpr CFontRef kNormalFontVeryBig = &kNormalFontVeryBigDesc;
inline constexpr CFontRef kNormalFontBig = &kNormalFontBigDesc;
inline constexpr CFontRef kNormalFont = &kNormalFontDesc;
inline constexpr CFontRef kNormalFontSmall = &kNormalFontSmallDesc;
inline constexpr CFontRef kNormalFontSmaller = &kNormalFontSmallerDesc;
inline constexpr CFontRef kNormalFontVerySmall = &kNormalFontVerySmallDesc;
inline constexpr CFontRef kSymbolFont = &kSymbolFontDesc;
