// Text towards the host on Windows: the system's ANSI code page, through UTF-16 as the code-page
// API goes. Each character is converted on its own, so a text that does not fit is cut between
// two characters, never inside one.
#include "platform/TextCodec.h"

#include <windows.h>

namespace platform {
namespace {

// The intermediate UTF-16 text: labels come through 256 units, tooltips through 512.
constexpr int kLabelUnits = 256;
constexpr int kTooltipUnits = 512;

// Bytes of the character at p in the code page; 1 for a byte that starts none, so ill-formed
// input moves on and comes out as the code page's replacement.
int charLength(UINT codePage, const unsigned char* p) {
    if (codePage == CP_UTF8) {
        const unsigned char b = p[0];
        const int n = b < 0x80           ? 1
                      : (b >> 5) == 0x6  ? 2
                      : (b >> 4) == 0xE  ? 3
                      : (b >> 3) == 0x1E ? 4
                                         : 1;
        for (int i = 1; i < n; ++i)
            if ((p[i] & 0xC0) != 0x80)
                return 1;
        return n;
    }
    return IsDBCSLeadByteEx(codePage, p[0]) && p[1] != 0 ? 2 : 1;
}

// Narrow text in `from` to at most capacity UTF-16 units (no terminator); answers the count.
int toWide(UINT from, const char* text, wchar_t* wide, int capacity) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    int used = 0;
    while (*p) {
        const int length = charLength(from, p);
        wchar_t units[4];
        const int n =
            MultiByteToWideChar(from, 0, reinterpret_cast<const char*>(p), length, units, 4);
        if (n > 0) {
            if (used + n > capacity)
                break;
            for (int i = 0; i < n; ++i)
                wide[used + i] = units[i];
            used += n;
        }
        p += length;
    }
    return used;
}

// UTF-16 units to `to`, into out with room for outSize - 1 bytes and a NUL.
void fromWide(UINT to, const wchar_t* wide, int count, char* out, std::size_t outSize) {
    std::size_t used = 0;
    for (int i = 0; i < count;) {
        const bool pair =
            i + 1 < count && IS_HIGH_SURROGATE(wide[i]) && IS_LOW_SURROGATE(wide[i + 1]);
        const int units = pair ? 2 : 1;
        char bytes[8];
        const int n =
            WideCharToMultiByte(to, 0, wide + i, units, bytes, sizeof bytes, nullptr, nullptr);
        if (n > 0) {
            if (used + static_cast<std::size_t>(n) > outSize - 1)
                break;
            for (int k = 0; k < n; ++k)
                out[used + static_cast<std::size_t>(k)] = bytes[k];
            used += static_cast<std::size_t>(n);
        }
        i += units;
    }
    out[used] = '\0';
}

void convert(UINT from, UINT to, int units, const char* text, char* out, std::size_t outSize) {
    if (!out || outSize == 0)
        return;
    wchar_t wide[kTooltipUnits];
    const int count = toWide(from, text ? text : "", wide, units);
    fromWide(to, wide, count, out, outSize);
}

} // namespace

void utf8ToHostText(const char* utf8, char* out, std::size_t outSize) {
    convert(CP_UTF8, GetACP(), kLabelUnits, utf8, out, outSize);
}

void hostTextToUtf8(const char* hostText, char* out, std::size_t outSize) {
    convert(GetACP(), CP_UTF8, kTooltipUnits, hostText, out, outSize);
}

} // namespace platform
