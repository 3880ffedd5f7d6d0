// The internal calls of GUI: its settings and the native controls.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"

namespace MoxelEngine::Calls::GUI
{
using ostrac::DeclaredCall;
using ostrac::Object;

inline const DeclaredCall<void(bool)> set_changed{"MoxelEngine.GUI::set_changed(System.Boolean)"};
inline const DeclaredCall<void(bool)> set_enabled{"MoxelEngine.GUI::set_enabled(System.Boolean)"};
inline const DeclaredCall<void(int32_t)> set_depth{"MoxelEngine.GUI::set_depth(System.Int32)"};

// A control drawn in a rectangle with a content and a style's native address.
inline const DeclaredCall<void(Rect*, Object*, void*)> INTERNAL_CALL_DoLabel{
    "MoxelEngine.GUI::INTERNAL_CALL_DoLabel(MoxelEngine.Rect&,MoxelEngine.GUIContent,System.IntPtr)"};
inline const DeclaredCall<bool(Rect*, Object*, void*)> INTERNAL_CALL_DoButton{
    "MoxelEngine.GUI::INTERNAL_CALL_DoButton(MoxelEngine.Rect&,MoxelEngine.GUIContent,System.IntPtr)"};
// The window's rectangle through the last argument.
inline const DeclaredCall<void(int32_t, Rect*, Object*, Object*, Object*, Object*, Rect*)> INTERNAL_CALL_DoModalWindow{
    "MoxelEngine.GUI::INTERNAL_CALL_DoModalWindow(System.Int32,MoxelEngine.Rect&,MoxelEngine.GUI/WindowFunction,"
    "MoxelEngine.GUIContent,MoxelEngine.GUIStyle,MoxelEngine.GUISkin,MoxelEngine.Rect&)"};
}  // namespace MoxelEngine::Calls::GUI
