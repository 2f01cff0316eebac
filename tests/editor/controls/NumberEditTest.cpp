// The number edit: reading typed text whatever the locale, clamping, the converters, and entry
// through the frame's keyboard, as the host's key-down reaches it.
#include "ControlsTestSupport.h"

#include "editor/controls/NumberEdit.h"
#include "platform/gui/KeyCodes.h"
#include "platform/gui/controls/ParamDisplay.h"

#include <cstdio>
#include <cstring>
#include <string>

using ctltest::FrameRig;

namespace {

constexpr long kTag = 9;
const CRect kEditRect(10, 10, 110, 30);

CNumberEdit* addEdit(FrameRig& rig, float lo, float hi) {
    auto* edit = new CNumberEdit(kEditRect, &rig.listener, kTag);
    edit->setMin(lo);
    edit->setMax(hi);
    rig.frame->addView(edit);
    return edit;
}

VstKeyCode key(unsigned char virt, unsigned char modifier = 0) {
    return VstKeyCode{0, virt, modifier};
}

void type(CFrame* frame, const char* text) {
    for (const char* p = text; *p; ++p) {
        VstKeyCode k{*p, 0, 0};
        EXPECT_EQ(frame->onKeyDown(k), 1) << *p;
    }
}

void press(CFrame* frame, unsigned char virt, unsigned char modifier = 0) {
    VstKeyCode k = key(virt, modifier);
    EXPECT_EQ(frame->onKeyDown(k), 1) << int{virt};
}

// Focus by a click, then the typed text replaced by text.
void startEntry(FrameRig& rig, CNumberEdit* edit, const char* text) {
    rig.click({50, 20});
    ASSERT_TRUE(edit->isEditing());
    while (!edit->getTypedText().empty())
        press(rig.frame, gui::vkey::kBack);
    type(rig.frame, text);
}

void unitConvert(float value, char* text, void* user) {
    std::snprintf(text, CParamDisplay::kTextSize, "%.1f %s", static_cast<double>(value),
                  static_cast<const char*>(user));
}

} // namespace

TEST(NumberEdit, ReadsTheLeadingNumberWithEitherDecimalPointAndClampsIt) {
    struct Case {
        const char* text;
        float value; // from 7, in [0, 10]
    } cases[] = {
        {"1,5", 1.5f},  {"1.5", 1.5f}, {"12.5 dB", 10.0f}, {" +3", 3.0f}, {"\t4.25Hz", 4.25f},
        {".5", 0.5f},   {"2e0", 2.0f}, {"-4", 0.0f},       {"abc", 7.0f}, {"", 7.0f},
        {"   ", 7.0f},  {"nan", 7.0f}, {"NaN", 7.0f},      {"inf", 7.0f}, {"-infinity", 7.0f},
        {"1e99", 7.0f}, {"+-3", 7.0f}, {"++3", 7.0f},      {"-", 7.0f},   {"dB 3", 7.0f},
    };
    FrameRig rig;
    CNumberEdit* edit = addEdit(rig, 0.0f, 10.0f);
    for (const Case& c : cases) {
        edit->setRealValue(7.0f);
        edit->setText(c.text);
        EXPECT_EQ(edit->getRealValue(), c.value) << '"' << c.text << '"';
        EXPECT_FLOAT_EQ(edit->getValue(), c.value / 10.0f) << '"' << c.text << '"';
        EXPECT_STREQ(edit->getText(), c.text); // kept as given; the caller's text is untouched
    }
    // Whatever the process locale says about decimal points.
    EXPECT_EQ(CNumberEdit::parseNumber("0,25"), 0.25f);
    EXPECT_EQ(CNumberEdit::parseNumber("0.25"), 0.25f);
    EXPECT_FALSE(CNumberEdit::parseNumber(std::string_view("12", 0)));
    EXPECT_TRUE(rig.log.empty()); // setting text is no gesture
}

TEST(NumberEdit, IsANormalisedControlOverItsRange) {
    FrameRig rig;
    CNumberEdit* edit = addEdit(rig, 20.0f, 20000.0f);
    edit->setValue(0.5f);
    EXPECT_EQ(edit->getRealValue(), 10010.0f);
    EXPECT_FLOAT_EQ(edit->getValue(), 0.5f);
    EXPECT_STREQ(edit->getText(), ""); // no converter: nothing stored, "10010.00" drawn
    edit->setValue(1.5f);
    EXPECT_EQ(edit->getRealValue(), 20000.0f);
    edit->setValue(-0.5f);
    EXPECT_EQ(edit->getRealValue(), 20.0f);
    edit->setText("abc");
    EXPECT_EQ(edit->getRealValue(), 20.0f);

    // An empty range answers 0, never NaN.
    edit->setMin(5.0f);
    edit->setMax(5.0f);
    edit->setValue(0.7f);
    EXPECT_EQ(edit->getRealValue(), 5.0f);
    EXPECT_EQ(edit->getValue(), 0.0f);
}

TEST(NumberEdit, ShowsItsValueThroughTheConverter) {
    FrameRig rig;
    CNumberEdit* edit = addEdit(rig, 0.0f, 100.0f);
    char unit[] = "dB";
    edit->setValueConvert(unitConvert, unit);
    edit->setRealValue(12.5f);
    EXPECT_STREQ(edit->getText(), "12.5 dB");
    // What it shows reads back as its value.
    edit->setText(edit->getText());
    EXPECT_EQ(edit->getRealValue(), 12.5f);
    // The converter without user data wins.
    edit->setStringConvert(
        [](float value, char* text) { std::snprintf(text, 16, "%d%%", static_cast<int>(value)); });
    edit->setValue(0.25f);
    EXPECT_STREQ(edit->getText(), "25%");

    // A converter that fills its room and cuts a character: the stored text ends before it.
    edit->setStringConvert([](float, char* text) {
        std::memset(text, 'a', 254);
        text[254] = '\xC3'; // the first byte of a two-byte character
        text[255] = '\0';
    });
    edit->setValue(0.5f);
    EXPECT_EQ(std::string(edit->getText()), std::string(254, 'a'));
}

TEST(NumberEdit, DrawsWhatADisplayDrawsForTheValue) {
    // Without a converter the field shows "%2.2f"; with one, the converter's text.
    for (bool converter : {false, true}) {
        SCOPED_TRACE(converter);
        FrameRig rig(kLinearMode, CRect(0, 0, 120, 40));
        auto* edit = new CNumberEdit(kEditRect, nullptr, 0);
        edit->setMin(20.0f);
        edit->setMax(20000.0f);
        auto* display = new CParamDisplay(kEditRect);
        if (converter) {
            auto hertz = [](float value, char* text) {
                std::snprintf(text, 16, "%.0f Hz", static_cast<double>(value));
            };
            edit->setStringConvert(hertz);
            display->setStringConvert(hertz);
        }
        edit->setValue(0.5f);
        display->setValue(10010.0f);
        rig.frame->addView(display);
        rig.frame->draw();
        const Surface expected = rig.frame->getSurface();
        rig.frame->removeView(display);
        rig.frame->addView(edit);
        rig.frame->draw();
        EXPECT_EQ(rig.frame->getSurface(), expected);
        EXPECT_NE(guitest::countPixels(rig.frame->getSurface(), kBlackCColor), 120 * 40);
        rig.writePng(converter ? "numberedit_hz" : "numberedit_plain");
    }
}

TEST(NumberEdit, TypedEntryThroughTheFrameIsOneEdit) {
    FrameRig rig;
    CNumberEdit* edit = addEdit(rig, 0.0f, 10.0f);
    edit->setRealValue(7.0f);
    rig.click({50, 20});
    EXPECT_EQ(edit->getTypedText(), "7.00"); // entry starts from what the field shows
    while (!edit->getTypedText().empty())
        press(rig.frame, gui::vkey::kBack);
    type(rig.frame, "1,5");
    EXPECT_TRUE(rig.log.empty());
    press(rig.frame, gui::vkey::kReturn);
    EXPECT_FALSE(edit->isEditing());
    rig.expectOneEdit(kTag, 1);
    EXPECT_EQ(edit->getRealValue(), 1.5f);
    EXPECT_FLOAT_EQ(rig.listener.values.at(0), 0.15f);

    struct Case {
        const char* name;
        const char* typed;
        unsigned char finish; // a key, or 0 for a press elsewhere
        float value;          // from 1.5
        bool edits;
    } cases[] = {
        {"enter", "12.5 dB", gui::vkey::kEnter, 10.0f, true},
        {"tab", "4", gui::vkey::kTab, 4.0f, true},
        {"press elsewhere", "3", 0, 3.0f, true},
        {"escape", "3", gui::vkey::kEscape, 1.5f, false},
        {"no number", "abc", gui::vkey::kReturn, 1.5f, false},
        {"same value", "1.50", gui::vkey::kReturn, 1.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edit->setRealValue(1.5f);
        startEntry(rig, edit, c.typed);
        rig.log.clear();
        rig.listener.values.clear();
        if (c.finish)
            press(rig.frame, c.finish);
        else
            rig.click({80, 80});
        EXPECT_FALSE(edit->isEditing());
        EXPECT_EQ(edit->getRealValue(), c.value);
        if (c.edits)
            rig.expectOneEdit(kTag, 1);
        else
            EXPECT_TRUE(rig.log.empty());
    }
}

TEST(NumberEdit, KeysAndWheelStepTheValue) {
    FrameRig rig;
    CNumberEdit* edit = addEdit(rig, 0.0f, 10.0f);
    edit->setSteps(0.1f, 0.01f); // a tenth and a hundredth of the range
    edit->setRealValue(5.0f);
    struct Case {
        const char* name;
        unsigned char virt;
        unsigned char modifier;
        float value;
    } cases[] = {
        {"up", gui::vkey::kUp, 0, 6.0f},
        {"down", gui::vkey::kDown, 0, 5.0f},
        {"shift up", gui::vkey::kUp, MODIFIER_SHIFT, 5.1f},
        {"shift down", gui::vkey::kDown, MODIFIER_SHIFT, 5.0f},
    };
    rig.click({50, 20});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.log.clear();
        press(rig.frame, c.virt, c.modifier);
        EXPECT_NEAR(edit->getRealValue(), c.value, 1e-5f);
        rig.expectOneEdit(kTag, 1);
        // The entry follows the value, so Enter afterwards changes nothing more.
        EXPECT_NEAR(CNumberEdit::parseNumber(edit->getTypedText()).value_or(-1.0f), c.value, 1e-5f);
    }
    // Stepping from what is typed, not from the stored value.
    while (!edit->getTypedText().empty())
        press(rig.frame, gui::vkey::kBack);
    type(rig.frame, "9,5");
    press(rig.frame, gui::vkey::kUp);
    EXPECT_EQ(edit->getRealValue(), 10.0f); // clamped
    rig.log.clear();
    press(rig.frame, gui::vkey::kUp); // at the end: no edit
    EXPECT_TRUE(rig.log.empty());
    press(rig.frame, gui::vkey::kEscape);

    // The wheel steps without entry.
    rig.log.clear();
    EXPECT_TRUE(rig.frame->onWheel({50, 20}, -2.0f, 0));
    EXPECT_NEAR(edit->getRealValue(), 8.0f, 1e-5f);
    rig.expectOneEdit(kTag, 1);
    rig.frame->onWheel({50, 20}, 1.0f, kShift);
    EXPECT_NEAR(edit->getRealValue(), 8.1f, 1e-5f);
    EXPECT_NEAR(rig.listener.values.back(), 0.81f, 1e-6f);
}
