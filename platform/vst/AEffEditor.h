#pragma once
// Base of an effect's editor: the host's editor requests arrive here through the effect's
// dispatcher. Every operation declines by default, so an editor overrides only what it serves.
#include "platform/vst/VstAbi.h"

class AudioEffect;

class AEffEditor {
public:
    // Registers itself as the effect's editor; the effect owns it from then on and deletes it.
    explicit AEffEditor(AudioEffect* effect = nullptr);
    virtual ~AEffEditor() = default;
    AEffEditor(const AEffEditor&) = delete;
    AEffEditor& operator=(const AEffEditor&) = delete;

    virtual AudioEffect* getEffect() { return effect; }
    // Stores a pointer to the editor's own rectangle in *rect and answers true when it has one.
    virtual bool getRect(ERect** rect) {
        if (rect)
            *rect = nullptr;
        return false;
    }
    // ptr is the host's parent window.
    virtual bool open(void* ptr) {
        systemWindow = ptr;
        return true;
    }
    virtual void close() { systemWindow = nullptr; }
    virtual bool isOpen() { return systemWindow != nullptr; }
    // Hosts call this with or without an open editor.
    virtual void idle() {}
    virtual bool onKeyDown(VstKeyCode& /*keyCode*/) { return false; }
    virtual bool onKeyUp(VstKeyCode& /*keyCode*/) { return false; }
    virtual bool onWheel(float /*distance*/) { return false; }
    virtual bool setKnobMode(VstInt32 /*val*/) { return false; }

protected:
    AudioEffect* effect;
    void* systemWindow = nullptr;
};
