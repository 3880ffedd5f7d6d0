// GUIEventData: the native record of one immediate-mode GUI event, shared by
// the GUI layer, the shell and the scripting bindings. It owns its command
// name; copies duplicate it.
#pragma once

#include <cstdint>

#include "Runtime/Numerics/Vector2.h"

enum GUIEventType : int32_t
{
    kGUIEventMouseDown = 0,
    kGUIEventMouseUp = 1,
    kGUIEventMouseMove = 2,
    kGUIEventMouseDrag = 3,
    kGUIEventKeyDown = 4,
    kGUIEventKeyUp = 5,
    kGUIEventScrollWheel = 6,
    kGUIEventRepaint = 7,
    kGUIEventLayout = 8,
    kGUIEventDragUpdated = 9,
    kGUIEventDragPerform = 10,
    kGUIEventIgnore = 11,
    kGUIEventUsed = 12,
    kGUIEventValidateCommand = 13,
    kGUIEventExecuteCommand = 14,
    kGUIEventDragExited = 15,
    kGUIEventContextClick = 16,
};

struct GUIEventData
{
    int32_t type = kGUIEventIgnore;
    int32_t reserved = 0;
    Vector2f mousePosition{0.0f, 0.0f};
    Vector2f delta{0.0f, 0.0f};
    int32_t button = 0;
    int32_t modifiers = 0;  // bit 0: Shift
    float pressure = 0.0f;
    int32_t clickCount = 0;
    uint16_t character = 0;  // one UTF-16 unit
    uint16_t keyCode = 0;
    char* commandName = nullptr;  // owned, zero-terminated; null when there is none

    GUIEventData() = default;
    GUIEventData(const GUIEventData& other);
    GUIEventData& operator=(const GUIEventData& other);
    ~GUIEventData();

    // Replaces the command name with a copy of the text (null clears it).
    void SetCommandName(const char* name);
    void Use() { type = kGUIEventUsed; }
};
