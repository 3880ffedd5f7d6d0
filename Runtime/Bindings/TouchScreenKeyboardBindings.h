// The keyboard that TouchScreenKeyboard's internal calls drive. The on-screen
// keyboard belongs to the shell, which sits above the bindings: it installs
// its keyboard functions here at start-up. Without them a keyboard gets no
// native record and reads as empty and inactive.
#pragma once

#include <cstdint>
#include <string>

struct TouchScreenKeyboardRequest
{
    int32_t keyboardType = 0;
    bool autocorrection = false;
    bool multiline = false;
    bool secure = false;
    bool alert = false;
    const char* text = "";
    const char* placeholder = "";
};

struct TouchScreenKeyboardBackend
{
    // The native record of a new keyboard, shown at the next repaint.
    void* (*create)(const TouchScreenKeyboardRequest& request);
    void (*destroy)(void* record);
    std::string (*getText)(const void* record);
    void (*setText)(const void* record, const char* utf8);
    bool (*getActive)(const void* record);
    void (*setActive)(const void* record, bool active);
    bool (*getDone)(const void* record);
    bool (*getWasCanceled)(const void* record);
    void (*setHideInput)(bool hidden);
};

// Null uninstalls.
void SetTouchScreenKeyboardBackend(const TouchScreenKeyboardBackend* backend);
