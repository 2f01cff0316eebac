/*
 * Decodes UTF-8 one character per call. The lead byte fixes how many continuation bytes follow and
 * the range allowed for the first of them, which rules out overlong forms, surrogates and values
 * above the Unicode range.
 */
#include "platform/gui/Utf8.h"

namespace gui {

char32_t nextCodePoint(std::string_view text, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byte(pos++);
    if (lead < 0x80)
        return lead;

    int extra = 0;
    unsigned lo = 0x80;
    unsigned hi = 0xBF;
    char32_t cp = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        cp = lead & 0x0F;
        if (lead == 0xE0)
            lo = 0xA0; // overlong
        if (lead == 0xED)
            hi = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        cp = lead & 0x07;
        if (lead == 0xF0)
            lo = 0x90; // overlong
        if (lead == 0xF4)
            hi = 0x8F; // above U+10FFFF
    } else {
        return kReplacementChar; // continuation byte, C0, C1 or F5..FF
    }

    for (int i = 0; i < extra; ++i) {
        if (pos >= text.size())
            return kReplacementChar;
        // pos moves only past accepted bytes. E2 82 AC builds 0x2, 0x82, then 0x20AC; E0 80 stops
        // before the 80, which the next call reports as a stray byte.
        const unsigned b = byte(pos);
        if (b < lo || b > hi)
            return kReplacementChar; // b starts the next character
        cp = (cp << 6) | (b & 0x3F);
        ++pos;
        // Only the first continuation byte has a narrowed range.
        lo = 0x80;
        hi = 0xBF;
    }
    return cp;
}

} // namespace gui
