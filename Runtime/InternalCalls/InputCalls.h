// The internal calls of Input: keys, buttons and axes, the pointer, touches
// and text composition.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Runtime/InternalCalls/PropertyCalls.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"

namespace ostrac
{
class String;
}  // namespace ostrac

// Whether a mouse is there (false here: the mouse is what the touch screen
// reports) and the touches this frame.
#define MOXEL_INPUT_PROPERTIES(Property)                                                                               \
    Property(Input, mousePresent, bool, StaticReadOnly) Property(Input, touchCount, int32_t, StaticReadOnly)

namespace MoxelEngine::Calls::Input
{
MOXEL_INPUT_PROPERTIES(MOXEL_DECLARE_PROPERTY_CALLS)

using ostrac::DeclaredCall;
using ostrac::Ref;
using ostrac::String;

// A key or mouse button's state this frame, by its key code or button index.
using KeyQuery = DeclaredCall<bool(int32_t)>;
inline const KeyQuery GetKeyInt{"MoxelEngine.Input::GetKeyInt(System.Int32)"};
inline const KeyQuery GetKeyDownInt{"MoxelEngine.Input::GetKeyDownInt(System.Int32)"};
inline const KeyQuery GetKeyUpInt{"MoxelEngine.Input::GetKeyUpInt(System.Int32)"};
inline const KeyQuery GetMouseButton{"MoxelEngine.Input::GetMouseButton(System.Int32)"};
inline const KeyQuery GetMouseButtonDown{"MoxelEngine.Input::GetMouseButtonDown(System.Int32)"};
inline const KeyQuery GetMouseButtonUp{"MoxelEngine.Input::GetMouseButtonUp(System.Int32)"};

inline const DeclaredCall<float(String*)> GetAxis{"MoxelEngine.Input::GetAxis(System.String)"};
inline const DeclaredCall<float(String*)> GetAxisRaw{"MoxelEngine.Input::GetAxisRaw(System.String)"};
inline const DeclaredCall<bool(String*)> GetButtonDown{"MoxelEngine.Input::GetButtonDown(System.String)"};

// Values through the address of the caller's local.
inline const DeclaredCall<void(Vector3*)> get_mousePosition{"MoxelEngine.Input::get_mousePosition()"};
inline const DeclaredCall<void(Vector2*)> get_mouseScrollDelta{"MoxelEngine.Input::get_mouseScrollDelta()"};
inline const DeclaredCall<void(int32_t, Touch*)> GetTouch{"MoxelEngine.Input::GetTouch(System.Int32)"};

inline const DeclaredCall<Ref<String>()> get_inputString{"MoxelEngine.Input::get_inputString()"};
// The mode crosses as its underlying integer.
inline const DeclaredCall<void(int32_t)> set_imeCompositionMode{
    "MoxelEngine.Input::set_imeCompositionMode(MoxelEngine.IMECompositionMode)"};
inline const DeclaredCall<Ref<String>()> get_compositionString{"MoxelEngine.Input::get_compositionString()"};
inline const DeclaredCall<void(Vector2*)> INTERNAL_set_compositionCursorPos{
    "MoxelEngine.Input::INTERNAL_set_compositionCursorPos(MoxelEngine.Vector2&)"};
}  // namespace MoxelEngine::Calls::Input
