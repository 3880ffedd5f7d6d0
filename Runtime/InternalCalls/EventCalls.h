// The internal calls of Event: the native event record behind each
// managed event, the current event and the input queue. Type, modifiers
// and key code cross as int32_t.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"

namespace ostrac
{
class String;
}  // namespace ostrac

namespace MoxelEngine::Calls::Event
{
using ostrac::DeclaredCall;
using ostrac::Object;
using ostrac::Ref;
using ostrac::String;

inline const DeclaredCall<void(Object*)> Init{"MoxelEngine.Event::Init()"};
inline const DeclaredCall<void(Object*)> Cleanup{"MoxelEngine.Event::Cleanup()"};
inline const DeclaredCall<int32_t(Object*)> get_rawType{"MoxelEngine.Event::get_rawType()"};
inline const DeclaredCall<int32_t(Object*)> get_type{"MoxelEngine.Event::get_type()"};
inline const DeclaredCall<void(Object*, Vector2*)> Internal_GetMousePosition{
    "MoxelEngine.Event::Internal_GetMousePosition(MoxelEngine.Vector2&)"};
inline const DeclaredCall<int32_t(Object*)> get_modifiers{"MoxelEngine.Event::get_modifiers()"};
inline const DeclaredCall<char16_t(Object*)> get_character{"MoxelEngine.Event::get_character()"};
inline const DeclaredCall<int32_t(Object*)> get_keyCode{"MoxelEngine.Event::get_keyCode()"};
inline const DeclaredCall<Ref<String>(Object*)> get_commandName{"MoxelEngine.Event::get_commandName()"};
// The address is the m_Ptr of a managed event.
inline const DeclaredCall<void(void*)> Internal_SetNativeEvent{
    "MoxelEngine.Event::Internal_SetNativeEvent(System.IntPtr)"};
inline const DeclaredCall<void(Object*)> Use{"MoxelEngine.Event::Use()"};
inline const DeclaredCall<bool(Object*)> PopEvent{"MoxelEngine.Event::PopEvent(MoxelEngine.Event)"};
}  // namespace MoxelEngine::Calls::Event
