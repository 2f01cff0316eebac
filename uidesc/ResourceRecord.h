#pragma once
// One image resource that the description names. Stays inside the reader; only its identifier
// leaves it.
#include <cstdint>
#include <string>

struct ResourceRecord {
    std::string name;
    std::string path;
    // "BITMAP", "PNG", "CURSOR" or "ICON".
    std::string m_strType;
    // Module resource identifier; -1 until the reader assigns one.
    std::int32_t id = -1;
};
