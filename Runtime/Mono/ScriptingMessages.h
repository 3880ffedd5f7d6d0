// SendMessage and BroadcastMessage of the scripting API: a named method
// called on every script component of a game object (and its descendants).
#pragma once

#include <string>

#include "Runtime/Mono/ScriptingTypes.h"

class MonoBehaviour;
namespace Moxel
{
class GameObject;
}

// Finds the behaviour's method of that name and calls it with the argument
// (a returned enumerator becoming a coroutine); false when the behaviour
// has no such method or no script instance. Script components install it.
using ScriptMessageInvoker = bool (*)(MonoBehaviour& behaviour, const char* methodName, ScriptingObjectPtr argument);
void SetScriptMessageInvoker(ScriptMessageInvoker invoker);
// Null while none is installed.
ScriptMessageInvoker GetScriptMessageInvoker();

// True when some script component had the method. An inactive game object,
// or one without components, is sent nothing; a call that destroys the
// game object ends the send.
bool SendScriptingMessage(Moxel::GameObject& gameObject, const char* methodName, ScriptingObjectPtr argument);
bool SendScriptingMessage(Moxel::GameObject& gameObject, const std::string& methodName, ScriptingObjectPtr argument);
// The send, then a broadcast to each direct child's game object that still
// exists when its turn comes; whether any send found a method.
bool BroadcastScriptingMessage(Moxel::GameObject& gameObject, const char* methodName, ScriptingObjectPtr argument);
bool BroadcastScriptingMessage(Moxel::GameObject& gameObject, const std::string& methodName,
                               ScriptingObjectPtr argument);
