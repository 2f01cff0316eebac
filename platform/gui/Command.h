#pragma once
// A command notice from a native child window (a button press, say), as the window system
// delivers it to the frame. The frame offers it to its direct children, which pick out their own.
#include <cstdint>

struct CCommand {
    void* window = nullptr; // the native window that sent it, if known
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;

    // The sending child's identifier and its notification code (0: clicked).
    uint16_t id() const { return static_cast<uint16_t>(wParam & 0xFFFF); }
    uint16_t code() const { return static_cast<uint16_t>((wParam >> 16) & 0xFFFF); }

    static uintptr_t makeParam(uint16_t id, uint16_t code) {
        return static_cast<uintptr_t>(id) | (static_cast<uintptr_t>(code) << 16);
    }
};
