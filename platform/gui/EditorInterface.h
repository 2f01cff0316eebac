#pragma once
// What the frame needs of the editor that owns it: the knob mode, idle work during long
// operations, and the begin and end of a control's edit, by the control's tag.
class CFrame;

// How knobs follow a drag.
enum CKnobMode {
    kCircularMode = 0,        // the value follows the pointer's angle around the knob
    kRelativCircularMode = 1, // the value turns by the angle the pointer turns from the press
    kLinearMode = 2,          // up or right increases, 200 pixels for the whole range
};

namespace VSTGUI {

class VSTGUIEditorInterface {
public:
    virtual ~VSTGUIEditorInterface() = default;

    virtual void doIdleStuff() {}
    // -1: no preference (the frame takes circular).
    virtual long getKnobMode() const { return -1; }
    virtual void beginEdit(long /*index*/) {}
    virtual void endEdit(long /*index*/) {}
    // The frame asks its host window for a new size; true when granted.
    virtual bool requestResize(int /*width*/, int /*height*/) { return false; }
    virtual CFrame* getFrame() { return frame; }

protected:
    CFrame* frame = nullptr;
};

} // namespace VSTGUI
