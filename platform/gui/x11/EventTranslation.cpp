/*
 * Translates X state masks, button numbers and key symbols into the toolkit's mouse flags and the
 * host's key codes. A key symbol is tried against the table first, then the keypad digits and
 * function keys, and last as a printable character; a key that matches none of these gives no
 * result. Button flags and modifiers are worked out separately, so that callers can combine them.
 * Only DoubleClickDetector remembers anything between calls.
 */
#include "platform/gui/x11/EventTranslation.h"

#include "platform/gui/KeyCodes.h"

#include <X11/X.h>
#include <X11/keysym.h>

#include <cstdlib>

namespace gui::x11 {

namespace {

// Virtual keys the toolkit's list leaves out, in the host's numbering.
constexpr unsigned char kVirtPageUp = 15;
constexpr unsigned char kVirtPageDown = 16;
constexpr unsigned char kVirtF1 = 40;

// The host's MODIFIER_* bits, a different set from the toolkit flags that modifierFlags gives.
// Both take Mod1 as Alt.
unsigned char keyModifiers(unsigned int state) {
    unsigned char bits = 0;
    if (state & ShiftMask)
        bits |= MODIFIER_SHIFT;
    if (state & Mod1Mask)
        bits |= MODIFIER_ALTERNATE;
    if (state & ControlMask)
        bits |= MODIFIER_CONTROL;
    return bits;
}

// Keys that travel as a virtual key; some also carry their character.
struct VirtualKey {
    unsigned long keysym;
    unsigned char virt;
    char character;
};

// Searched before the character ranges, so space gets its virtual key here; keysymCharacter alone
// would return it as a bare character.
constexpr VirtualKey kVirtualKeys[] = {
    {XK_BackSpace, vkey::kBack, 0},
    {XK_Tab, vkey::kTab, 0},
    {XK_ISO_Left_Tab, vkey::kTab, 0}, // Shift+Tab on most keymaps
    {XK_Return, vkey::kReturn, 0},
    {XK_KP_Enter, vkey::kEnter, 0},
    {XK_Escape, vkey::kEscape, 0},
    {XK_space, vkey::kSpace, ' '},
    {XK_Delete, vkey::kDelete, 0},
    {XK_KP_Delete, vkey::kDelete, 0},
    {XK_Home, vkey::kHome, 0},
    {XK_KP_Home, vkey::kHome, 0},
    {XK_End, vkey::kEnd, 0},
    {XK_KP_End, vkey::kEnd, 0},
    {XK_Left, vkey::kLeft, 0},
    {XK_KP_Left, vkey::kLeft, 0},
    {XK_Up, vkey::kUp, 0},
    {XK_KP_Up, vkey::kUp, 0},
    {XK_Right, vkey::kRight, 0},
    {XK_KP_Right, vkey::kRight, 0},
    {XK_Down, vkey::kDown, 0},
    {XK_KP_Down, vkey::kDown, 0},
    {XK_Page_Up, kVirtPageUp, 0},
    {XK_KP_Page_Up, kVirtPageUp, 0},
    {XK_Page_Down, kVirtPageDown, 0},
    {XK_KP_Page_Down, kVirtPageDown, 0},
    {XK_KP_Multiply, vkey::kMultiply, '*'},
    {XK_KP_Add, vkey::kAdd, '+'},
    {XK_KP_Subtract, vkey::kSubtract, '-'},
    {XK_KP_Decimal, vkey::kDecimal, '.'},
    {XK_KP_Divide, vkey::kDivide, '/'},
};

// The Unicode character of a printable key symbol, or 0.
VstInt32 keysymCharacter(unsigned long keysym) {
    if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF))
        return static_cast<VstInt32>(keysym); // Latin-1 symbols are their own code points
    // Symbols with 0x01 in the top byte carry a Unicode code point in the low 24 bits: 0x010020AC
    // gives 0x20AC, the euro sign.
    if ((keysym & 0xFF000000UL) == 0x01000000UL)
        return static_cast<VstInt32>(keysym & 0x00FFFFFFUL);
    return 0;
}

} // namespace

long modifierFlags(unsigned int state) {
    long flags = 0;
    if (state & ShiftMask)
        flags |= kShift;
    if (state & ControlMask)
        flags |= kControl;
    if (state & Mod1Mask)
        flags |= kAlt;
    return flags;
}

long stateFlags(unsigned int state) {
    long flags = modifierFlags(state);
    if (state & Button1Mask)
        flags |= kLButton;
    if (state & Button2Mask)
        flags |= kMButton;
    if (state & Button3Mask)
        flags |= kRButton;
    return flags;
}

// X reports the buttons held just before an event, so a press is missing from its own state mask
// and has to be named from its button number.
long buttonFlag(unsigned int button) {
    switch (button) {
    case Button1:
        return kLButton;
    case Button2:
        return kMButton;
    case Button3:
        return kRButton;
    default:
        return 0;
    }
}

std::optional<float> wheelDistance(unsigned int button) {
    if (button == Button4)
        return 1.0f;
    if (button == Button5)
        return -1.0f;
    return std::nullopt;
}

std::optional<VstKeyCode> keyCode(unsigned long keysym, unsigned int state) {
    VstKeyCode key{0, 0, keyModifiers(state)};
    for (const VirtualKey& v : kVirtualKeys) {
        if (v.keysym == keysym) {
            key.virt = v.virt;
            key.character = v.character;
            return key;
        }
    }
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9) {
        // XK_KP_3 gives digit 3, so kNumpad0 + 3 with the character '3'.
        const auto digit = static_cast<unsigned char>(keysym - XK_KP_0);
        key.virt = static_cast<unsigned char>(vkey::kNumpad0 + digit);
        key.character = '0' + digit;
        return key;
    }
    if (keysym >= XK_F1 && keysym <= XK_F12) {
        // Both numberings run without gaps: F5 gives 40 + 4 = 44.
        key.virt = static_cast<unsigned char>(kVirtF1 + (keysym - XK_F1));
        return key;
    }
    key.character = keysymCharacter(keysym);
    // Lone modifiers such as Shift end here, having neither a virtual key nor a character.
    if (key.character == 0)
        return std::nullopt;
    return key;
}

bool DoubleClickDetector::press(unsigned int button, CPoint where, uint32_t time) {
    // The unsigned subtraction survives the wrap of the server's clock: from 0xFFFFFF00 to 0x64 is
    // 356 ms, still within the interval. Distance is checked per axis, so a press 4 off in both x
    // and y still counts.
    const bool isDouble = havePrevious_ && button == button_ && time - time_ <= kMaxIntervalMs &&
                          std::abs(where.x - where_.x) <= kMaxDistance &&
                          std::abs(where.y - where_.y) <= kMaxDistance;
    // After a double click the next press is a first click again.
    havePrevious_ = !isDouble;
    button_ = button;
    where_ = where;
    time_ = time;
    return isDouble;
}

} // namespace gui::x11
