/*
 * Copies a text into a fixed buffer, cut to fit and NUL-terminated, even when the two overlap.
 */
#include "uidesc/RecordText.h"

#include <algorithm>
#include <cstring>

void copyRecordText(char* dst, std::size_t capacity, std::string_view text) {
    if (capacity == 0)
        return;
    const std::size_t n = std::min(text.size(), capacity - 1);
    std::memmove(dst, text.data(), n);
    dst[n] = '\0';
}
