// Stand-ins for the scripting API classes ("MoxelEngine.dll") that the
// runtime tests need: the engine object wrapper and a few of its subclasses,
// an attribute, an engine exception, a value type and a wait object.
#pragma once

#include "Platform/ScriptRuntime/CoreLibrary.h"
#include "Platform/ScriptRuntime/EngineWrapper.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/Ref.h"

namespace testscripts
{
class EngineObject : public ostrac::EngineWrapper
{
};
class Component : public EngineObject
{
};
class MonoBehaviour : public Component
{
};
class Texture : public EngineObject
{
};

class SerializeField : public ostrac::Attribute
{
};

class MoxelException : public ostrac::Exception
{
};

// The engine's native vector and its script value type, byte for byte alike.
struct Vector3f
{
    float x, y, z;
};
struct Vector3
{
    float x, y, z;
};

class WaitForSeconds : public ostrac::Object
{
public:
    static ostrac::Ref<WaitForSeconds> Create(float seconds);
    float m_Seconds = 0.0f;
};

// The frame time, reached through an internal call as the scripting API does.
struct Time
{
    static float DeltaTime();
};

} // namespace testscripts
