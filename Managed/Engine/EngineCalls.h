// One call site per full internal-call name, for members that forward their
// arguments unchanged:
//
//   bool Animation::isPlaying() const
//   {
//       return CallEngine<"MoxelEngine.Animation::get_isPlaying()", bool>(AsReceiver(this));
//   }
//
// The argument types are deduced, so each must be the binding's own type:
// receivers and engine objects as ostrac::Object*, strings as
// ostrac::String*, enumerations as int32_t.
#pragma once

#include "Managed/Engine/ValuePropertyCalls.h"
#include "Platform/ScriptRuntime/Ref.h"

namespace MoxelEngine
{
template <class T>
inline constexpr bool kIsScriptReference = false;
template <class T>
inline constexpr bool kIsScriptReference<ostrac::Ref<T>> = true;

template <CallName Name, class Result, class... Arguments>
Result CallEngine(Arguments... arguments)
{
    static_assert((!kIsScriptReference<Arguments> && ...), "pass references as plain pointers (Ref::Get)");
    static ostrac::InternalCall<Result(Arguments...)> call(Name.text);
    return call(arguments...);
}

// The receiver of an instance call, as a plain script object.
inline ostrac::Object* AsReceiver(const ostrac::Object* self) { return const_cast<ostrac::Object*>(self); }
}  // namespace MoxelEngine
