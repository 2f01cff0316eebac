// The product's effect and editor in process behind a host that records its callbacks: gestures
// on the controls reach the host as begin, automate, end; host values move the controls.
#include "editor/product/WKSorvaneEditor.h"
#include "platform/gui/Frame.h"
#include "platform/gui/controls/ParamDisplay.h"
#include "plugin/framework/OpcodesBasis.h"
#include "plugin/product/WKSorvaneOpcodes.h"
#include "plugin/product/WKSorvanePlugIn.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Call {
    VstInt32 opcode;
    VstInt32 index;
    float value;
    // Values compare to within float rounding of the normalised default.
    bool operator==(const Call& o) const {
        return opcode == o.opcode && index == o.index && std::fabs(value - o.value) < 1e-6f;
    }
};

void PrintTo(const Call& c, std::ostream* os) {
    *os << "{opcode " << c.opcode << ", index " << c.index << ", value " << c.value << "}";
}

std::mutex g_mutex;
std::vector<Call> g_calls;

VstIntPtr recordingHost(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr, void*, float opt) {
    if (opcode == audioMasterAutomate || opcode == audioMasterBeginEdit ||
        opcode == audioMasterEndEdit) {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_calls.push_back({opcode, index, opcode == audioMasterAutomate ? opt : 0.0f});
    }
    return opcode == audioMasterVersion ? 2400 : 0;
}

// The calls since the last take, with runs of automation on one parameter folded into one
// entry carrying the last value: what matters is begin, automate..., end.
std::vector<Call> takeCalls() {
    std::lock_guard<std::mutex> lock(g_mutex);
    std::vector<Call> folded;
    for (const Call& c : g_calls)
        if (!folded.empty() && c.opcode == audioMasterAutomate &&
            folded.back().opcode == audioMasterAutomate && folded.back().index == c.index)
            folded.back().value = c.value;
        else
            folded.push_back(c);
    g_calls.clear();
    return folded;
}

struct Editor {
    Editor() {
        EXPECT_TRUE(fx.initialize());
        editor = dynamic_cast<CEditorBasis*>(fx.getEditor());
    }
    bool open() {
        const bool ok = editor->open(nullptr);
        frame = editor->getFrame();
        editor->idle();
        takeCalls();
        return ok;
    }
    CControl* control(const char* name) const { return editor->findControl(name); }
    CPoint centreOf(const char* name) const {
        const CRect r = control(name)->getViewSize();
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    WKSorvanePlugIn fx{recordingHost};
    CEditorBasis* editor = nullptr;
    CFrame* frame = nullptr;
};

} // namespace

TEST(ControlBinding, AKnobDragReachesTheHostAsOneEdit) {
    Editor e;
    ASSERT_TRUE(e.open());
    ASSERT_NE(e.control("ThresholdKnob"), nullptr);
    const CPoint c = e.centreOf("ThresholdKnob");
    // Linear (the product's mode): upwards turns the knob up.
    e.frame->onMouseDown(CPoint{c.x, c.y}, kLButton);
    for (int dy = 4; dy <= 40; dy += 4)
        e.frame->onMouseMoved(CPoint{c.x, c.y - dy}, kLButton);
    e.frame->onMouseUp(CPoint{c.x, c.y - 40}, 0);
    const std::vector<Call> calls = takeCalls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], (Call{audioMasterBeginEdit, kThreshold, 0.0f}));
    EXPECT_EQ(calls[1].opcode, audioMasterAutomate);
    EXPECT_EQ(calls[1].index, kThreshold);
    EXPECT_EQ(calls[2], (Call{audioMasterEndEdit, kThreshold, 0.0f}));
    const float after = e.fx.getParameter(kThreshold);
    EXPECT_GT(after, 0.2f);
    EXPECT_FLOAT_EQ(calls[1].value, after) << "the host recorded what the effect stores";
    // The display follows in plain units, the knob shows the quantised value.
    EXPECT_FLOAT_EQ(e.control("ThresholdDisplay")->getValue(), after * 100.0f);
    EXPECT_FLOAT_EQ(e.control("ThresholdKnob")->getValue(), after);
    e.editor->close();
}

TEST(ControlBinding, ControlClickResetsToTheDefaultAsOneEdit) {
    Editor e;
    e.fx.setParameter(kSensitivity, 0.35f);
    ASSERT_TRUE(e.open());
    const CPoint c = e.centreOf("SensitivityKnob");
    e.frame->onMouseDown(CPoint{c.x, c.y}, kLButton | kControl);
    e.frame->onMouseUp(CPoint{c.x, c.y}, 0);
    const std::vector<Call> expected{{audioMasterBeginEdit, kSensitivity, 0.0f},
                                     {audioMasterAutomate, kSensitivity, 0.75f},
                                     {audioMasterEndEdit, kSensitivity, 0.0f}};
    EXPECT_EQ(takeCalls(), expected);
    EXPECT_FLOAT_EQ(e.fx.getParameter(kSensitivity), 0.75f);
    e.editor->close();
}

TEST(ControlBinding, HostValuesMoveTheControlsOnTheirThreadOrAtTheNextIdle) {
    Editor e;
    e.fx.setParameter(kThreshold, 0.4f); // closed: lives in the store only
    ASSERT_TRUE(e.open());
    EXPECT_FLOAT_EQ(e.control("ThresholdKnob")->getValue(), 0.4f) << "opened at the store's value";
    EXPECT_FLOAT_EQ(e.control("ThresholdDisplay")->getValue(), 40.0f);

    e.fx.setParameter(kThreshold, 0.57f); // the editor's thread: at once
    EXPECT_FLOAT_EQ(e.control("ThresholdKnob")->getValue(), 0.57f);
    EXPECT_FLOAT_EQ(e.control("ThresholdDisplay")->getValue(), 57.0f);

    // Another thread never touches the views: the value waits for the idle pass.
    std::thread host([&] { e.fx.setParameter(kThreshold, 0.25f); });
    host.join();
    EXPECT_FLOAT_EQ(e.control("ThresholdKnob")->getValue(), 0.57f);
    e.editor->idle();
    EXPECT_FLOAT_EQ(e.control("ThresholdKnob")->getValue(), 0.25f);
    EXPECT_FLOAT_EQ(e.control("ThresholdDisplay")->getValue(), 25.0f);
    EXPECT_TRUE(takeCalls().empty()) << "host values are not sent back to the host";
    e.editor->close();
    e.fx.setParameter(kThreshold, 0.9f); // closed again: no control is touched
    EXPECT_EQ(e.editor->getFrame(), nullptr);
    // The rebuilt controls show what the host set meanwhile.
    ASSERT_TRUE(e.open());
    EXPECT_FLOAT_EQ(e.control("ThresholdKnob")->getValue(), 0.9f);
    EXPECT_FLOAT_EQ(e.control("ThresholdDisplay")->getValue(), 90.0f);
    e.editor->close();
}

TEST(ControlBinding, AValueQueuedFromOtherThreadsNeverDrawsOverANewerOne) {
    // The host sets 0.25 from its automation thread; before the editor's next idle a newer value
    // arrives. The idle pass (and a reopening) must show the newer one, never the queued one.
    struct Case {
        const char* what;
        void (*newer)(Editor&);
    };
    const Case cases[] = {
        {"on the editor's thread", [](Editor& e) { e.fx.setParameter(kThreshold, 0.6f); }},
        {"from another thread",
         [](Editor& e) { std::thread([&] { e.fx.setParameter(kThreshold, 0.6f); }).join(); }},
        {"while the editor is closed",
         [](Editor& e) {
             e.editor->close();
             e.fx.setParameter(kThreshold, 0.6f);
             ASSERT_TRUE(e.open());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Editor e;
        ASSERT_TRUE(e.open());
        std::thread([&] { e.fx.setParameter(kThreshold, 0.25f); }).join();
        c.newer(e);
        e.editor->idle();
        EXPECT_FLOAT_EQ(e.control("ThresholdKnob")->getValue(), 0.6f);
        EXPECT_FLOAT_EQ(e.control("ThresholdDisplay")->getValue(), 60.0f);
        EXPECT_FLOAT_EQ(e.fx.getParameter(kThreshold), 0.6f);
        e.editor->close();
    }
}

TEST(ControlBinding, NativeButtonsSendNoBeginOrEnd) {
    Editor e;
    ASSERT_TRUE(e.open());
    ASSERT_NE(e.control("ListenSwitch"), nullptr);
    const CPoint c = e.centreOf("ListenSwitch");
    e.frame->onMouseDown(CPoint{c.x, c.y}, kLButton);
    e.frame->onMouseUp(CPoint{c.x, c.y}, 0);
    // Listen has two steps: the host hears the old value, then the new one; no edit brackets.
    const std::vector<Call> listen{{audioMasterAutomate, kListen, 1.0f}};
    EXPECT_EQ(takeCalls(), listen);
    EXPECT_FLOAT_EQ(e.fx.getParameter(kListen), 1.0f);
    EXPECT_FLOAT_EQ(e.control("ListenSwitch")->getValue(), 1.0f);

    // The reset button: every host parameter to its default, in order, through automation.
    e.fx.setParameter(kThreshold, 0.6f);
    const CPoint r = e.centreOf("ResetBut");
    e.frame->onMouseDown(CPoint{r.x, r.y}, kLButton);
    e.frame->onMouseUp(CPoint{r.x, r.y}, 0);
    const std::vector<Call> reset{{audioMasterAutomate, kThreshold, 0.2f},
                                  {audioMasterAutomate, kSensitivity, 0.75f},
                                  {audioMasterAutomate, kListen, 0.0f}};
    EXPECT_EQ(takeCalls(), reset);
    EXPECT_FLOAT_EQ(e.fx.getParameter(kListen), 0.0f);
    EXPECT_FLOAT_EQ(e.control("ListenSwitch")->getValue(), 0.0f) << "the check box follows";
    e.editor->close();
}

TEST(ControlBinding, HostValuesFromOtherThreadsWhileTheEditorOpensAndCloses) {
    // A host automating from its audio thread while the user opens, idles and closes the editor:
    // only the editor's thread may touch the views (ThreadSanitizer watches this one).
    Editor e;
    std::atomic<bool> stop{false};
    std::thread host([&] {
        for (int i = 0; !stop.load(); ++i)
            e.fx.setParameter(i % 3, static_cast<float>(i % 100) / 100.0f);
    });
    for (int round = 0; round < 30; ++round) {
        ASSERT_TRUE(e.editor->open(nullptr));
        for (int i = 0; i < 5; ++i)
            e.editor->idle();
        e.editor->close();
    }
    stop.store(true);
    host.join();
    takeCalls();
}
