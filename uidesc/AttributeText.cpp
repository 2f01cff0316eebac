/*
 * Turns null-terminated attribute text into numbers independently of the current locale.
 * readDecimal() does the floating-point scanning, and readFloat() and readTruncated() narrow its
 * result; readInteger() and readIntegerList() share readSigned(). Errors are not reported: text
 * without a number reads as zero, characters after the number are ignored, and values out of range
 * are clamped or become infinite.
 */
#include "uidesc/AttributeText.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// The classic locale's white space.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

const char* skipBlanks(const char* p) {
    while (isBlank(*p))
        ++p;
    return p;
}

// A number too large or too small for a double: does it stand for a tiny magnitude?
bool looksTiny(const char* p, const char* end) {
    bool nonzeroBeforePoint = false;
    for (const char* q = p; q < end && *q != '.' && *q != 'e' && *q != 'E'; ++q)
        if (*q >= '1' && *q <= '9')
            nonzeroBeforePoint = true;
    for (const char* q = p; q + 1 < end; ++q)
        if ((*q == 'e' || *q == 'E') && q[1] == '-')
            return true;
    return !nonzeroBeforePoint;
}

// Reads one integer at p as %d or atoi do; answers false when there are no digits.
bool readSigned(const char*& p, std::int32_t& out) {
    // Works on a copy of the position, so p stays where it was when no digits follow.
    const char* q = skipBlanks(p);
    bool negative = false;
    if (*q == '+' || *q == '-')
        negative = *q++ == '-';
    if (!isDigit(*q))
        return false;
    std::int64_t v = 0;
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    while (isDigit(*q)) {
        // Once v reaches the limit it stops growing but the digits are still consumed, so it
        // cannot overflow and p ends after the whole number. "99999999999" stops at 9999999999 and
        // is clamped to 2147483647.
        if (v < kLimit)
            v = v * 10 + (*q - '0');
        ++q;
    }
    if (negative)
        v = -v;
    if (v > std::numeric_limits<std::int32_t>::max())
        v = std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min())
        v = std::numeric_limits<std::int32_t>::min();
    out = static_cast<std::int32_t>(v);
    p = q;
    return true;
}

} // namespace

double readDecimal(const char* text) {
    const char* p = skipBlanks(text);
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    // from_chars takes no sign of its own here: a second sign means no number.
    if (*p == '+' || *p == '-')
        return 0.0;
    const char* end = p + std::strlen(p);
    double value = 0.0;
    std::from_chars_result r{};
    // from_chars does not accept the 0x prefix, so it is skipped here: "0x1.8p1" reads as 3.
    // Without a hex digit after it the general branch reads just the leading 0.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') &&
        (isHexDigit(p[2]) || (p[2] == '.' && isHexDigit(p[3])))) {
        r = std::from_chars(p + 2, end, value, std::chars_format::hex);
    } else {
        r = std::from_chars(p, end, value, std::chars_format::general);
    }
    // from_chars reports overflow and underflow with the same code and leaves value unset, so the
    // text decides: "1e-400" gives 0 and "1e400" gives infinity.
    if (r.ec == std::errc::result_out_of_range)
        value = looksTiny(p, end) ? 0.0 : std::numeric_limits<double>::infinity();
    else if (r.ec != std::errc())
        value = 0.0;
    return negative ? -value : value;
}

float readFloat(const char* text) {
    const double d = readDecimal(text);
    // Converting a double beyond float's range is undefined, so "1e39" is turned into infinity
    // before the cast.
    if (d > std::numeric_limits<float>::max())
        return std::numeric_limits<float>::infinity();
    if (d < -std::numeric_limits<float>::max())
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

std::int32_t readInteger(const char* text) {
    std::int32_t v = 0;
    const char* p = text;
    return readSigned(p, v) ? v : 0;
}

// Unlike readInteger(), this understands fractions and exponents: "1e3" gives 1000 instead of 1,
// and "-2.9" gives -2.
std::int32_t readTruncated(const char* text) {
    const double d = std::trunc(readDecimal(text));
    // from_chars accepts "nan", which has no integer value to cast to.
    if (std::isnan(d))
        return 0;
    if (d >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (d <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(d);
}

// Returns how many values were stored and leaves the rest of the array untouched. "1,2,x" stores 1
// and 2 and returns 2. Blanks may follow a comma but not precede it, so "1 ,2" returns 1.
int readIntegerList(const char* text, std::int32_t* values, int count) {
    const char* p = text;
    int n = 0;
    while (n < count) {
        if (n > 0) {
            if (*p != ',')
                break;
            ++p;
        }
        std::int32_t v = 0;
        if (!readSigned(p, v))
            break;
        values[n++] = v;
    }
    return n;
}
