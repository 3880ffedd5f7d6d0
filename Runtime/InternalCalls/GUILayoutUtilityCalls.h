// The internal calls of GUILayoutUtility: the window rectangles.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"

namespace MoxelEngine::Calls::GUILayoutUtility
{
using ostrac::DeclaredCall;

// The rectangle through the last argument.
inline const DeclaredCall<void(int32_t, Rect*)> Internal_GetWindowRect{
    "MoxelEngine.GUILayoutUtility::Internal_GetWindowRect(System.Int32,MoxelEngine.Rect&)"};
inline const DeclaredCall<void(int32_t, Rect*)> INTERNAL_CALL_Internal_MoveWindow{
    "MoxelEngine.GUILayoutUtility::INTERNAL_CALL_Internal_MoveWindow(System.Int32,MoxelEngine.Rect&)"};
}  // namespace MoxelEngine::Calls::GUILayoutUtility
