/*
 * Passes the host's editor calls on to the frame, and edit and resize requests on to the effect.
 * The editor owns the frame; while there is none, idle and draw do nothing and key and wheel
 * events are answered as unhandled.
 */
#include "platform/gui/AEffGUIEditor.h"

#include "platform/vst/AudioEffectX.h"

AEffGUIEditor::AEffGUIEditor(AudioEffect* effectToEdit) : AEffEditor(effectToEdit) {}

AEffGUIEditor::~AEffGUIEditor() {
    delete frame;
}

bool AEffGUIEditor::getRect(ERect** ppRect) {
    if (!ppRect)
        return false;
    *ppRect = &rect;
    return true;
}

bool AEffGUIEditor::open(void* ptr) {
    return AEffEditor::open(ptr);
}

void AEffGUIEditor::close() {
    delete frame;
    // Cleared so that the destructor or a second close deletes null, and later calls find no
    // frame.
    frame = nullptr;
    AEffEditor::close();
}

void AEffGUIEditor::idle() {
    // An idle call made from within the frame's own idle returns here instead of recursing.
    if (inIdleStuff)
        return;
    inIdleStuff = true;
    if (frame)
        frame->idle();
    inIdleStuff = false;
}

bool AEffGUIEditor::onKeyDown(VstKeyCode& keyCode) {
    return frame && frame->onKeyDown(keyCode) != -1;
}

bool AEffGUIEditor::onKeyUp(VstKeyCode& keyCode) {
    return frame && frame->onKeyUp(keyCode) != -1;
}

bool AEffGUIEditor::onWheel(float distance) {
    return frame && frame->onWheel(frame->getCurrentMouseLocation(), distance, 0);
}

bool AEffGUIEditor::setKnobMode(VstInt32 val) {
    knobMode = val;
    return true;
}

void AEffGUIEditor::draw(ERect* /*rect*/) {
    if (frame)
        frame->draw();
}

void AEffGUIEditor::doIdleStuff() {
    idle();
}

void AEffGUIEditor::beginEdit(long index) {
    if (auto* effectX = dynamic_cast<AudioEffectX*>(effect))
        effectX->beginEdit(static_cast<VstInt32>(index));
}

void AEffGUIEditor::endEdit(long index) {
    if (auto* effectX = dynamic_cast<AudioEffectX*>(effect))
        effectX->endEdit(static_cast<VstInt32>(index));
}

bool AEffGUIEditor::requestResize(int width, int height) {
    auto* effectX = dynamic_cast<AudioEffectX*>(effect);
    // rect changes only after sizeWindow succeeds, so a refused resize leaves getRect reporting
    // the old size. With left 10, a width of 300 sets right to 310.
    if (!effectX || !effectX->sizeWindow(width, height))
        return false;
    rect.right = static_cast<VstInt16>(rect.left + width);
    rect.bottom = static_cast<VstInt16>(rect.top + height);
    return true;
}
