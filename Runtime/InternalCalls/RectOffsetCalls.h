// The internal calls of RectOffset: the native offset behind m_Ptr.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"

namespace MoxelEngine::Calls::RectOffset
{
using ostrac::DeclaredCall;
using ostrac::Object;

// Declares the calls that set up and clean up a script RectOffset, read and write its four integer
// edges, read two further values and shrink a rectangle by it. Init and Cleanup take only the
// script object and return nothing, so what they set up or release is reached through that object.
inline const DeclaredCall<void(Object*)> Init{"MoxelEngine.RectOffset::Init()"};
inline const DeclaredCall<void(Object*)> Cleanup{"MoxelEngine.RectOffset::Cleanup()"};

using Getter = DeclaredCall<int32_t(Object*)>;
using Setter = DeclaredCall<void(Object*, int32_t)>;
// The edge getters share one type and the setters another, so a line copied with the wrong edge in
// its text still compiles.
inline const Getter get_left{"MoxelEngine.RectOffset::get_left()"};
inline const Setter set_left{"MoxelEngine.RectOffset::set_left(System.Int32)"};
inline const Getter get_right{"MoxelEngine.RectOffset::get_right()"};
inline const Setter set_right{"MoxelEngine.RectOffset::set_right(System.Int32)"};
inline const Getter get_top{"MoxelEngine.RectOffset::get_top()"};
inline const Setter set_top{"MoxelEngine.RectOffset::set_top(System.Int32)"};
inline const Getter get_bottom{"MoxelEngine.RectOffset::get_bottom()"};
inline const Setter set_bottom{"MoxelEngine.RectOffset::set_bottom(System.Int32)"};
// horizontal and vertical have a getter alone; they change only through other calls.
inline const Getter get_horizontal{"MoxelEngine.RectOffset::get_horizontal()"};
inline const Getter get_vertical{"MoxelEngine.RectOffset::get_vertical()"};

// The shrunk rectangle through the last argument.
inline const DeclaredCall<void(Object*, Rect*, Rect*)> INTERNAL_CALL_Remove{
    "MoxelEngine.RectOffset::INTERNAL_CALL_Remove(MoxelEngine.RectOffset,MoxelEngine.Rect&,MoxelEngine.Rect&)"};
}  // namespace MoxelEngine::Calls::RectOffset
