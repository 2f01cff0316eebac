#pragma once
// Fixed-capacity texts of the description records: at most capacity - 1 bytes and a NUL. Texts
// are UTF-8, and a cut never leaves half a character.
#include <cstddef>
#include <string_view>

// What a field of `capacity` bytes keeps of text: the longest prefix of whole characters within
// capacity - 1 bytes. Lookups by name cut the same way, so a long name finds its record.
std::string_view fitRecordText(std::string_view text, std::size_t capacity);

// Stores fitRecordText(text, capacity) and a NUL into dst. A capacity of 0 writes nothing.
void copyRecordText(char* dst, std::size_t capacity, std::string_view text);

template <std::size_t N>
void copyRecordText(char (&dst)[N], std::string_view text) {
    copyRecordText(dst, N, text);
}

// The stored text of a record field, never reading past the field even when it lacks its NUL.
template <std::size_t N>
std::string_view recordText(const char (&src)[N]) {
    std::size_t n = 0;
    while (n < N && src[n] != '\0')
        ++n;
    return {src, n};
}
