/*
 * Mouse, key, wheel and idle calls go through an editor with a real frame, and the tests read the
 * result from the knob, the frame or the log of a fake host. An Effect lives on the stack and owns
 * the Editor made with new, so no test deletes one. The log pointer and the knob mode are
 * process-wide state: a test that changes either puts it back before it ends.
 */
#include "ViewsTestSupport.h"

#include "platform/gui/AEffGUIEditor.h"
#include "platform/gui/controls/Knob.h"
#include "platform/vst/AudioEffectX.h"

#include <gtest/gtest.h>

using namespace viewtest;

namespace {

Log* hostLog = nullptr;

// Edit calls are logged while a test has set hostLog, so the other tests can use the same callback
// without a log. Tag 2 gives "host-begin 2"; the version query answers 2400 and the rest 1.
VstIntPtr recordingHost(AEffect* /*effect*/, VstInt32 opcode, VstInt32 index, VstIntPtr /*value*/,
                        void* /*ptr*/, float /*opt*/) {
    if (hostLog && opcode == audioMasterBeginEdit)
        hostLog->push_back("host-begin " + std::to_string(index));
    if (hostLog && opcode == audioMasterEndEdit)
        hostLog->push_back("host-end " + std::to_string(index));
    if (opcode == audioMasterVersion)
        return 2400;
    return 1;
}

class Effect : public AudioEffectX {
public:
    Effect() : AudioEffectX(recordingHost, 1, 4) {}
};

// An editor whose frame holds one knob, tag 2, and a view that asks for idle while drawing.
class Editor : public AEffGUIEditor {
public:
    explicit Editor(AudioEffect* owner) : AEffGUIEditor(owner) {
        rect.right = 100;
        rect.bottom = 80;
    }
    bool open(void* parent) override {
        AEffGUIEditor::open(parent);
        frame = new CFrame(CRect(0, 0, 100, 80), parent, this);
        knob = new CKnob(CRect(10, 10, 50, 50), nullptr, 2, nullptr, nullptr);
        frame->addView(knob);
        frame->addView(new Reentrant(this));
        return true;
    }
    CKnob* knob = nullptr;
    int nestedIdles = 0;

private:
    class Reentrant : public CView {
    public:
        explicit Reentrant(Editor* editor) : CView(CRect(60, 60, 70, 70)), editor_(editor) {}
        // In the test this runs inside the editor's idle and calls idle again. If that inner call
        // redrew, this draw would start over before reaching the counter and recurse without end.
        void draw(CDrawContext* context) override {
            // A long operation keeps the host responsive; it must not redraw recursively.
            editor_->doIdleStuff();
            editor_->idle();
            ++editor_->nestedIdles;
            CView::draw(context);
        }

    private:
        Editor* editor_;
    };
};

TEST(AEffGUIEditor, FrameEditsReachTheHostUnderTheControlsTag) {
    Log log;
    hostLog = &log;
    Effect effect;
    auto* editor = new Editor(&effect); // the effect owns it
    ASSERT_EQ(effect.getEditor(), editor);
    ERect* rect = nullptr;
    ASSERT_TRUE(editor->getRect(&rect));
    EXPECT_EQ(rect->right, 100);
    EXPECT_EQ(rect->bottom, 80);

    ASSERT_TRUE(editor->open(nullptr));
    CFrame* frame = editor->getFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getEditor(), editor);
    // Presses the middle of the knob and drags 20 pixels up, which raises the value in linear
    // mode. The whole log is compared, so a second begin or end would fail.
    frame->onMouseDown(CPoint(30, 30), kLButton);
    frame->onMouseMoved(CPoint(30, 10), kLButton);
    frame->onMouseUp(CPoint(30, 10), 0);
    EXPECT_EQ(log, (Log{"host-begin 2", "host-end 2"}));
    EXPECT_GT(editor->knob->getValue(), 0.0f);
    hostLog = nullptr;

    editor->idle();
    EXPECT_EQ(editor->nestedIdles, 1);
    editor->close();
    EXPECT_EQ(editor->getFrame(), nullptr);
    editor->idle(); // closed: nothing to do
}

TEST(AEffGUIEditor, KnobModeIsProcessWideAndLinearByDefault) {
    Effect effect;
    auto* editor = new Editor(&effect);
    EXPECT_EQ(editor->getKnobMode(), kLinearMode);
    editor->open(nullptr);
    EXPECT_EQ(editor->getFrame()->getKnobMode(), kLinearMode);
    EXPECT_EQ(effect.dispatcher(effSetEditKnobMode, 0, kCircularMode, nullptr, 0.0f), 1);
    EXPECT_EQ(editor->getFrame()->getKnobMode(), kCircularMode);
    Effect other;
    EXPECT_EQ((new Editor(&other))->getKnobMode(), kCircularMode);
    // Later tests in this process would otherwise start in circular mode.
    editor->setKnobMode(kLinearMode);
    editor->close();
}

TEST(AEffGUIEditor, HostKeysAndWheelReachTheFrame) {
    Effect effect;
    auto* editor = new Editor(&effect);
    editor->open(nullptr);
    VstKeyCode key{'a', 0, 0};
    EXPECT_FALSE(editor->onKeyDown(key)); // no focus view
    // onWheel carries no position, so the mouse is first put over the knob.
    editor->getFrame()->onMouseMoved(CPoint(30, 30), 0);
    editor->knob->setValue(0.5f);
    EXPECT_TRUE(editor->onWheel(1.0f));
    EXPECT_GT(editor->knob->getValue(), 0.5f);
    // A frame left open goes with the editor.
}

} // namespace
