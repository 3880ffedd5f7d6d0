// The internal calls of GUIUtility: control IDs, the hot and keyboard
// controls, the copy buffer, the built-in skin and the GUI depth.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Ref.h"

namespace ostrac
{
class String;
}  // namespace ostrac

namespace MoxelEngine::Calls::GUIUtility
{
using ostrac::DeclaredCall;
using ostrac::Object;
using ostrac::Ref;
using ostrac::String;

// The focus type crosses as its underlying integer.
inline const DeclaredCall<int32_t(int32_t, int32_t)> GetControlID{
    "MoxelEngine.GUIUtility::GetControlID(System.Int32,MoxelEngine.FocusType)"};
inline const DeclaredCall<void(int32_t)> Internal_SetHotControl{
    "MoxelEngine.GUIUtility::Internal_SetHotControl(System.Int32)"};
inline const DeclaredCall<int32_t()> get_keyboardControl{"MoxelEngine.GUIUtility::get_keyboardControl()"};
inline const DeclaredCall<void(int32_t)> set_keyboardControl{
    "MoxelEngine.GUIUtility::set_keyboardControl(System.Int32)"};
inline const DeclaredCall<Ref<String>()> get_systemCopyBuffer{"MoxelEngine.GUIUtility::get_systemCopyBuffer()"};
inline const DeclaredCall<void(String*)> set_systemCopyBuffer{
    "MoxelEngine.GUIUtility::set_systemCopyBuffer(System.String)"};
inline const DeclaredCall<Ref<Object>(int32_t)> Internal_GetDefaultSkin{
    "MoxelEngine.GUIUtility::Internal_GetDefaultSkin(System.Int32)"};
inline const DeclaredCall<void()> Internal_ExitGUI{"MoxelEngine.GUIUtility::Internal_ExitGUI()"};
inline const DeclaredCall<int32_t()> Internal_GetGUIDepth{"MoxelEngine.GUIUtility::Internal_GetGUIDepth()"};
}  // namespace MoxelEngine::Calls::GUIUtility
