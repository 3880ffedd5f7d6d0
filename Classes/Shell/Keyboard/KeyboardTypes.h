// The keyboard types scripts ask for, and which typed characters each lets
// into the text (the number and phone pads have no letters).
#pragma once

#include <cstdint>
#include <string>

enum TouchScreenKeyboardType : int32_t
{
    kKeyboardTypeDefault = 0,
    kKeyboardTypeASCIICapable = 1,
    kKeyboardTypeNumbersAndPunctuation = 2,
    kKeyboardTypeURL = 3,
    kKeyboardTypeNumberPad = 4,
    kKeyboardTypePhonePad = 5,
    kKeyboardTypeNamePhonePad = 6,
    kKeyboardTypeEmailAddress = 7,
};

// The pads keep their field even when scripts ask to hide the input.
bool KeyboardTypeCanHideInput(int64_t keyboardType);
// Whether the text is whole UTF-8 (no stray or truncated sequences).
bool IsValidUTF8(const std::string& text);
// The characters of typed UTF-8 text the keyboard type can produce; the
// rest is dropped.
std::string FilterTypedText(int64_t keyboardType, const std::string& typed);
