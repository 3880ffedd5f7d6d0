// The managed wrapper of an engine object as the object model sees it: the
// engine fields that follow the script runtime's 16-byte object header
// (m_InstanceID, then m_CachedPtr), and the handle functions that pin a
// wrapper, which the scripting glue installs when it starts.
#pragma once

#include <cstddef>
#include <cstdint>

class Object;
class ScriptingObject;

struct ScriptingObjectEngineFields
{
    uint8_t header[16];
    int32_t m_InstanceID;
    Object* m_CachedPtr;
};
static_assert(offsetof(ScriptingObjectEngineFields, m_InstanceID) == 16, "m_InstanceID follows the header");
static_assert(offsetof(ScriptingObjectEngineFields, m_CachedPtr) == 24, "m_CachedPtr follows m_InstanceID");

void ScriptingObjectSetInstanceID(ScriptingObject* wrapper, int32_t instanceID);
void ScriptingObjectSetCachedPtr(ScriptingObject* wrapper, Object* object);
int32_t ScriptingObjectGetInstanceID(const ScriptingObject* wrapper);
// Inline: every internal call on an engine object reads it. A null wrapper
// (a script field that holds nothing) reads as no object.
inline Object* ScriptingObjectGetCachedPtr(const ScriptingObject* wrapper)
{
    return wrapper != nullptr ? reinterpret_cast<const ScriptingObjectEngineFields*>(wrapper)->m_CachedPtr : nullptr;
}

// A strong handle keeps the wrapper alive while the native object holds it.
struct ScriptingHandleFunctions
{
    uint32_t (*newHandle)(ScriptingObject* wrapper);
    void (*freeHandle)(uint32_t handle);
};

// Null removes them; without them wrappers are bound without a handle (0).
void SetScriptingHandleFunctions(const ScriptingHandleFunctions* functions);
uint32_t ScriptingGCHandleNew(ScriptingObject* wrapper);
void ScriptingGCHandleFree(uint32_t handle);
