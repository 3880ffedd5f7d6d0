// Native records that are no engine objects but have a managed counterpart
// (animation states and events): the record keeps a strong handle to its
// managed object, whose first field (m_Ptr) holds the record's address.
// Records are registered by kind while alive, so a binding taking m_Ptr back
// uses it only when it names a live record of the kind it expects.
#pragma once

#include <cstdint>

#include "Runtime/Mono/ScriptingTypes.h"

class ScriptingHandleHolder
{
public:
    explicit ScriptingHandleHolder(int kind) : m_Kind(kind) {}
    // Frees the handle and leaves the registry.
    ~ScriptingHandleHolder();
    ScriptingHandleHolder(const ScriptingHandleHolder&) = delete;
    ScriptingHandleHolder& operator=(const ScriptingHandleHolder&) = delete;

    uint32_t GetHandle() const { return m_Handle; }
    int GetKind() const { return m_Kind; }

private:
    friend ScriptingObjectRef GetOrCreateCachedScriptingObject(ScriptingHandleHolder*, ScriptingClassPtr);

    uint32_t m_Handle = 0;
    int m_Kind;
};

// The holder's managed object; made (without its constructor) and bound
// when the holder has none or its handle no longer refers to one. Null for
// a null holder or class, or a class without a field for the address.
ScriptingObjectRef GetOrCreateCachedScriptingObject(ScriptingHandleHolder* holder, ScriptingClassPtr klass);
// The live holder of that kind whose address the managed object's m_Ptr
// holds; null otherwise.
ScriptingHandleHolder* GetScriptingHandleHolder(ScriptingObjectPtr object, int kind);
