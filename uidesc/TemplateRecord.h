#pragma once
// One template element. Stays inside the reader.
#include <cstdint>
#include <string>

struct TemplateRecord {
    std::string name;
    // Name of the resource drawn as the editor's background.
    std::string background;
    // -1 until the reader assigns one.
    std::int32_t m_nId = -1;
};
