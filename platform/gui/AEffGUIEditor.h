#pragma once
// The editor base for effects with a toolkit frame: it answers the host's editor requests from
// the frame (rectangle, idle, keys, wheel, knob mode) and passes the frame's begin and end of an
// edit on to the effect. A derived editor creates the frame in open() and deletes it in close().
#include "platform/gui/EditorInterface.h"
#include "platform/gui/Frame.h"
#include "platform/vst/AEffEditor.h"

class AEffGUIEditor : public AEffEditor, public VSTGUI::VSTGUIEditorInterface {
public:
    explicit AEffGUIEditor(AudioEffect* effectToEdit);
    // Deletes a frame that close() did not.
    ~AEffGUIEditor() override;

    // rect: the editor's rectangle, which the derived editor sets before the host asks.
    bool getRect(ERect** rect) override;
    bool open(void* ptr) override;
    // Deletes the frame with its views.
    void close() override;
    // Runs the frame's idle, unless already inside it.
    void idle() override;
    bool onKeyDown(VstKeyCode& keyCode) override;
    bool onKeyUp(VstKeyCode& keyCode) override;
    // At the pointer's last position.
    bool onWheel(float distance) override;
    // The process-wide knob mode of every frame (CKnobMode).
    bool setKnobMode(VstInt32 val) override;
    // The effect tells its editor of a parameter's new value (normalised).
    virtual void setParameter(VstInt32 /*index*/, float /*value*/) {}
    // Redraws the whole frame.
    virtual void draw(ERect* rect);

    // VSTGUIEditorInterface.
    void doIdleStuff() override;
    long getKnobMode() const override { return knobMode; }
    // To the effect's AudioEffectX::beginEdit / endEdit.
    void beginEdit(long index) override;
    void endEdit(long index) override;
    bool requestResize(int width, int height) override;

    static long getStaticKnobMode() { return knobMode; }

protected:
    ERect rect{};
    bool inIdleStuff = false;
    static inline long knobMode = kLinearMode;
};
