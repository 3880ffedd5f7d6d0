#include "ScriptFieldStandIns.h"

#include "Platform/ScriptRuntime/Registration.h"

namespace fieldstandins
{
std::vector<GUIStyle*>& AfterDeserializeCalls()
{
    // Made on first use and kept until the process ends. The raw pointers do not keep the styles
    // alive.
    static std::vector<GUIStyle*> calls;
    return calls;
}

void GUIStyle::InternalOnAfterDeserialize() { AfterDeserializeCalls().push_back(this); }
} // namespace fieldstandins

#define ENGINE_DLL "MoxelEngine.dll"

// The value types register no fields. The type tree test still expects children such as x, y and
// z, so these shapes do not come from the registration.
OSTRAC_STRUCT(fieldstandins::Vector2, ENGINE_DLL, "MoxelEngine", "Vector2") {}
OSTRAC_STRUCT(fieldstandins::Vector3, ENGINE_DLL, "MoxelEngine", "Vector3") {}
OSTRAC_STRUCT(fieldstandins::Vector4, ENGINE_DLL, "MoxelEngine", "Vector4") {}
OSTRAC_STRUCT(fieldstandins::Rect, ENGINE_DLL, "MoxelEngine", "Rect") {}
OSTRAC_STRUCT(fieldstandins::Quaternion, ENGINE_DLL, "MoxelEngine", "Quaternion") {}
OSTRAC_STRUCT(fieldstandins::Bounds, ENGINE_DLL, "MoxelEngine", "Bounds") {}
OSTRAC_STRUCT(fieldstandins::Color, ENGINE_DLL, "MoxelEngine", "Color") {}
OSTRAC_STRUCT(fieldstandins::Matrix4x4, ENGINE_DLL, "MoxelEngine", "Matrix4x4") {}
OSTRAC_STRUCT(fieldstandins::Color32, ENGINE_DLL, "MoxelEngine", "Color32") {}
OSTRAC_STRUCT(fieldstandins::LayerMask, ENGINE_DLL, "MoxelEngine", "LayerMask") {}
OSTRAC_CLASS(fieldstandins::Texture2D, standins::EngineObject, ENGINE_DLL, "MoxelEngine", "Texture2D") {}
OSTRAC_CLASS(fieldstandins::SerializeField, ostrac::Attribute, ENGINE_DLL, "MoxelEngine", "SerializeField") {}
// The registered name ends in "Attribute" and has its own namespace, unlike the C++ class name.
OSTRAC_CLASS(fieldstandins::FormerlySerializedAs, ostrac::Attribute, ENGINE_DLL, "MoxelEngine.Serialization",
             "FormerlySerializedAsAttribute")
{}
OSTRAC_INTERFACE(fieldstandins::ISerializationCallbackReceiver, ENGINE_DLL, "MoxelEngine",
                 "ISerializationCallbackReceiver")
{
    // The C++ interface is empty, so these two names are its whole contract. AllFields registers
    // methods with the same names.
    klass.AbstractMethod<void()>("OnBeforeSerialize");
    klass.AbstractMethod<void()>("OnAfterDeserialize");
}
OSTRAC_CLASS(fieldstandins::AnimationCurve, ostrac::Object, ENGINE_DLL, "MoxelEngine", "AnimationCurve")
{
    klass.Field("m_Ptr", &fieldstandins::AnimationCurve::m_Ptr).Private();
    // Construct allocates the native value that the wrapper's destructor deletes.
    klass.Constructor(&fieldstandins::AnimationCurve::Construct);
}
OSTRAC_CLASS(fieldstandins::Gradient, ostrac::Object, ENGINE_DLL, "MoxelEngine", "Gradient")
{
    klass.Field("m_Ptr", &fieldstandins::Gradient::m_Ptr).Private();
    klass.Constructor(&fieldstandins::Gradient::Construct);
}
OSTRAC_CLASS(fieldstandins::RectOffset, ostrac::Object, ENGINE_DLL, "MoxelEngine", "RectOffset")
{
    klass.Field("m_Ptr", &fieldstandins::RectOffset::m_Ptr).Private();
    klass.Constructor(&fieldstandins::RectOffset::Construct);
}
OSTRAC_CLASS(fieldstandins::GUIStyle, ostrac::Object, ENGINE_DLL, "MoxelEngine", "GUIStyle")
{
    klass.Field("m_Ptr", &fieldstandins::GUIStyle::m_Ptr).Private();
    klass.Constructor(&fieldstandins::GUIStyle::Construct);
    // Of the four wrappers only the style registers this callback.
    OSTRAC_METHOD(InternalOnAfterDeserialize);
}
