#pragma once
// Bounded copies for text handed to a host: the host owns the buffer and only promises its
// nominal size, so every copy stops at maxChars characters and always ends with a NUL.
#include "platform/Utf8Prefix.h"

#include <cstddef>
#include <cstring>

// Copies at most maxChars bytes of src and a NUL (maxChars + 1 bytes at most). Texts are UTF-8:
// a cut never splits a character, it drops the character that would not fit whole. A null src
// writes an empty string; a null dst writes nothing. Answers dst.
inline char* vst_strncpy(char* dst, const char* src, std::size_t maxChars) {
    if (!dst)
        return dst;
    std::size_t n = 0;
    if (src) {
        // Up to one byte past the room: whether the text goes on, and inside a character.
        std::size_t length = 0;
        while (length <= maxChars && src[length] != '\0')
            ++length;
        n = platform::utf8PrefixLength({src, length}, maxChars);
        std::memcpy(dst, src, n);
    }
    dst[n] = '\0';
    return dst;
}

// Appends src to the string in dst so that the whole stays within maxChars characters.
inline char* vst_strncat(char* dst, const char* src, std::size_t maxChars) {
    if (!dst)
        return dst;
    std::size_t used = 0;
    while (used < maxChars && dst[used] != '\0')
        ++used;
    vst_strncpy(dst + used, src, maxChars - used);
    return dst;
}
