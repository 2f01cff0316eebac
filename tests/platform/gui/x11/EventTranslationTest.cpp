// X input to toolkit flags and host key codes, without a server.

// gtest before Xlib, whose macros (None, Bool, Status) break its declarations.
#include <gtest/gtest.h>

#include "platform/gui/KeyCodes.h"
#include "platform/gui/x11/EventTranslation.h"

#include <X11/X.h>
#include <X11/keysym.h>

using namespace gui::x11;

namespace {

TEST(X11EventTranslation, ButtonsAndModifiers) {
    EXPECT_EQ(buttonFlag(Button1), kLButton);
    EXPECT_EQ(buttonFlag(Button2), kMButton);
    EXPECT_EQ(buttonFlag(Button3), kRButton);
    EXPECT_EQ(buttonFlag(Button4), 0);
    EXPECT_EQ(buttonFlag(8), 0); // "back" buttons are not ours

    EXPECT_EQ(modifierFlags(ShiftMask | ControlMask | Mod1Mask), kShift | kControl | kAlt);
    // Caps and Num Lock, and the buttons, are no modifiers.
    EXPECT_EQ(modifierFlags(LockMask | Mod2Mask | Button1Mask), 0);
    EXPECT_EQ(stateFlags(Button1Mask | Button3Mask | ShiftMask), kLButton | kRButton | kShift);
    EXPECT_EQ(stateFlags(Button2Mask), kMButton);

    EXPECT_EQ(wheelDistance(Button4), 1.0f);
    EXPECT_EQ(wheelDistance(Button5), -1.0f);
    EXPECT_FALSE(wheelDistance(Button1));
    EXPECT_FALSE(wheelDistance(6)); // horizontal scrolling is not passed on
}

TEST(X11EventTranslation, KeysBecomeCharactersOrVirtualKeys) {
    struct Case {
        KeySym keysym;
        unsigned int state;
        VstInt32 character;
        unsigned char virt;
        unsigned char modifier;
    };
    const Case kCases[] = {
        {XK_a, 0, 'a', 0, 0},
        {XK_A, ShiftMask, 'A', 0, MODIFIER_SHIFT},
        {XK_5, 0, '5', 0, 0},
        {XK_period, 0, '.', 0, 0},
        {XK_udiaeresis, 0, 0xFC, 0, 0},
        {0x010020AC, 0, 0x20AC, 0, 0}, // the euro sign as a Unicode key symbol
        {XK_space, 0, ' ', gui::vkey::kSpace, 0},
        {XK_BackSpace, 0, 0, gui::vkey::kBack, 0},
        {XK_Tab, 0, 0, gui::vkey::kTab, 0},
        {XK_ISO_Left_Tab, ShiftMask, 0, gui::vkey::kTab, MODIFIER_SHIFT},
        {XK_Return, 0, 0, gui::vkey::kReturn, 0},
        {XK_KP_Enter, 0, 0, gui::vkey::kEnter, 0},
        {XK_Escape, 0, 0, gui::vkey::kEscape, 0},
        {XK_Delete, 0, 0, gui::vkey::kDelete, 0},
        {XK_Home, 0, 0, gui::vkey::kHome, 0},
        {XK_End, 0, 0, gui::vkey::kEnd, 0},
        {XK_Left, ControlMask, 0, gui::vkey::kLeft, MODIFIER_CONTROL},
        {XK_Up, 0, 0, gui::vkey::kUp, 0},
        {XK_Right, Mod1Mask, 0, gui::vkey::kRight, MODIFIER_ALTERNATE},
        {XK_Down, 0, 0, gui::vkey::kDown, 0},
        {XK_KP_Left, 0, 0, gui::vkey::kLeft, 0},
        {XK_KP_7, 0, '7', gui::vkey::kNumpad0 + 7, 0},
        {XK_KP_Subtract, 0, '-', gui::vkey::kSubtract, 0},
        {XK_Page_Up, 0, 0, 15, 0},
        {XK_F1, 0, 0, 40, 0},
        {XK_F12, 0, 0, 51, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "keysym 0x" << std::hex << c.keysym);
        const auto key = keyCode(c.keysym, c.state);
        ASSERT_TRUE(key);
        EXPECT_EQ(key->character, c.character);
        EXPECT_EQ(key->virt, c.virt);
        EXPECT_EQ(key->modifier, c.modifier);
    }
    // Lone modifiers and dead keys are not passed on.
    for (KeySym silent : {XK_Shift_L, XK_Control_R, XK_Alt_L, XK_Caps_Lock, XK_dead_acute})
        EXPECT_FALSE(keyCode(silent, 0)) << std::hex << silent;
}

TEST(X11EventTranslation, DoubleClicksNeedTheSameButtonSoonAndNearby) {
    struct Case {
        const char* what;
        unsigned int button;
        CPoint where;
        uint32_t time;
        bool isDouble;
    };
    // Each case follows a first click of button 1 at (100, 100) at time 1000.
    const Case kCases[] = {
        {"soon and nearby", Button1, {103, 96}, 1400, true},
        {"too late", Button1, {100, 100}, 1401, false},
        {"too far", Button1, {105, 100}, 1100, false},
        {"another button", Button3, {100, 100}, 1100, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        DoubleClickDetector clicks;
        EXPECT_FALSE(clicks.press(Button1, {100, 100}, 1000));
        EXPECT_EQ(clicks.press(c.button, c.where, c.time), c.isDouble);
    }
    // Timestamps wrap after 49 days.
    DoubleClickDetector wrapping;
    EXPECT_FALSE(wrapping.press(Button1, {0, 0}, 0xFFFFFF00u));
    EXPECT_TRUE(wrapping.press(Button1, {0, 0}, 0x00000010u));
    // A third quick press starts a new click, a fourth completes it.
    DoubleClickDetector triple;
    EXPECT_FALSE(triple.press(Button1, {0, 0}, 0));
    EXPECT_TRUE(triple.press(Button1, {0, 0}, 100));
    EXPECT_FALSE(triple.press(Button1, {0, 0}, 200));
    EXPECT_TRUE(triple.press(Button1, {0, 0}, 300));
}

} // namespace
