// CVstWButton in a headless frame, clicked through the frame's mouse entry points: the drawn
// native button sends its command, the frame forwards it, the control toggles its value and tells
// its listener without any edit reaching the host.
#include "ButtonTestSupport.h"

#include "editor/controls/VstWButton.h"
#include "platform/gui/DrawContext.h"
#include "platform/gui/nativebutton/DrawnButton.h"

#include <gtest/gtest.h>

#include <thread>

using namespace buttontest;

namespace {

// Adds a button as the editor does: built with the frame, then added to it.
CVstWButton* addButton(Rig& rig, const CRect& r, int tag, int kind, const char* caption = "Listen",
                       const char* tooltip = "") {
    // The constructor gets the frame because the native button is made there. addView then takes
    // over the control, so tests do not delete it.
    auto* button = new CVstWButton(r, &rig.listener, rig.frame, tag, caption, kind, tooltip);
    rig.frame->addView(button);
    return button;
}

gui::DrawnButton& drawn(const CVstWButton* button) {
    // Only for controls built with a frame: without one getNativeButton() is null and this would
    // dereference it.
    return *static_cast<gui::DrawnButton*>(button->getNativeButton()->nativeHandle());
}

void clickOn(Rig& rig, const CVstWButton* button) {
    // The click goes through the frame to whatever lies on top at that point. This is normally the
    // native button, which covers the control's area, so the control is reached by a command and
    // not by the mouse.
    click(*rig.frame, centre(button->getViewSize()));
}

// The check box glyph of a check box at r, as drawn: left, vertically centred.
CRect checkGlyph(const CRect& r) {
    // The glyph is 13 by 13. Callers inset it by 2 on each side, leaving 9 by 9 pixels inside the
    // border, which is room enough for the 7x7 mark.
    return CRect::fromSize(r.left, r.top + (r.height() - 13) / 2, 13, 13);
}

} // namespace

TEST(VstWButton, ACheckBoxClickTogglesAndTellsTheListenerOnceWithNoEditForTheHost) {
    Rig rig;
    CVstWButton* box = addButton(rig, CRect(10, 10, 110, 30), 4, CVstWButton::kCheckBox);
    clickOn(rig, box);
    EXPECT_EQ(box->getValue(), 1.0f);
    EXPECT_TRUE(box->getNativeButton()->isChecked());
    // The host's edits would go into this same log as "host-begin" and "host-end". Comparing the
    // whole log therefore checks both the order of the three notices and that no edit reached the
    // host.
    EXPECT_EQ(rig.log, (Log{"begin 4", "changed 4", "end 4"}));

    rig.log.clear();
    clickOn(rig, box);
    EXPECT_EQ(box->getValue(), 0.0f);
    EXPECT_FALSE(box->getNativeButton()->isChecked());
    EXPECT_EQ(rig.log, (Log{"begin 4", "changed 4", "end 4"}));
    EXPECT_EQ(rig.listener.values, (std::vector<float>{1.0f, 0.0f}));
}

TEST(VstWButton, AValueFromOutsideShowsTruncatedAndTheNextClickClearsIt) {
    Rig rig;
    CVstWButton* box = addButton(rig, CRect(10, 10, 110, 30), 1, CVstWButton::kCheckBox);
    // The shown state is the value cut to an integer and compared with zero: 0.7 and -0.5 become 0
    // and show nothing, 1.5 becomes 1 and 2.0 stays 2, so both show. The control keeps the value
    // itself unrounded.
    const struct {
        float value;
        bool shown;
    } cases[] = {{1.0f, true}, {0.7f, false},  {0.0f, false},
                 {1.5f, true}, {-0.5f, false}, {2.0f, true}};
    for (const auto& c : cases) {
        box->setValue(c.value);
        EXPECT_EQ(box->getNativeButton()->isChecked(), c.shown) << c.value;
        EXPECT_EQ(box->getValue(), c.value);
    }
    EXPECT_TRUE(rig.log.empty()) << "no listener for values set from outside";

    // At 0.7 the box looks unchecked, but the click works on the stored value. That is not zero,
    // so it turns to 0 and not to 1, and the listener hears 0.
    box->setValue(0.7f);
    clickOn(rig, box);
    EXPECT_EQ(box->getValue(), 0.0f);
    EXPECT_EQ(rig.listener.values, (std::vector<float>{0.0f}));
}

TEST(VstWButton, APushButtonShowsItsValueAsThePushedState) {
    Rig rig;
    CVstWButton* push = addButton(rig, CRect(10, 10, 90, 34), 2, CVstWButton::kPushButton);
    EXPECT_TRUE(push->showsState());
    EXPECT_FALSE(push->showsCheck());
    clickOn(rig, push);
    EXPECT_EQ(push->getValue(), 1.0f);
    // The native button drops its own pushed look on release. It is pushed here because the
    // control sets it again from its new value.
    EXPECT_TRUE(push->getNativeButton()->isPushed());
    clickOn(rig, push);
    EXPECT_EQ(push->getValue(), 0.0f);
    EXPECT_FALSE(push->getNativeButton()->isPushed());
    EXPECT_EQ(rig.listener.values, (std::vector<float>{1.0f, 0.0f}));

    push->setValue(1.0f);
    EXPECT_TRUE(push->getNativeButton()->isPushed());
    push->setValue(0.0f);
    EXPECT_FALSE(push->getNativeButton()->isPushed());
    // Still the two values from the clicks: setValue does not notify the listener.
    EXPECT_EQ(rig.listener.values.size(), 2u);
}

TEST(VstWButton, AKickButtonShowsNoStateAndReportsEveryClick) {
    Rig rig;
    CVstWButton* kick = addButton(rig, CRect(10, 10, 90, 34), 3, CVstWButton::kKickButton);
    // The value is kept and toggled as for the other kinds. It is just never passed on to the
    // native button, so 1 looks the same as 0.
    EXPECT_FALSE(kick->showsState());
    EXPECT_FALSE(kick->showsCheck());
    for (int i = 0; i < 3; ++i)
        clickOn(rig, kick);
    // The value alternates; a listener acting on each notice acts on each click.
    EXPECT_EQ(rig.listener.values, (std::vector<float>{1.0f, 0.0f, 1.0f}));
    EXPECT_FALSE(kick->getNativeButton()->isPushed());
    kick->setValue(1.0f);
    EXPECT_FALSE(kick->getNativeButton()->isPushed());
    EXPECT_FALSE(kick->getNativeButton()->isChecked());
}

TEST(VstWButton, AnyOtherKindIsAPushButton) {
    Rig rig;
    // A kind that matches none of the constants falls back to a push button instead of failing.
    CVstWButton* odd = addButton(rig, CRect(10, 10, 90, 34), 2, 17);
    EXPECT_TRUE(odd->showsState());
    EXPECT_FALSE(odd->showsCheck());
    EXPECT_EQ(drawn(odd).kind(), gui::NativeButtonKind::push);
}

// The editor's part for a group: a click sends the group index, whose echo turns on the button of
// that index and every other one off.
class RadioGroup : public CControlListener {
public:
    // Called from within the click of one button, after that button has toggled. Setting values
    // here cannot call back into this method, because setValue does not notify. The clicked button
    // is set too: if it was already on, its toggle to 0 is undone by this 1.
    void valueChanged(CControl* control) override {
        sent.push_back(static_cast<int>(control->getTag()));
        for (CVstWButton* b : buttons)
            b->setValue(b == control ? 1.0f : 0.0f);
    }
    // Not owned: the frame holds the buttons. The test fills it in tag order, so a button's tag is
    // also its index here.
    std::vector<CVstWButton*> buttons;
    std::vector<int> sent;
};

TEST(VstWButton, RadioButtonsInAGroupTurnOnAndAClickNeverTurnsOneOff) {
    Rig rig;
    RadioGroup group;
    // The loop index serves as the tag, and thus as the group index that a click sends.
    for (int i = 0; i < 3; ++i) {
        auto* radio = new CVstWButton(CRect::fromSize(10, 10 + 20 * i, 100, 18), &group, rig.frame,
                                      i, "Choice", CVstWButton::kRadioButton, "");
        rig.frame->addView(radio);
        group.buttons.push_back(radio);
    }
    // Reads what the native buttons show and not the controls' values, so a value that was not
    // passed on would be noticed.
    const auto checks = [&] {
        std::vector<bool> shown;
        for (CVstWButton* b : group.buttons)
            shown.push_back(b->getNativeButton()->isChecked());
        return shown;
    };
    clickOn(rig, group.buttons[2]);
    EXPECT_EQ(checks(), (std::vector<bool>{false, false, true}));
    clickOn(rig, group.buttons[0]);
    EXPECT_EQ(checks(), (std::vector<bool>{true, false, false}));
    // Button 0 is on already. The click toggles it to 0, the group hears index 0 once more and
    // sets it back to 1, so the shown state stays and sent grows to {2, 0, 0}.
    clickOn(rig, group.buttons[0]);
    EXPECT_EQ(checks(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(group.sent, (std::vector<int>{2, 0, 0}));
    // The group listener writes no log, so an entry here could only come from the frame's editor.
    EXPECT_TRUE(rig.log.empty()) << "no edit reaches the host";
}

TEST(VstWButton, CommandsGoToMouseEnabledDirectChildrenUntilOneAnswersZero) {
    Rig rig;
    // It carries the box's id, 5, and would answer 0 if asked, ending the round before the box.
    // The box's change below is thus further proof that the frame passes over it.
    auto* disabled = new CommandView(CRect(0, 0, 5, 5), rig.log, "disabled", 5);
    disabled->setMouseEnabled(false);
    rig.frame->addView(disabled);
    rig.frame->addView(new CommandView(CRect(0, 0, 5, 5), rig.log, "before"));
    CVstWButton* box = addButton(rig, CRect(10, 10, 110, 30), 5, CVstWButton::kCheckBox);
    // Views are asked in the order they were added, so this one hears a command only if the box
    // did not take it.
    rig.frame->addView(new CommandView(CRect(0, 0, 5, 5), rig.log, "after"));

    // Hands the frame a command directly, without a mouse, so that ids and notification codes no
    // click produces can be tried too.
    const auto send = [&](uint16_t id, uint16_t code) {
        CCommand command;
        command.message = gui::kCommandMessage;
        command.wParam = CCommand::makeParam(id, code);
        return rig.frame->onCommand(command);
    };
    // Its own click: taken, nobody after it asked, the disabled view never.
    EXPECT_EQ(send(5, gui::kButtonClicked), 0);
    EXPECT_EQ(box->getValue(), 1.0f);
    EXPECT_EQ(rig.log, (Log{"before 5:0", "begin 5", "changed 5", "end 5"}));

    // Another control's: answered 1, so the frame goes on; nothing changes.
    rig.log.clear();
    // No view answered 0, so the frame's own answer is 1 as well.
    EXPECT_EQ(send(6, gui::kButtonClicked), 1);
    EXPECT_EQ(rig.log, (Log{"before 6:0", "after 6:0"}));
    // Its own with another notification: taken, nothing done.
    rig.log.clear();
    // The id alone decides who takes a command, and the code decides what is done. The box answers
    // 0 for its id, so "after" is not asked, but only the clicked code toggles.
    EXPECT_EQ(send(5, 5), 0);
    EXPECT_EQ(rig.log, (Log{"before 5:5"}));
    EXPECT_EQ(box->getValue(), 1.0f);

    // Mouse disabled ("noMouse"), the button hears nothing of its clicks.
    box->setMouseEnabled(false);
    rig.log.clear();
    clickOn(rig, box);
    EXPECT_EQ(box->getValue(), 1.0f);
    EXPECT_EQ(rig.log, (Log{"before 5:0", "after 5:0"}));
}

TEST(VstWButton, InsideAContainerItHearsNoClicks) {
    Rig rig;
    auto* container = new CViewContainer(CRect(0, 0, 200, 120), nullptr);
    rig.frame->addView(container);
    auto* box = new CVstWButton(CRect(10, 10, 110, 30), &rig.listener, rig.frame, 2, "In",
                                CVstWButton::kCheckBox, "");
    // The frame offers commands to its direct children. Here that is the container and not the
    // box, so the value stays 0.
    container->addView(box);
    clickOn(rig, box);
    EXPECT_EQ(box->getValue(), 0.0f);
    EXPECT_TRUE(rig.log.empty());
}

TEST(VstWButton, SetValueChangesTheDrawnStateAtOnce) {
    Rig rig;
    const CRect r(10, 10, 110, 30);
    CVstWButton* box = addButton(rig, r, 1, CVstWButton::kCheckBox);
    // The first idle paints everything once, so later changes in ink come from setValue alone.
    rig.frame->idle();
    // A reference to the frame's live surface: the counts below see each new drawing without
    // fetching it again.
    const Surface& s = rig.frame->getSurface();
    EXPECT_EQ(countInk(s, checkGlyph(r).inset(2, 2)), 0);
    box->setValue(1.0f); // no idle in between
    EXPECT_GT(countInk(s, checkGlyph(r).inset(2, 2)), 10) << "the check mark";
    EXPECT_FALSE(box->isDirty()) << "nothing left for the frame to draw for the control";
    // 0.7 is cut to 0, so the mark is wiped at once, again without an idle.
    box->setValue(0.7f);
    EXPECT_EQ(countInk(s, checkGlyph(r).inset(2, 2)), 0);
}

TEST(VstWButton, AValueFromAnotherThreadIsDrawnByTheNextIdle) {
    Rig rig;
    const CRect r(10, 10, 110, 30);
    CVstWButton* box = addButton(rig, r, 1, CVstWButton::kCheckBox);
    rig.frame->idle();
    // Joined straight away, so the test has no race: the value is set before the checks run, but
    // from a thread that may not paint.
    std::thread([box] { box->setValue(1.0f); }).join();
    // The state changes at once on any thread; only the painting waits for the idle.
    EXPECT_TRUE(box->getNativeButton()->isChecked());
    const Surface& s = rig.frame->getSurface();
    EXPECT_EQ(countInk(s, checkGlyph(r).inset(2, 2)), 0) << "only the UI thread paints";
    rig.frame->idle();
    EXPECT_GT(countInk(s, checkGlyph(r).inset(2, 2)), 10);
}

TEST(VstWButton, RemovingItFromTheFrameHidesTheNativeButtonAndAddingItShowsIt) {
    Rig rig;
    const CRect r(10, 10, 110, 30);
    CVstWButton* box = addButton(rig, r, 3, CVstWButton::kCheckBox);
    EXPECT_TRUE(box->getNativeButton()->isVisible());
    // Though added to the frame, the control reports neither parent nor frame, so code working
    // with it must not rely on these for reaching the frame.
    EXPECT_EQ(box->getParentView(), nullptr) << "the control keeps no parent";
    EXPECT_EQ(box->getFrame(), nullptr);

    // Passing false keeps the frame from releasing the control, so box stays valid and can be
    // added again below.
    rig.frame->removeView(box, false);
    EXPECT_FALSE(box->getNativeButton()->isVisible());
    rig.frame->idle();
    EXPECT_EQ(countInk(rig.frame->getSurface(), r), 0) << "the frame's own background";
    // The hidden native button takes no press, so no command is sent and the value stays 0.
    clickOn(rig, box);
    EXPECT_EQ(box->getValue(), 0.0f);

    rig.frame->addView(box);
    EXPECT_TRUE(box->getNativeButton()->isVisible());
    clickOn(rig, box);
    EXPECT_EQ(box->getValue(), 1.0f);
}

TEST(VstWButton, ADisabledButtonIsGreyedAndTakesNoClicks) {
    Rig rig;
    const CRect r(10, 10, 110, 30);
    CVstWButton* box = addButton(rig, r, 3, CVstWButton::kCheckBox, "Greyed");
    rig.frame->idle();
    // Starts 17 pixels in, past the 13 pixels of the glyph and a gap, so only the caption's ink is
    // counted.
    const CRect caption(r.left + 17, r.top, r.right, r.bottom);
    EXPECT_GT(countInk(rig.frame->getSurface(), caption), 10);
    box->setEnabled(false);
    rig.frame->idle();
    // Grey text is still drawn, but it stays below the brightness that counts as ink.
    EXPECT_EQ(countInk(rig.frame->getSurface(), caption), 0) << "no lit text";
    clickOn(rig, box);
    EXPECT_EQ(box->getValue(), 0.0f);
    box->setEnabled(true);
    clickOn(rig, box);
    EXPECT_EQ(box->getValue(), 1.0f);
}

TEST(VstWButton, TheTooltipFollowsTheCommonControls) {
    using Status = gui::CommonControlsVersion::Status;
    // A tooltip needs a version that could be read, not a new one: 5.80 has one, the three
    // failures have none. A null query stands for the platform's usual answer.
    const struct {
        gui::CommonControlsVersionQuery query;
        bool tooltip;
    } cases[] = {
        {nullptr, true},
        {[] {
             return gui::CommonControlsVersion{Status::ok, 5, 80};
         },
         true},
        {[] {
             return gui::CommonControlsVersion{Status::notLoaded, 0, 0};
         },
         false},
        {[] {
             return gui::CommonControlsVersion{Status::failed, 0, 0};
         },
         false},
        {[] {
             return gui::CommonControlsVersion{Status::noVersionExport, 0, 0};
         },
         false},
    };
    for (const auto& c : cases) {
        // Comes before the button, since the version is asked for when the tooltip is made. Being
        // declared before the rig, it also lasts until the rig is gone.
        VersionOverride version(c.query);
        Rig rig;
        CVstWButton* box = addButton(rig, CRect(10, 10, 110, 30), 3, CVstWButton::kCheckBox, "Tip",
                                     "Listen to what is removed");
        EXPECT_EQ(box->hasTooltip(), c.tooltip);
        const auto& tools = drawn(box).tools();
        // An assertion that ends the test, because tools[0] is read next and must exist.
        ASSERT_EQ(tools.size(), c.tooltip ? 1u : 0u);
        if (c.tooltip) {
            // The tool's area is 100 by 100 from the origin, not the control's 100 by 20 at (10,
            // 10).
            EXPECT_EQ(tools[0].rect, CRect(0, 0, 100, 100));
            EXPECT_EQ(tools[0].text, "Listen to what is removed");
        }
        // With or without a tooltip, the button works.
        clickOn(rig, box);
        EXPECT_EQ(box->getValue(), 1.0f);
    }
}

TEST(VstWButton, CopiesShareTheNativeButtonAndOutliveTheFrame) {
    // Lives outside the block so that it outlasts the rig and its frame.
    CView* copy = nullptr;
    {
        Rig rig;
        CVstWButton* box =
            addButton(rig, CRect(10, 10, 110, 30), 3, CVstWButton::kCheckBox, "A", "tip");
        copy = box->newCopy();
        auto* twin = dynamic_cast<CVstWButton*>(copy);
        ASSERT_NE(twin, nullptr);
        // The same object, not an equal one: a copy makes no second native button on the frame. A
        // value set on either control therefore shows on the one button they share.
        EXPECT_EQ(twin->getNativeButton(), box->getNativeButton());
        twin->setValue(1.0f);
        EXPECT_TRUE(box->getNativeButton()->isChecked());
    }
    // The frame took the native button with it; the copy still sets values safely.
    static_cast<CVstWButton*>(copy)->setValue(0.0f);
    // The copy was never added to a frame, so the test holds the reference and must drop it.
    copy->forget();
}

TEST(VstWButton, TypeNamesAndFont) {
    Rig rig;
    CVstWButton* radio = addButton(rig, CRect(10, 10, 110, 30), 3, CVstWButton::kRadioButton);
    for (const char* name : {"CVstWButton", "CControl", "CView"})
        EXPECT_TRUE(radio->isTypeOf(name)) << name;
    EXPECT_FALSE(radio->isTypeOf("CKickButton"));
    // The face name is cut to 31 characters, what the 32-unit name field of a Windows LOGFONT
    // holds beside its terminator. Height 13 gives size 11.
    radio->setFont(u"A face name longer than thirty-one characters", 13, 0);
    EXPECT_EQ(drawn(radio).fontFace(), u"A face name longer than thirty-");
    EXPECT_EQ(drawn(radio).fontSize(), 11);
}

TEST(VstWButton, WithoutAFrameItOnlyKeepsValues) {
    Log log;
    LoggingListener listener(log);
    // It can live on the stack because no frame takes it over. Without a frame there is no native
    // button, so the calls below must each cope with a null one.
    CVstWButton box(CRect(0, 0, 10, 10), &listener, nullptr, 1, "x", CVstWButton::kCheckBox, "t");
    EXPECT_EQ(box.getNativeButton(), nullptr);
    box.setValue(1.0f);
    box.setFont(u"Tahoma", 12, 0);
    box.setEnabled(false);
    CCommand command;
    command.wParam = CCommand::makeParam(1, 0);
    // The command carries the control's tag, 1, and the clicked code, 0. It is taken and toggles
    // the value from 1 to 0, even after setEnabled(false).
    EXPECT_EQ(box.onCommand(command), 0);
    EXPECT_EQ(box.getValue(), 0.0f);
}

// Every kind in each of its looks, for the eye (the PNG in the build directory) and by its
// pixels: the pushed bevel is dark where the raised one is lit, the check mark and the radio
// dot appear only when set, the greyed caption has no black in it.
TEST(VstWButton, RendersEveryKindLikeTheSystemsButtons) {
    // Larger than the default 200 by 120, since the items reach to x 240 and y 128.
    Rig rig(260, 150);
    rig.frame->setBackgroundColor(CColor{60, 70, 90, 255});
    struct Item {
        CRect rect;
        int kind;
        const char* caption;
        float value;
        bool enabled;
    };
    // The checks below pick items by index, 4 and 5 for the check boxes, and repeat the other
    // positions as plain numbers. Reordering or moving an item means changing them too.
    const Item items[] = {
        {CRect::fromSize(10, 10, 110, 24), CVstWButton::kPushButton, "Reset", 0, true},
        {CRect::fromSize(130, 10, 110, 24), CVstWButton::kPushButton, "Pushed", 1, true},
        {CRect::fromSize(10, 44, 110, 24), CVstWButton::kKickButton, "Kick", 1, true},
        {CRect::fromSize(130, 44, 110, 24), CVstWButton::kPushButton, "Disabled", 0, false},
        {CRect::fromSize(10, 80, 110, 18), CVstWButton::kCheckBox, "Listen", 1, true},
        {CRect::fromSize(130, 80, 110, 18), CVstWButton::kCheckBox, "Unchecked", 0, true},
        {CRect::fromSize(10, 110, 110, 18), CVstWButton::kRadioButton, "Radio on", 1, true},
        {CRect::fromSize(130, 110, 110, 18), CVstWButton::kRadioButton, "Radio off", 0, false},
    };
    std::vector<CVstWButton*> buttons;
    for (const Item& item : items) {
        CVstWButton* b =
            addButton(rig, item.rect, static_cast<int>(buttons.size()), item.kind, item.caption);
        b->setFont(u"Tahoma", item.kind == CVstWButton::kRadioButton ? 13 : 12, 0);
        b->setValue(item.value);
        b->setEnabled(item.enabled);
        buttons.push_back(b);
    }
    // Draws the final state of all buttons before the surface is saved and measured.
    rig.frame->idle();
    const Surface& s = rig.frame->getSurface();
    savePng(s, "native_buttons");

    // These must match the colours the drawn button paints with, as pixels are compared exactly.
    // Of the three only the mark is bright enough to count as ink.
    constexpr CColor kFace{54, 56, 60, 255};
    constexpr CColor kHighlight{104, 106, 112, 255};
    constexpr CColor kMark{236, 150, 40, 255};
    // Push buttons: raised (lit top-left edge) unless pushed; the kick button shows no state.
    EXPECT_EQ(s.pixel(10, 10), kHighlight);
    // The same top-left corner on the button with value 1 is dark. The kick button on the next
    // line also has value 1 but stays raised.
    EXPECT_EQ(s.pixel(130, 10), (CColor{12, 12, 14, 255}));
    EXPECT_EQ(s.pixel(10, 44), kHighlight);
    // Four pixels in from the left and bottom edges, clear of both bevel and caption.
    EXPECT_EQ(s.pixel(14, 30), kFace) << "the face";
    // Captions: light text on every enabled button, none on the disabled ones.
    EXPECT_GT(countInk(s, CRect::fromSize(13, 13, 104, 18)), 20);
    EXPECT_EQ(countInk(s, CRect::fromSize(133, 47, 104, 18)), 0);
    // Check marks and radio dots.
    const CRect checked = checkGlyph(items[4].rect).inset(2, 2);
    const CRect unchecked = checkGlyph(items[5].rect).inset(2, 2);
    EXPECT_EQ(countPixels(s, checked, kMark), 21) << "the 7x7 check mark";
    EXPECT_EQ(countInk(s, unchecked), 0);
    // 12 of these 16 pixels have the mark's colour, so the dot is not a full square. The area lies
    // 4 right of and 5 below the item's corner, and the next check uses the same offset on the
    // button that is off.
    EXPECT_EQ(countPixels(s, CRect::fromSize(14, 117, 4, 4), kMark), 12) << "the dot";
    EXPECT_EQ(countInk(s, CRect::fromSize(134, 117, 4, 4)), 0);
    // The buttons paint all their area, so nothing of the frame's colour shows within.
    for (const Item& item : items)
        EXPECT_EQ(countPixels(s, item.rect, CColor{60, 70, 90, 255}), 0) << item.caption;
}
