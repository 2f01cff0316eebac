/*
 * Exercises the text field and the value display inside a frame, with key and mouse events sent to
 * the frame as a host would send them. A press on the field gives it the focus and starts an
 * entry; typed keys change a working text, and the stored text follows when the entry is committed
 * by Return or by a press elsewhere. EditRig's editor and listener share one log, so an empty log
 * proves that nobody was told of anything.
 */
#include "ViewsTestSupport.h"

#include "platform/gui/KeyCodes.h"
#include "platform/gui/controls/ParamDisplay.h"
#include "platform/gui/controls/TextEdit.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>

using namespace viewtest;

namespace {

// Sets the character alone; virtualKey() does the reverse, so a test states which of the two ways
// a key arrives.
VstKeyCode character(char c) {
    return VstKeyCode{c, 0, 0};
}

VstKeyCode virtualKey(unsigned char virt) {
    return VstKeyCode{0, virt, 0};
}

// The second view lies below the field and gives the tests somewhere else to press. The log is
// declared before the editor and the listener that use it, and the frame after all three.
struct EditRig {
    EditRig() : editor(log), listener(log) {
        edit = new CTextEdit(CRect(10, 10, 90, 30), &listener, 4, "old");
        frame.addView(edit);
        frame.addView(new SolidView(CRect(0, 50, 100, 60), kGreyCColor));
    }
    // Adds up the frame's answers, 1 for a key used and -1 for one refused, so the sum equals the
    // length of the text when each key was taken.
    long type(const char* text) {
        long used = 0;
        for (const char* c = text; *c; ++c) {
            VstKeyCode key = character(*c);
            used += frame.onKeyDown(key);
        }
        return used;
    }
    long press(unsigned char virt) {
        VstKeyCode key = virtualKey(virt);
        return frame.onKeyDown(key);
    }

    Log log;
    RecordingEditor editor;
    RecordingListener listener;
    CFrame frame{CRect(0, 0, 100, 60), nullptr, &editor};
    CTextEdit* edit;
};

TEST(TextEdit, KeysGoToItOnlyWhileItHasTheFocus) {
    EditRig rig;
    VstKeyCode key = character('x');
    EXPECT_EQ(rig.frame.onKeyDown(key), -1);
    // The answer says that no move or release is wanted, which is why these tests never send a
    // release after a press.
    EXPECT_EQ(rig.frame.onMouseDown(CPoint(20, 20), kLButton),
              kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    EXPECT_EQ(rig.frame.getFocusView(), rig.edit);
    EXPECT_TRUE(rig.edit->isEditing());
    EXPECT_EQ(rig.edit->getTypedText(), "old");
    EXPECT_EQ(rig.type("ab"), 2);
    EXPECT_EQ(rig.edit->getTypedText(), "oldab");
    EXPECT_STREQ(rig.edit->getText(), "old"); // not stored before the commit
    // Having the focus isn't enough: a key the field has no use for is still reported as unused.
    EXPECT_EQ(rig.press(gui::vkey::kUp), -1); // not a key for text
    EXPECT_TRUE(rig.log.empty());
}

TEST(TextEdit, EditingKeysAndEnterCommitAsOneEdit) {
    EditRig rig;
    rig.frame.onMouseDown(CPoint(20, 20), kLButton);
    // A step either types text or presses one virtual key, and then states the working text and
    // the caret. The steps build on each other, so their order matters. Near the end the caret
    // stands before the 5 in "d 1,5": the decimal key, numpad 7 and space are inserted there in
    // turn, giving "d 1,.7 5" with the caret at 7.
    struct Step {
        unsigned char virt;
        const char* text;
        const char* typed;
        std::size_t caret;
    } steps[] = {
        {gui::vkey::kBack, nullptr, "ol", 2},
        {0, "d 1,5", "old 1,5", 7},
        {gui::vkey::kHome, nullptr, "old 1,5", 0},
        {gui::vkey::kDelete, nullptr, "ld 1,5", 0},
        {gui::vkey::kRight, nullptr, "ld 1,5", 1},
        {gui::vkey::kBack, nullptr, "d 1,5", 0},
        {gui::vkey::kEnd, nullptr, "d 1,5", 5},
        {gui::vkey::kLeft, nullptr, "d 1,5", 4},
        {gui::vkey::kDecimal, nullptr, "d 1,.5", 5},
        {gui::vkey::kNumpad0 + 7, nullptr, "d 1,.75", 6},
        {gui::vkey::kSpace, nullptr, "d 1,.7 5", 7},
    };
    for (const Step& s : steps) {
        if (s.text)
            rig.type(s.text);
        else
            EXPECT_EQ(rig.press(s.virt), 1);
        EXPECT_EQ(rig.edit->getTypedText(), s.typed);
        EXPECT_EQ(rig.edit->getCaret(), s.caret);
    }
    EXPECT_EQ(rig.press(gui::vkey::kReturn), 1);
    EXPECT_FALSE(rig.edit->isEditing());
    EXPECT_EQ(rig.frame.getFocusView(), nullptr);
    EXPECT_STREQ(rig.edit->getText(), "d 1,.7 5");
    // Eleven steps of editing still reach the editor and the listener as a single change between
    // one begin and one end.
    EXPECT_EQ(rig.log,
              (Log{"listener-begin 4", "begin 4", "changed 4", "end 4", "listener-end 4"}));
}

TEST(TextEdit, EscapeCancelsAndAnUnchangedTextTellsNobody) {
    EditRig rig;
    rig.frame.onMouseDown(CPoint(20, 20), kLButton);
    rig.type("zzz");
    rig.press(gui::vkey::kEscape);
    EXPECT_STREQ(rig.edit->getText(), "old");
    rig.frame.onMouseDown(CPoint(20, 20), kLButton);
    // The entry is committed, but since the text equals the stored one not even a begin is logged.
    rig.press(gui::vkey::kEnter); // same text again
    EXPECT_TRUE(rig.log.empty());
}

TEST(TextEdit, PressElsewhereCommitsThroughTheConverter) {
    EditRig rig;
    void* seen = nullptr;
    // A lambda passed as a plain function pointer can't capture, so it reports through a static.
    // That outlives the test and is cleared before use, in case the test is repeated in one
    // process.
    static void* userSeen;
    userSeen = nullptr;
    rig.edit->setTextEditConvert2(
        [](char* input, char* output, void* user) {
            userSeen = user;
            for (std::size_t i = 0; input[i]; ++i)
                output[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(input[i])));
        },
        &seen);
    // The address of seen serves as a recognisable user pointer; what the variable holds is never
    // read.
    rig.frame.onMouseDown(CPoint(20, 20), kLButton);
    rig.type("er");
    // (50, 55) is inside the lower view. The entry has to be committed and converted by the time
    // this press returns.
    rig.frame.onMouseDown(CPoint(50, 55), kLButton); // on the other view
    EXPECT_FALSE(rig.edit->isEditing());
    EXPECT_STREQ(rig.edit->getText(), "OLDER");
    EXPECT_EQ(userSeen, &seen);
    EXPECT_EQ(std::count(rig.log.begin(), rig.log.end(), "changed 4"), 1);
}

TEST(TextEdit, TextIsLimitedAndTypingShowsInTheField) {
    EditRig rig;
    const std::string longText(300, 'a');
    rig.edit->setText(longText.c_str());
    EXPECT_EQ(std::strlen(rig.edit->getText()), CTextEdit::kMaxText);
    rig.frame.onMouseDown(CPoint(20, 20), kLButton);
    // A full field still counts the key as used, although the text doesn't grow.
    EXPECT_EQ(rig.type("b"), 1);
    EXPECT_EQ(rig.edit->getTypedText().size(), CTextEdit::kMaxText); // full: nothing added

    // A multi-byte character goes in whole and Backspace takes it out whole.
    rig.edit->setText("");
    // Ends the entry left open above, so that the next press starts a fresh one from the empty
    // stored text.
    rig.press(gui::vkey::kEscape);
    rig.frame.onMouseDown(CPoint(20, 20), kLButton);
    VstKeyCode e{0xE9, 0, 0};
    rig.frame.onKeyDown(e);
    // The character 0xE9 takes two bytes in UTF-8. Backspace has to remove both, as taking one
    // would leave the lone byte C3.
    EXPECT_EQ(rig.edit->getTypedText(), "\xC3\xA9");
    rig.press(gui::vkey::kBack);
    EXPECT_EQ(rig.edit->getTypedText(), "");

    // The typed text, not the stored one, is what the field shows.
    rig.edit->setFontColor(kWhiteCColor);
    rig.frame.draw();
    // A copy, taken after the colour was set and drawn, so that a difference found later comes
    // from the typing.
    const Surface before = rig.frame.getSurface();
    rig.type("WWWW");
    // No draw() is called here: idle() has to repaint what the typing made out of date.
    rig.frame.idle();
    EXPECT_FALSE(guitest::changedBounds(before, rig.frame.getSurface()).isEmpty());
    // The rig's pointer to the field isn't used after this. The empty log also covers the
    // setText() calls and the escaped entry above.
    rig.frame.removeView(rig.edit); // leaving ends entry without a commit
    EXPECT_EQ(rig.frame.getFocusView(), nullptr);
    EXPECT_TRUE(rig.log.empty());
}

TEST(ParamDisplay, ShowsTheValueThroughItsConverter) {
    CFrame frame(CRect(0, 0, 80, 20), nullptr, nullptr);
    auto* display = new CParamDisplay(CRect(0, 0, 80, 20));
    frame.addView(display);
    char text[CParamDisplay::kTextSize] = {};
    display->formatValue(0.5f, text);
    // With no converter set, a value is shown with two decimals.
    EXPECT_STREQ(text, "0.50");
    display->setStringConvert(
        [](float v, char* out) { std::snprintf(out, 16, "%d dB", static_cast<int>(v)); });
    display->formatValue(-6.0f, text);
    EXPECT_STREQ(text, "-6 dB");
    static int user = 0;
    display->setStringConvert2(
        [](float v, char* out, void* u) {
            std::snprintf(out, 16, "%g%d", static_cast<double>(v), *static_cast<int*>(u));
        },
        &user);
    // Set after the converter was registered, so the 9 in "29" shows that the user pointer is
    // followed on each call and not read once in advance.
    user = 9;
    display->formatValue(2.0f, text);
    EXPECT_STREQ(text, "29"); // the converter with user data wins

    display->setBackColor(CColor{10, 20, 30, 255});
    display->setFontColor(kWhiteCColor);
    frame.draw();
    // The corner lies clear of the text and shows the plain background; the count below finds the
    // text by its colour.
    EXPECT_EQ(frame.getSurface().pixel(0, 0), (CColor{10, 20, 30, 255}));
    EXPECT_GT(guitest::countPixels(frame.getSurface(), kWhiteCColor), 0);
    // Displays ignore the mouse.
    EXPECT_EQ(frame.onMouseDown(CPoint(5, 5), kLButton), kMouseEventNotHandled);
}

} // namespace
