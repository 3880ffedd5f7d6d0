// MoxelEngine.Object: the script class that stands for an engine object.
// Its first fields after the header are the native object's instance ID and
// address (m_CachedPtr, null while unbound and after the native object was
// destroyed).
#pragma once

#include "Platform/ScriptRuntime/EngineWrapper.h"

namespace MoxelEngine
{
class Object : public ostrac::EngineWrapper
{
public:
    // The engine clears the native address when it destroys the object.
    static bool IsNativeObjectAlive(const Object& object) { return object.m_CachedPtr != nullptr; }
    // Equality with null: true for null and for a destroyed object.
    static bool EqualsNull(const Object* object) { return object == nullptr || !IsNativeObjectAlive(*object); }
};
}  // namespace MoxelEngine
