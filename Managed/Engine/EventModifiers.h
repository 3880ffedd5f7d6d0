// MoxelEngine.EventModifiers: the modifier keys held during a GUI event.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/String.h"

namespace MoxelEngine
{
enum class EventModifiers : int32_t
{
    None = 0,
    Shift = 1,
    Control = 2,
    Alt = 4,
    Command = 8,
    Numeric = 16,
    CapsLock = 32,
    FunctionKey = 64,
};

// The set flags' names joined by ", ", "None" for none.
ostrac::Ref<ostrac::String> EventModifiersText(EventModifiers modifiers);
}  // namespace MoxelEngine
