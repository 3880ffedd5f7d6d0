// MoxelEngine.EventType: the kinds of GUI events; the lower-case names are
// aliases of the first thirteen.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/String.h"

namespace MoxelEngine
{
enum class EventType : int32_t
{
    MouseDown = 0,
    MouseUp = 1,
    MouseMove = 2,
    MouseDrag = 3,
    KeyDown = 4,
    KeyUp = 5,
    ScrollWheel = 6,
    Repaint = 7,
    Layout = 8,
    DragUpdated = 9,
    DragPerform = 10,
    DragExited = 15,
    Ignore = 11,
    Used = 12,
    ValidateCommand = 13,
    ExecuteCommand = 14,
    ContextClick = 16,
    mouseDown = 0,
    mouseUp = 1,
    mouseMove = 2,
    mouseDrag = 3,
    keyDown = 4,
    keyUp = 5,
    scrollWheel = 6,
    repaint = 7,
    layout = 8,
    dragUpdated = 9,
    dragPerform = 10,
    ignore = 11,
    used = 12,
};

// The capitalised name of a type, null for a value without one; the text
// prints the number then.
const char* EventTypeName(EventType type);
ostrac::Ref<ostrac::String> EventTypeText(EventType type);
}  // namespace MoxelEngine
