#pragma once
// Fixed-capacity texts of the description records: at most capacity - 1 bytes and a NUL.
#include <cstddef>
#include <string_view>

// Stores text into dst, cut to capacity - 1 bytes. A capacity of 0 writes nothing.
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
