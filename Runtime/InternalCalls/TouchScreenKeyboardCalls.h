// The internal calls of TouchScreenKeyboard.
#pragma once

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"

namespace ostrac
{
// Types the calls that open an on-screen keyboard, exchange its text, and report whether it is
// active, done or cancelled. Apart from the input-hiding switch, each takes the keyboard object
// first.
class String;
}  // namespace ostrac

namespace MoxelEngine::Calls::TouchScreenKeyboard
{
using ostrac::DeclaredCall;
using ostrac::Object;
using ostrac::Ref;
using ostrac::String;

// The helper struct goes by pointer because the name takes it by reference; the two strings travel
// beside it as separate arguments. Both are String*, so a swapped pair still compiles.
inline const DeclaredCall<void(Object*, MoxelEngine::TouchScreenKeyboard_InternalConstructorHelperArguments*, String*,
                               String*)>
    TouchScreenKeyboard_InternalConstructorHelper{
        ""
        "MoxelEngine.TouchScreenKeyboard::TouchScreenKeyboard_InternalConstructorHelper(MoxelEngine."
        "TouchScreenKeyboard_InternalConstructorHelperArguments&,System.String,System.String)"};
inline const DeclaredCall<void(Object*)> Destroy{"MoxelEngine.TouchScreenKeyboard::Destroy()"};
inline const DeclaredCall<Ref<String>(Object*)> get_text{"MoxelEngine.TouchScreenKeyboard::get_text()"};
inline const DeclaredCall<void(Object*, String*)> set_text{"MoxelEngine.TouchScreenKeyboard::set_text(System.String)"};
// The one call here without an Object*: the setting belongs to no single keyboard.
inline const DeclaredCall<void(bool)> set_hideInput{"MoxelEngine.TouchScreenKeyboard::set_hideInput(System.Boolean)"};
inline const DeclaredCall<bool(Object*)> get_active{"MoxelEngine.TouchScreenKeyboard::get_active()"};
inline const DeclaredCall<void(Object*, bool)> set_active{
    "MoxelEngine.TouchScreenKeyboard::set_active(System.Boolean)"};
inline const DeclaredCall<bool(Object*)> get_done{"MoxelEngine.TouchScreenKeyboard::get_done()"};
inline const DeclaredCall<bool(Object*)> get_wasCanceled{"MoxelEngine.TouchScreenKeyboard::get_wasCanceled()"};
}  // namespace MoxelEngine::Calls::TouchScreenKeyboard
