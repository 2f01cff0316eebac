#pragma once
// Pure mappings from X input to the toolkit's mouse flags and the host's key codes. Integer
// arguments carry the X values (button numbers, state masks, key symbols) so no Xlib type leaks.
#include "platform/gui/GuiTypes.h"
#include "platform/vst/VstAbi.h"

#include <cstdint>
#include <optional>

namespace gui::x11 {

// kShift, kControl and kAlt from an X state mask.
long modifierFlags(unsigned int state);
// The pressed buttons of an X state mask (as in a motion event), with the modifiers.
long stateFlags(unsigned int state);
// kLButton, kMButton or kRButton for X buttons 1, 2 and 3; 0 for any other button.
long buttonFlag(unsigned int button);
// +1 (up, button 4) or -1 (down, button 5); nothing for other buttons.
std::optional<float> wheelDistance(unsigned int button);

// The key as the host would hand it over: printable keys in `character`, the rest as a virtual
// key; modifiers as MODIFIER_* bits. Nothing for keys we do not pass on (lone modifiers, say).
std::optional<VstKeyCode> keyCode(unsigned long keysym, unsigned int state);

// Tells a second press of the same button near the first, in time, from a new click.
class DoubleClickDetector {
public:
    static constexpr uint32_t kMaxIntervalMs = 400;
    static constexpr CCoord kMaxDistance = 4;

    // time is the X server's millisecond timestamp; answers whether this press completes a
    // double click. A third press starts over.
    bool press(unsigned int button, CPoint where, uint32_t time);

private:
    bool havePrevious_ = false;
    unsigned int button_ = 0;
    CPoint where_;
    uint32_t time_ = 0;
};

} // namespace gui::x11
