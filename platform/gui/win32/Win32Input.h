#pragma once
// Pure mappings from Win32 input messages to the toolkit's mouse flags and the host's key codes.
// The arguments carry the message values (MK_* masks, virtual keys), so the window procedure
// stays a switch and the mapping can be checked without a window.
#include "platform/gui/GuiTypes.h"
#include "platform/vst/VstAbi.h"

#include <cstdint>
#include <optional>

namespace gui::win32 {

// The modifier keys as the window system reports them next to a message.
struct Modifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;
};

// kShift, kControl and kAlt.
long modifierFlags(const Modifiers& modifiers);
// The held buttons of an MK_* mask (as in wParam of the mouse messages), with the modifiers.
long stateFlags(uintptr_t keys, const Modifiers& modifiers);
// kLButton, kMButton or kRButton for a button message (down, up or double click); 0 otherwise.
long buttonFlag(unsigned message);
bool isButtonDown(unsigned message);
bool isButtonUp(unsigned message);
bool isDoubleClick(unsigned message);

// What a WM_KEYDOWN carries to the frame, when it carries anything: the keys that travel as a
// virtual key (some with their character), and Control with a letter or digit, whose WM_CHAR
// would only be a control code. extended: bit 24 of lParam (the keypad's Enter).
struct KeyDown {
    VstKeyCode key{};
    // The key's WM_CHAR, if the message loop makes one, repeats it and must be dropped.
    bool swallowCharacter = false;
};
std::optional<KeyDown> keyDown(unsigned virtualKey, bool extended, const Modifiers& modifiers);
// The key a WM_KEYUP releases: the virtual keys only, since a character's key up names no
// character.
std::optional<VstKeyCode> keyUp(unsigned virtualKey, bool extended, const Modifiers& modifiers);
// A printable character of WM_CHAR (a whole code point); nothing for control codes.
std::optional<VstKeyCode> characterKey(char32_t character, const Modifiers& modifiers);

// Joins the UTF-16 units of WM_CHAR into code points: a high surrogate waits for its partner.
class CharacterJoiner {
public:
    // The code point that this unit completes, if any.
    std::optional<char32_t> push(char16_t unit);

private:
    char16_t high_ = 0;
};

} // namespace gui::win32
