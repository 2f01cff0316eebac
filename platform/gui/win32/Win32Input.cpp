#include "platform/gui/win32/Win32Input.h"

#include "platform/gui/KeyCodes.h"

#include <windows.h>

namespace gui::win32 {

namespace {

// Virtual keys the toolkit's list leaves out, in the host's numbering.
constexpr unsigned char kVirtPageUp = 15;
constexpr unsigned char kVirtPageDown = 16;
constexpr unsigned char kVirtF1 = 40;

unsigned char keyModifiers(const Modifiers& m) {
    unsigned char bits = 0;
    if (m.shift)
        bits |= MODIFIER_SHIFT;
    if (m.alt)
        bits |= MODIFIER_ALTERNATE;
    if (m.control)
        bits |= MODIFIER_CONTROL;
    return bits;
}

struct VirtualKey {
    unsigned vk;
    unsigned char virt;
    char character;
};

constexpr VirtualKey kVirtualKeys[] = {
    {VK_BACK, vkey::kBack, 0},           {VK_TAB, vkey::kTab, 0},
    {VK_RETURN, vkey::kReturn, 0},       {VK_ESCAPE, vkey::kEscape, 0},
    {VK_SPACE, vkey::kSpace, ' '},       {VK_DELETE, vkey::kDelete, 0},
    {VK_HOME, vkey::kHome, 0},           {VK_END, vkey::kEnd, 0},
    {VK_LEFT, vkey::kLeft, 0},           {VK_UP, vkey::kUp, 0},
    {VK_RIGHT, vkey::kRight, 0},         {VK_DOWN, vkey::kDown, 0},
    {VK_PRIOR, kVirtPageUp, 0},          {VK_NEXT, kVirtPageDown, 0},
    {VK_MULTIPLY, vkey::kMultiply, '*'}, {VK_ADD, vkey::kAdd, '+'},
    {VK_SUBTRACT, vkey::kSubtract, '-'}, {VK_DECIMAL, vkey::kDecimal, '.'},
    {VK_DIVIDE, vkey::kDivide, '/'},
};

std::optional<VstKeyCode> virtualKeyCode(unsigned vk, bool extended, const Modifiers& modifiers) {
    VstKeyCode key{0, 0, keyModifiers(modifiers)};
    if (vk == VK_RETURN && extended) {
        key.virt = vkey::kEnter;
        return key;
    }
    for (const VirtualKey& v : kVirtualKeys) {
        if (v.vk == vk) {
            key.virt = v.virt;
            key.character = v.character;
            return key;
        }
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) {
        const auto digit = static_cast<unsigned char>(vk - VK_NUMPAD0);
        key.virt = static_cast<unsigned char>(vkey::kNumpad0 + digit);
        key.character = '0' + digit;
        return key;
    }
    if (vk >= VK_F1 && vk <= VK_F12) {
        key.virt = static_cast<unsigned char>(kVirtF1 + (vk - VK_F1));
        return key;
    }
    return std::nullopt;
}

} // namespace

long modifierFlags(const Modifiers& modifiers) {
    long flags = 0;
    if (modifiers.shift)
        flags |= kShift;
    if (modifiers.control)
        flags |= kControl;
    if (modifiers.alt)
        flags |= kAlt;
    return flags;
}

long stateFlags(uintptr_t keys, const Modifiers& modifiers) {
    long flags = modifierFlags(modifiers);
    if (keys & MK_LBUTTON)
        flags |= kLButton;
    if (keys & MK_MBUTTON)
        flags |= kMButton;
    if (keys & MK_RBUTTON)
        flags |= kRButton;
    return flags;
}

long buttonFlag(unsigned message) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
        return kLButton;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        return kMButton;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        return kRButton;
    default:
        return 0;
    }
}

bool isButtonDown(unsigned message) {
    return message == WM_LBUTTONDOWN || message == WM_MBUTTONDOWN || message == WM_RBUTTONDOWN ||
           isDoubleClick(message);
}

bool isButtonUp(unsigned message) {
    return message == WM_LBUTTONUP || message == WM_MBUTTONUP || message == WM_RBUTTONUP;
}

bool isDoubleClick(unsigned message) {
    return message == WM_LBUTTONDBLCLK || message == WM_MBUTTONDBLCLK ||
           message == WM_RBUTTONDBLCLK;
}

std::optional<KeyDown> keyDown(unsigned virtualKey, bool extended, const Modifiers& modifiers) {
    if (auto key = virtualKeyCode(virtualKey, extended, modifiers))
        return KeyDown{*key, key->character != 0};
    // Control with a letter or digit: WM_CHAR would bring a control code (or nothing), so the
    // key goes as its character here. Control and Alt together is AltGr, which types characters.
    const bool letter = virtualKey >= 'A' && virtualKey <= 'Z';
    const bool digit = virtualKey >= '0' && virtualKey <= '9';
    if (modifiers.control && !modifiers.alt && (letter || digit)) {
        const auto c = static_cast<VstInt32>(letter ? virtualKey - 'A' + 'a' : virtualKey);
        return KeyDown{VstKeyCode{c, 0, keyModifiers(modifiers)}, true};
    }
    return std::nullopt;
}

std::optional<VstKeyCode> keyUp(unsigned virtualKey, bool extended, const Modifiers& modifiers) {
    return virtualKeyCode(virtualKey, extended, modifiers);
}

std::optional<VstKeyCode> characterKey(char32_t character, const Modifiers& modifiers) {
    if (character < 0x20 || character == 0x7F || (character >= 0x80 && character < 0xA0))
        return std::nullopt;
    return VstKeyCode{static_cast<VstInt32>(character), 0, keyModifiers(modifiers)};
}

std::optional<char32_t> CharacterJoiner::push(char16_t unit) {
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        high_ = unit;
        return std::nullopt;
    }
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
        const char16_t high = high_;
        high_ = 0;
        if (!high)
            return std::nullopt; // a lone low half names nothing
        return static_cast<char32_t>(0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
    }
    high_ = 0;
    return unit;
}

} // namespace gui::win32
