// Field access on managed wrappers and the installed handle functions.
#include "Runtime/Objects/ScriptingWrapper.h"

namespace
{
// Reaches the engine fields of a managed wrapper by viewing its memory as
// ScriptingObjectEngineFields, and passes handle requests on to the installed function table. Only
// the table's address is kept, so the table must stay alive while it is installed.
const ScriptingHandleFunctions* g_HandleFunctions = nullptr;

ScriptingObjectEngineFields* Fields(ScriptingObject* wrapper)
{
    return reinterpret_cast<ScriptingObjectEngineFields*>(wrapper);
}

const ScriptingObjectEngineFields* Fields(const ScriptingObject* wrapper)
{
    return reinterpret_cast<const ScriptingObjectEngineFields*>(wrapper);
}
}  // namespace

void ScriptingObjectSetInstanceID(ScriptingObject* wrapper, int32_t instanceID)
{
    // The setters need a real wrapper; only the reads accept null.
    Fields(wrapper)->m_InstanceID = instanceID;
}

void ScriptingObjectSetCachedPtr(ScriptingObject* wrapper, Object* object) { Fields(wrapper)->m_CachedPtr = object; }

// A null wrapper (a script field that holds nothing) reads as no object.
int32_t ScriptingObjectGetInstanceID(const ScriptingObject* wrapper)
{
    return wrapper != nullptr ? Fields(wrapper)->m_InstanceID : 0;
}

void SetScriptingHandleFunctions(const ScriptingHandleFunctions* functions) { g_HandleFunctions = functions; }

uint32_t ScriptingGCHandleNew(ScriptingObject* wrapper)
{
    return g_HandleFunctions != nullptr ? g_HandleFunctions->newHandle(wrapper) : 0;
}

void ScriptingGCHandleFree(uint32_t handle)
{
    // Handle 0 stands for a wrapper bound without a handle, so it never reaches freeHandle.
    if (g_HandleFunctions != nullptr && handle != 0)
        g_HandleFunctions->freeHandle(handle);
}
