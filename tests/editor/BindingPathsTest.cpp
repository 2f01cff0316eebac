// Where a gesture goes, by the entry its control is bound to and the number of host parameters
// the editor knows of, and controls hidden and shown again: the all-types description behind a
// host that records its callbacks.
#include "platform/MessageBox.h"
#include "platform/gui/Frame.h"
#include "tests/editor/AllTypesEffect.h"
#include "tests/editor/RecordingHost.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace recording_host;

std::vector<std::string> g_boxes; // "caption: text"
void recordBox(const char* caption, const char* text) {
    g_boxes.push_back(std::string(caption) + ": " + text);
}

struct Rig {
    explicit Rig(int editorHostParameters)
        : previous(platform::setMessageBoxBackend(recordBox)),
          fx({.host = recordingHost, .editorHostParameters = editorHostParameters}) {
        EXPECT_TRUE(fx.initialize());
        editor = fx.basisEditor();
        editor->setKnobMode(kLinearMode);
        EXPECT_TRUE(editor->open(nullptr));
        frame = editor->getFrame();
        takeCalls();
        g_boxes.clear();
    }
    ~Rig() {
        editor->close();
        platform::setMessageBoxBackend(previous);
    }
    CPoint centreOf(const char* name) const {
        const CRect r = editor->findControl(name)->getViewSize();
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // Upwards by 40 pixels: a linear knob turns up.
    void drag(const char* name) {
        const CPoint c = centreOf(name);
        frame->onMouseDown(CPoint{c.x, c.y}, kLButton);
        for (int dy = 4; dy <= 40; dy += 4)
            frame->onMouseMoved(CPoint{c.x, c.y - dy}, kLButton);
        frame->onMouseUp(CPoint{c.x, c.y - 40}, 0);
    }
    void click(const char* name) {
        const CPoint c = centreOf(name);
        frame->onMouseDown(CPoint{c.x, c.y}, kLButton);
        frame->onMouseUp(CPoint{c.x, c.y}, 0);
    }

    platform::MessageBoxBackend previous;
    alltypes::Effect fx;
    CEditorBasis* editor = nullptr;
    CFrame* frame = nullptr;
};

HostCall automated(VstInt32 p) {
    return {audioMasterAutomate, p};
}

// Begin, automation, end of parameter p.
std::vector<HostCall> oneEdit(VstInt32 p) {
    return {{audioMasterBeginEdit, p}, automated(p), {audioMasterEndEdit, p}};
}

} // namespace

TEST(ControlBinding, GesturesReachTheHostOnlyForHostParameters) {
    using alltypes::kGain, alltypes::kLevel, alltypes::kMode;
    struct Case {
        const char* what;
        int editorHostParameters;
        const char* control;
        bool drag; // else a click
        int entry;
        bool warns;
        std::vector<HostCall> calls;
    };
    const Case cases[] = {
        {"a knob on a host parameter", 3, "Dial", true, kGain, false, oneEdit(kGain)},
        // The plain setter: the host hears nothing of it, not even the edit's brackets.
        {"a knob on an entry past the host parameters", 3, "LevelDial", true, kLevel, false, {}},
        // Native buttons have no gesture to bracket.
        {"a check box", 3, "Check", false, kMode, false, {automated(kMode)}},
        {"a radio button", 3, "Radio2", false, kMode, false, {automated(kMode)}},
        {"an editor told of no host parameters", 0, "Dial", true, kGain, true, {}},
    };
    const std::string warning = "Warning!: m_nVstParameters not set. \n Please set "
                                "m_nVstParameters = kNumControlsVST in Editor\n or call 20 ;)";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig r(c.editorHostParameters);
        COpcodesBasis& store = *r.fx.getOpcodes();
        const float before = store.getValue(c.entry);
        if (c.drag)
            r.drag(c.control);
        else
            r.click(c.control);
        EXPECT_EQ(takeCalls(), c.calls);
        EXPECT_NE(store.getValue(c.entry), before) << "the effect has the value";
        if (!c.warns) {
            EXPECT_TRUE(g_boxes.empty());
            continue;
        }
        // After every value sent while the count is 0.
        EXPECT_FALSE(g_boxes.empty());
        for (const std::string& box : g_boxes)
            EXPECT_EQ(box, warning);
    }
}

TEST(ControlBinding, AHiddenControlLeavesTheFrameUntilShownAgain) {
    Rig r(3);
    const int dial = r.editor->findControlTag("Dial");
    CControl* knob = r.editor->getControl(dial);
    ASSERT_NE(knob, nullptr);
    r.editor->hideControl(dial);
    EXPECT_FALSE(r.frame->isChild(knob));
    EXPECT_EQ(r.editor->findControl("Dial"), knob) << "the slot keeps it";
    r.drag("Dial");
    EXPECT_TRUE(takeCalls().empty()) << "a hidden knob takes no gesture";
    r.fx.setParameter(alltypes::kGain, 0.5f);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.5f) << "but still follows its parameter";

    knob->setDirty(false);
    r.editor->showControl(dial);
    EXPECT_TRUE(r.frame->isChild(knob));
    EXPECT_TRUE(knob->isDirty());
    r.drag("Dial");
    EXPECT_EQ(takeCalls(), oneEdit(alltypes::kGain));

    const long views = r.frame->getNbViews();
    for (int outside : {-1, r.editor->getNumControlRecords()}) {
        r.editor->hideControl(outside);
        r.editor->showControl(outside);
    }
    EXPECT_EQ(r.frame->getNbViews(), views);
    // Closed while hidden: the frame still deletes it (LeakSanitizer watches in the ASan stage).
    r.editor->hideControl(dial);
}
