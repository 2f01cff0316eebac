#pragma once
// The library's version, and the range of versions that code built against it may carry.
#include <cstdint>
#include <string>

namespace standardLib {

struct LibraryVersion {
    std::int32_t year;
    std::int32_t month;
    std::int32_t day;
    std::int32_t build;

    // Field by field in record order, each as a signed integer.
    friend constexpr auto operator<=>(const LibraryVersion&, const LibraryVersion&) = default;
};

inline constexpr LibraryVersion kStandardLibVersion{2007, 10, 15, 0};
// Both bounds are inclusive; today only the exact version is accepted.
inline constexpr LibraryVersion kStandardLibOldestSupported = kStandardLibVersion;
inline constexpr LibraryVersion kStandardLibNewestSupported = kStandardLibVersion;

bool isVersionSupported(const LibraryVersion& v);

// "%d. %d. %d. %d"
std::string formatVersion(const LibraryVersion& v);

} // namespace standardLib
