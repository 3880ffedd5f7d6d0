// The engine's side of a script's on-screen keyboard: the native record each
// script keyboard holds, made by its constructor and freed by Destroy. The
// record keeps what re-opening the keyboard needs; the text and states live
// in the shell's one keyboard. A null record (never made or destroyed) reads
// as the empty string and false and ignores writes. Main thread only.
#pragma once

#include <cstdint>
#include <string>

// The constructor's arguments, in the order scripts pass them.
struct TouchScreenKeyboard_InternalConstructorHelperArguments
{
    uint32_t keyboardType = 0;
    uint32_t autocorrection = 0;
    uint32_t multiline = 0;
    uint32_t secure = 0;
    uint32_t alert = 0;
};

struct TouchScreenKeyboardRecord
{
    int32_t keyboardType = 0;
    std::string placeholder;
    bool autocorrection = false;
    bool multiline = false;
    bool secure = false;
    bool alert = false;
};

// Hands the keyboard to the shell and asks for it to be shown at the next
// repaint. An unknown keyboard type is logged and opens the default one.
TouchScreenKeyboardRecord* CreateTouchScreenKeyboard(const TouchScreenKeyboard_InternalConstructorHelperArguments& arguments,
                                                     const char* text, const char* placeholder);
void DestroyTouchScreenKeyboard(TouchScreenKeyboardRecord* record);

std::string TouchScreenKeyboardGetText(const TouchScreenKeyboardRecord* record);
void TouchScreenKeyboardSetText(const TouchScreenKeyboardRecord* record, const char* text);
bool TouchScreenKeyboardGetActive(const TouchScreenKeyboardRecord* record);
// True opens the keyboard again with the record's settings and the current text.
void TouchScreenKeyboardSetActive(const TouchScreenKeyboardRecord* record, bool active);
bool TouchScreenKeyboardGetDone(const TouchScreenKeyboardRecord* record);
bool TouchScreenKeyboardGetWasCanceled(const TouchScreenKeyboardRecord* record);
void TouchScreenKeyboardSetHideInput(bool hidden);
