// The script classes that stand for engine objects: MoxelEngine.Object (the
// instance ID and native address after the header), the component and
// behaviour bases, and the two bases of script classes, MonoBehaviour and
// ScriptableObject. Game scripts derive from the last two.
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

class Component : public Object
{
};

class Transform : public Component
{
};

class RectTransform : public Transform
{
public:
    // The engine calls this after a rect transform's values were driven or
    // restored; the scripting API gives it its listeners.
    static void SendReapplyDrivenProperties(RectTransform* driven);
};

class Behaviour : public Component
{
};

class MonoBehaviour : public Behaviour
{
};

class ScriptableObject : public Object
{
};
}  // namespace MoxelEngine
