/*
 * Range-checks library versions and renders them as text.
 */
#include "dsp/LibraryVersion.h"

#include <cstdio>

namespace standardLib {

bool isVersionSupported(const LibraryVersion& v) {
    return kStandardLibOldestSupported <= v && v <= kStandardLibNewestSupported;
}

std::string formatVersion(const LibraryVersion& v) {
    // Longest case is 51 bytes: four 11-character integers, six separator characters, terminator.
    char text[64];
    std::snprintf(text, sizeof text, "%d. %d. %d. %d", v.year, v.month, v.day, v.build);
    return text;
}

} // namespace standardLib
