#include "editor/controls/BoundedText.h"

#include <cstring>

namespace controls {
namespace {

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Bytes of the sequence that lead starts; 1 for a stray byte, which stands alone.
std::size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    if (lead >= 0xE0 && lead < 0xF0)
        return 3;
    if (lead >= 0xC2 && lead < 0xE0)
        return 2;
    return 1;
}

// The length of text[0..n) without a trailing sequence that is incomplete.
std::size_t wholeCharacters(const char* text, std::size_t n) {
    std::size_t start = n;
    std::size_t back = 0;
    while (start > 0 && back < 4 && isContinuation(static_cast<unsigned char>(text[start - 1]))) {
        --start;
        ++back;
    }
    if (start == 0)
        return back == 0 ? 0 : n; // only continuation bytes: nothing to cut by
    const unsigned char lead = static_cast<unsigned char>(text[start - 1]);
    const std::size_t have = n - (start - 1);
    return have < sequenceLength(lead) ? start - 1 : n;
}

} // namespace

void terminateUtf8(char* text, std::size_t size) {
    if (!text || size == 0)
        return;
    text[size - 1] = '\0';
    const std::size_t n = std::strlen(text);
    text[wholeCharacters(text, n)] = '\0';
}

void copyUtf8(char* dest, std::size_t size, std::string_view source) {
    if (!dest || size == 0)
        return;
    std::size_t n = source.size() < size - 1 ? source.size() : size - 1;
    // Only a cut in the middle of a character needs mending.
    if (n < source.size())
        while (n > 0 && isContinuation(static_cast<unsigned char>(source[n])))
            --n;
    std::memcpy(dest, source.data(), n);
    dest[n] = '\0';
}

} // namespace controls
