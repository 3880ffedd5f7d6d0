// The internal calls of GUIStyle: the native style behind m_Ptr, its parts,
// its settings, and drawing and measuring by the style's native address.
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

// Settings of the native style behind m_Ptr: each a field of it.
#define MOXEL_GUI_STYLE_PROPERTIES(Property)                                                                           \
    Property(GUIStyle, wordWrap, bool, ByValue) Property(GUIStyle, fixedWidth, float, ByValueReadOnly)                 \
        Property(GUIStyle, fixedHeight, float, ByValueReadOnly) Property(GUIStyle, stretchWidth, bool, ByValue)        \
            Property(GUIStyle, stretchHeight, bool, ByValue)

namespace MoxelEngine::Calls::GUIStyle
{
MOXEL_GUI_STYLE_PROPERTIES(MOXEL_DECLARE_PROPERTY_CALLS)

using ostrac::DeclaredCall;
using ostrac::Object;
using ostrac::Ref;
using ostrac::String;

inline const DeclaredCall<void(Object*)> Init{"MoxelEngine.GUIStyle::Init()"};
inline const DeclaredCall<void(Object*, Object*)> InitCopy{"MoxelEngine.GUIStyle::InitCopy(MoxelEngine.GUIStyle)"};
inline const DeclaredCall<void(Object*)> Cleanup{"MoxelEngine.GUIStyle::Cleanup()"};
inline const DeclaredCall<void(Object*)> InternalOnAfterDeserialize{
    "MoxelEngine.GUIStyle::InternalOnAfterDeserialize()"};
inline const DeclaredCall<Ref<String>(Object*)> get_name{"MoxelEngine.GUIStyle::get_name()"};
inline const DeclaredCall<void(Object*, String*)> set_name{"MoxelEngine.GUIStyle::set_name(System.String)"};

// The native address of a state or an offset, by its index.
inline const DeclaredCall<void*(Object*, int32_t)> GetStyleStatePtr{
    "MoxelEngine.GUIStyle::GetStyleStatePtr(System.Int32)"};
inline const DeclaredCall<void*(Object*, int32_t)> GetRectOffsetPtr{
    "MoxelEngine.GUIStyle::GetRectOffsetPtr(System.Int32)"};

// Enumerations cross as their underlying integers.
inline const DeclaredCall<int32_t(Object*)> get_imagePosition{"MoxelEngine.GUIStyle::get_imagePosition()"};
inline const DeclaredCall<void(Object*, int32_t)> set_alignment{
    "MoxelEngine.GUIStyle::set_alignment(MoxelEngine.TextAnchor)"};
inline const DeclaredCall<void(Object*, int32_t)> set_fontSize{"MoxelEngine.GUIStyle::set_fontSize(System.Int32)"};

// By the style's native address (m_Ptr); results of value type through the last argument.
inline const DeclaredCall<float(void*)> Internal_GetLineHeight{
    "MoxelEngine.GUIStyle::Internal_GetLineHeight(System.IntPtr)"};
inline const DeclaredCall<void(void*, Rect*, Object*, int32_t, bool)> INTERNAL_CALL_Internal_Draw2{
    "MoxelEngine.GUIStyle::INTERNAL_CALL_Internal_Draw2(System.IntPtr,MoxelEngine.Rect&,MoxelEngine.GUIContent,"
    "System.Int32,System.Boolean)"};
inline const DeclaredCall<void(void*, Rect*, Object*, int32_t, Vector2*)> INTERNAL_CALL_Internal_GetCursorPixelPosition{
    "MoxelEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorPixelPosition(System.IntPtr,MoxelEngine.Rect&,"
    "MoxelEngine.GUIContent,System.Int32,MoxelEngine.Vector2&)"};
inline const DeclaredCall<void(void*, Object*, Vector2*)> Internal_CalcSize{
    "MoxelEngine.GUIStyle::Internal_CalcSize(System.IntPtr,MoxelEngine.GUIContent,MoxelEngine.Vector2&)"};
inline const DeclaredCall<float(void*, Object*, float)> Internal_CalcHeight{
    "MoxelEngine.GUIStyle::Internal_CalcHeight(System.IntPtr,MoxelEngine.GUIContent,System.Single)"};
inline const DeclaredCall<void(void*, Object*, float*, float*)> Internal_CalcMinMaxWidth{
    "MoxelEngine.GUIStyle::Internal_CalcMinMaxWidth(System.IntPtr,MoxelEngine.GUIContent,System.Single&,"
    "System.Single&)"};

inline const DeclaredCall<void(Object*)> SetDefaultFont{"MoxelEngine.GUIStyle::SetDefaultFont(MoxelEngine.Font)"};
}  // namespace MoxelEngine::Calls::GUIStyle
