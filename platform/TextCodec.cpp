/*
 * Copies text into a bounded buffer one UTF-8 sequence at a time; both directions share one loop.
 */
#include "platform/TextCodec.h"

namespace platform {

namespace {
// Length of the well-formed UTF-8 sequence at s, or 0.
std::size_t sequenceLength(const unsigned char* s) {
    const unsigned char b = s[0];
    std::size_t n = b < 0x80           ? 1
                    : (b >> 5) == 0x6  ? 2
                    : (b >> 4) == 0xE  ? 3
                    : (b >> 3) == 0x1E ? 4
                                       : 0;
    if (n == 0 || (n == 2 && b < 0xC2) || (n == 4 && b > 0xF4))
        return 0;
    // The terminating NUL is no continuation byte, so a sequence cut off by the end of the text
    // stops here before anything past it is read.
    for (std::size_t i = 1; i < n; ++i)
        if ((s[i] & 0xC0) != 0x80)
            return 0;
    return n;
}
} // namespace

void utf8ToHostText(const char* utf8, char* out, std::size_t outSize) {
    if (!out || outSize == 0)
        return;
    std::size_t used = 0;
    const auto* s = reinterpret_cast<const unsigned char*>(utf8 ? utf8 : "");
    while (*s) {
        std::size_t n = sequenceLength(s);
        const bool valid = n != 0;
        // Skips one byte only, so a good character after a bad byte survives: C3 41 becomes "?A".
        if (!valid)
            n = 1;
        const std::size_t write = valid ? n : 1;
        // With outSize 3, "a" followed by a two-byte character stops at 1 + 2 > 2 and yields "a".
        if (used + write > outSize - 1)
            break;
        for (std::size_t i = 0; i < write; ++i)
            out[used + i] = valid ? static_cast<char>(s[i]) : '?';
        used += write;
        s += n;
    }
    out[used] = '\0';
}

void hostTextToUtf8(const char* hostText, char* out, std::size_t outSize) {
    utf8ToHostText(hostText, out, outSize);
}

} // namespace platform
