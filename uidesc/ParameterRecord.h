#pragma once
// One parameter as the description defines it, and the parameter store's entry for it. A flat
// record (no pointers, no owned memory): arrays of it are copied byte for byte. A
// default-constructed record is the built-in default record that every store entry starts from.
#include <cstdint>
#include <type_traits>

// Values of ParameterRecord::style.
enum ParameterStyle : std::int32_t {
    kStyleNone = -1,
    kStyleAutomatable = 0,
    kStyleControlable = 1,
    kStyleExternal = 2,
    kStyleOther = 3,
};

// Bytes of the value of a float parameter; any other size makes a data entry.
constexpr std::int32_t kFloatParameterSize = 4;

struct ParameterRecord {
    std::int32_t m_nIndex = -1;
    float m_fValue = 0.0f;
    float min = 0.0f;
    float max = 1.0f;
    float step = 0.1f;
    char name[64] = {};
    char friendlyName[64] = {};
    char label[64] = {};
    std::int32_t style = kStyleNone;
    std::int32_t m_nNotify = 1;
    std::int32_t size = kFloatParameterSize;
    std::int32_t nTracks = 0;
    float m_fDefault = 0.0f;
    std::int32_t m_nChanged = 1;
    float m_fInvRange = 1.0f;
    // 100, not the 10 that the default range and step would give: only a definition recomputes it.
    float m_fSteps = 100.0f;
    std::int32_t m_nControl = -1;
    char locale[32] = "Ansi";
    std::uint8_t m_bUtf8 = 0;
};

static_assert(std::is_trivially_copyable_v<ParameterRecord>);
static_assert(std::is_standard_layout_v<ParameterRecord>);
