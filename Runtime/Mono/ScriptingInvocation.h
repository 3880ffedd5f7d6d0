// Calling script methods from engine code: an argument list, the invocation
// with its exception slot, and the default constructors. Nothing thrown by
// script code passes these calls.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/Exception.h"
#include "Runtime/Mono/ScriptingTypes.h"

// Arguments as the runtime takes them: objects as object pointers, values
// and ref (out) parameters as addresses the caller keeps alive for the call.
class ScriptingArguments
{
public:
    static constexpr int kMaxArguments = 8;

    void AddObject(ScriptingObjectPtr object);
    void AddBoolean(bool value);
    // A value or a ref parameter's slot (for an out string: a Ref<String>).
    void AddAddress(void* address);

    void* const* GetArguments() const { return m_Arguments; }
    int GetCount() const { return m_Count; }

private:
    void Add(void* argument);

    void* m_Arguments[kMaxArguments] = {};
    bool m_Booleans[kMaxArguments] = {};
    int m_Count = 0;
};

// Runs the method on the target (null for a static method). The slot is
// cleared first; a thrown exception goes into it (or is dropped without one)
// and the result is null; otherwise the returned object, values boxed.
ScriptingObjectRef ScriptingInvokeMethod(ScriptingMethodPtr method, ScriptingObjectPtr target,
                                         const ScriptingArguments& arguments,
                                         ostrac::Ref<ostrac::Exception>* exception);

// The parameterless constructors of the object's class chain, base first.
void ScriptingRunDefaultConstructor(ScriptingObjectPtr object);
void ScriptingRunDefaultConstructor(ScriptingObjectPtr object, ostrac::Ref<ostrac::Exception>* exception);
// As above, a thrown exception logged as a script exception; null does nothing.
void ScriptingRunDefaultConstructorLogged(ScriptingObjectPtr object);
