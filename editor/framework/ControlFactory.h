#pragma once
// Helpers of the control factory that controls and derived editors use too.
#include "platform/gui/GuiTypes.h"

// Text buffers of the value-to-text callbacks: what the toolkit's displays hand over.
inline constexpr int kMaxValueText = 256;
// A tooltip in UTF-8 with its NUL.
inline constexpr int kMaxToolTip = 512;

// "r,g,b,a" in decimal (blanks before each number, nothing between a number and its comma; each
// kept to its low 8 bits); an empty or unreadable text gives defaultColor.
CColor& parseColor(CColor& out, const char* text, CColor defaultColor);

// userData is the control: they reach the editor through the control's frame and call its
// valueToString / convertEditText with the control's tag; without a frame they do nothing.
void valueToStringCallback(float value, char* text, void* userData);
void textEditCallback(char* input, char* output, void* userData);
