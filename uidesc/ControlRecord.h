#pragma once
// One control of the layout (one child element of a template). A flat record: the editor copies
// the whole list byte for byte. A default-constructed record holds what a control has before its
// attributes are read.
#include <cstdint>
#include <type_traits>

struct ControlRecord {
    // x, y, width, height; a width or height of -1 is taken from the control's bitmap.
    std::int32_t size[4] = {0, 0, -1, -1};
    // The number of control records that existed when this one was made.
    std::int32_t iControlTag = -1;
    std::int32_t parameter = -1;
    std::int32_t background = -1;
    std::int32_t handle = -1;
    std::int32_t handleOver = -1;
    std::int32_t backgroundOver = -1;
    std::int32_t m_nGroupIndex = -1;
    std::int32_t fontsize = -1;
    // -1: directly in the frame.
    std::int32_t m_nContainer = -1;
    std::int32_t drawMode = 0;
    std::int32_t m_nToolTipWidth = 0;
    std::int32_t m_nToolTipHeight = 0;
    float alpha = 1.0f;
    // Logarithm base of the logarithmic knobs.
    float base = 2.0f;
    char group[64] = {};
    char name[64] = {};
    char m_szType[64] = {};
    char style[64] = {};
    char ButtonText[64] = {};
    char ToolTip[255] = {};
    char m_szReserved[64] = {};
    char fgColor[32] = {};
    char bgColor[32] = {};
    std::uint8_t m_bNormalized = 0;
    std::uint8_t m_bPolled = 0;
    std::uint8_t m_bHasToolTip = 0;
};

static_assert(std::is_trivially_copyable_v<ControlRecord>);
static_assert(std::is_standard_layout_v<ControlRecord>);
