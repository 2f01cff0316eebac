#include "uidesc/RecordText.h"

#include "platform/Utf8Prefix.h"

#include <cstring>

std::string_view fitRecordText(std::string_view text, std::size_t capacity) {
    return text.substr(0, capacity == 0 ? 0 : platform::utf8PrefixLength(text, capacity - 1));
}

void copyRecordText(char* dst, std::size_t capacity, std::string_view text) {
    if (capacity == 0)
        return;
    const std::string_view kept = fitRecordText(text, capacity);
    std::memmove(dst, kept.data(), kept.size());
    dst[kept.size()] = '\0';
}
