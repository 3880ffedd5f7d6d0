// The internal calls of Screen: its property table and the resolution
// request.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Runtime/InternalCalls/PropertyCalls.h"

// The size in pixels; the density in dots per inch, 0 when unknown; the
// full-screen state, whose setting becomes a request the shell applies
// (asking for what is already requested changes nothing).
#define MOXEL_SCREEN_PROPERTIES(Property)                                                                              \
    Property(Screen, width, int32_t, StaticReadOnly) Property(Screen, height, int32_t, StaticReadOnly)                 \
        Property(Screen, dpi, float, StaticReadOnly) Property(Screen, fullScreen, bool, Static)

namespace MoxelEngine::Calls::Screen
{
MOXEL_SCREEN_PROPERTIES(MOXEL_DECLARE_PROPERTY_CALLS)

using ostrac::DeclaredCall;

inline const DeclaredCall<void(int32_t, int32_t, bool, int32_t)> SetResolution{
    "MoxelEngine.Screen::SetResolution(System.Int32,System.Int32,System.Boolean,System.Int32)"};
}  // namespace MoxelEngine::Calls::Screen
