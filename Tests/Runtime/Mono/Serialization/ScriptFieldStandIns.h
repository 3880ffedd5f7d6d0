// Stand-ins for the engine assembly classes that script fields meet: the
// value types (byte for byte the native values), the wrapper classes whose
// "m_Ptr" owns a native value (AnimationCurve, Gradient, RectOffset,
// GUIStyle), a texture class, SerializeField and the serialization
// callback interface.
#pragma once

#include <cstdint>
#include <vector>

#include "Platform/ScriptRuntime/CoreLibrary.h"
#include "Platform/ScriptRuntime/EngineWrapper.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/RectOffset.h"
#include "Runtime/Numerics/AnimationCurve.h"
#include "Runtime/Numerics/ColorRGBAf.h"
#include "Runtime/Numerics/Gradient.h"
#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/Numerics/Rect.h"
#include "Runtime/Numerics/Vector2.h"
#include "Runtime/Numerics/Vector4.h"
#include "Runtime/Objects/AABB.h"
#include "Runtime/Numerics/BitField.h"
#include "Runtime/Numerics/ColorRGBA32.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Numerics/Vector3.h"
#include "Tests/Runtime/Mono/Glue/EngineScriptStandIns.h"

namespace fieldstandins
{
struct Vector2 : Vector2f
{
};
struct Vector3 : Vector3f
{
};
struct Vector4 : Vector4f
{
};
struct Rect : Rectf
{
};
struct Quaternion : Quaternionf
{
};
struct Bounds : AABB
{
};
struct Color : ColorRGBAf
{
};
struct Matrix4x4 : Matrix4x4f
{
};
struct Color32 : ColorRGBA32
{
};
struct LayerMask : BitField
{
};

class Texture2D : public standins::EngineObject
{
};

class SerializeField : public ostrac::Attribute
{
};

class FormerlySerializedAs : public ostrac::Attribute
{
};

class ISerializationCallbackReceiver
{
};

// A wrapper whose constructor makes the native value it owns.
template <class Native>
class NativeWrapper : public ostrac::Object
{
public:
    ~NativeWrapper() override { delete static_cast<Native*>(m_Ptr); }
    Native& Value() { return *static_cast<Native*>(m_Ptr); }

    void* m_Ptr = nullptr;

protected:
    void MakeValue() { m_Ptr = new Native(); }
};

class AnimationCurve : public NativeWrapper<::AnimationCurve>
{
public:
    void Construct() { MakeValue(); }
};
class Gradient : public NativeWrapper<::Gradient>
{
public:
    void Construct() { MakeValue(); }
};
class RectOffset : public NativeWrapper<::RectOffset>
{
public:
    void Construct() { MakeValue(); }
};
class GUIStyle : public NativeWrapper<::GUIStyle>
{
public:
    void Construct() { MakeValue(); }
    void InternalOnAfterDeserialize();
};

// The styles that received "InternalOnAfterDeserialize", in call order.
std::vector<GUIStyle*>& AfterDeserializeCalls();
} // namespace fieldstandins
