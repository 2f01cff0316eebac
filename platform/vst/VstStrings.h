#pragma once
// Bounded copies for text handed to a host: the host owns the buffer and only promises its
// nominal size, so every copy stops at maxChars characters and always ends with a NUL.
#include <cstddef>
#include <cstring>

// Copies at most maxChars bytes of src and a NUL (maxChars + 1 bytes at most). Texts are UTF-8:
// a cut never splits a character, it drops the character that would not fit whole. A null src
// writes an empty string; a null dst writes nothing. Answers dst.
inline char* vst_strncpy(char* dst, const char* src, std::size_t maxChars) {
    if (!dst)
        return dst;
    std::size_t i = 0;
    if (src) {
        while (i < maxChars && src[i] != '\0')
            ++i;
        // src[i] is the first byte left out; a continuation byte there means the character it
        // belongs to started before the cut.
        if (src[i] != '\0')
            while (i > 0 && (static_cast<unsigned char>(src[i]) & 0xC0) == 0x80)
                --i;
        std::memcpy(dst, src, i);
    }
    dst[i] = '\0';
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
