// A do-nothing effect whose editor is a toolkit frame of a known size and colours, for running
// the host's editor command on a real module.
#include "tests/platform/gui/x11/EditorTestEffect.h"
#include "platform/gui/AEffGUIEditor.h"
#include "platform/gui/DrawContext.h"
#include "platform/vst/AudioEffectX.h"
#include "platform/vst/VstEntry.h"

#include <algorithm>

using namespace editorfx;

namespace {

class BlockView : public CView {
public:
    BlockView() : CView(kBlock) {}
    void draw(CDrawContext* context) override {
        context->setFillColor(kBlockColor);
        context->fillRect(getViewSize());
        setDirty(false);
    }
};

class TestGuiEditor : public AEffGUIEditor {
public:
    explicit TestGuiEditor(AudioEffect* owner) : AEffGUIEditor(owner) {
        rect = {0, 0, kHeight, kWidth};
    }
    bool open(void* parent) override {
        AEffGUIEditor::open(parent);
        frame = new CFrame(CRect(0, 0, kWidth, kHeight), parent, this);
        frame->setBackgroundColor(kBackground);
        frame->addView(new BlockView);
        return true;
    }
};

class EditorTestEffect : public AudioEffectX {
public:
    explicit EditorTestEffect(audioMasterCallback host) : AudioEffectX(host, 1, 0) {
        setNumInputs(2);
        setNumOutputs(2);
        setUniqueID(vstFourCC('S', 'v', 'E', 'd'));
        canProcessReplacing();
        new TestGuiEditor(this); // registers itself; the effect deletes it
    }
    void processReplacing(float** inputs, float** outputs, VstInt32 frames) override {
        for (int c = 0; c < 2; ++c)
            std::copy_n(inputs[c], frames, outputs[c]);
    }
};

} // namespace

AudioEffect* createEffectInstance(audioMasterCallback audioMaster) {
    return new EditorTestEffect(audioMaster);
}
