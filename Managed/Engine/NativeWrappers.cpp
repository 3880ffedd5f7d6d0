// The native wrappers' constructors, finalizers and internal calls.
#include "Managed/Engine/NativeWrappers.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
namespace
{
// One call site per binding name; the owner crosses as a plain script object.
template <const char* kName>
void CallBinding(ostrac::Object* owner)
{
    static ostrac::InternalCall<void(ostrac::Object*)> call(kName);
    call(owner);
}

constexpr char kAnimationCurveCleanup[] = "MoxelEngine.AnimationCurve::Cleanup()";
constexpr char kGradientInit[] = "MoxelEngine.Gradient::Init()";
constexpr char kGradientCleanup[] = "MoxelEngine.Gradient::Cleanup()";
constexpr char kRectOffsetInit[] = "MoxelEngine.RectOffset::Init";
constexpr char kRectOffsetCleanup[] = "MoxelEngine.RectOffset::Cleanup";
constexpr char kGUIStyleInit[] = "MoxelEngine.GUIStyle::Init";
constexpr char kGUIStyleCleanup[] = "MoxelEngine.GUIStyle::Cleanup";
constexpr char kGUIStyleAfterDeserialize[] = "MoxelEngine.GUIStyle::InternalOnAfterDeserialize";
}  // namespace

ostrac::Ref<AnimationCurve> AnimationCurve::Create(const ostrac::Array<Keyframe>& keys)
{
    ostrac::Ref<AnimationCurve> curve = ostrac::New<AnimationCurve>();
    if (curve)
        curve->InitWithKeys(keys.GetObject());
    return curve;
}

void AnimationCurve::InitWithKeys(ostrac::ArrayBase* keys)
{
    static ostrac::InternalCall<void(ostrac::Object*, ostrac::ArrayBase*)> call(
        "MoxelEngine.AnimationCurve::Init(MoxelEngine.Keyframe[])");
    call(this, keys);
}
void AnimationCurve::Cleanup() { CallBinding<kAnimationCurveCleanup>(this); }
void Gradient::Init() { CallBinding<kGradientInit>(this); }
void Gradient::Cleanup() { CallBinding<kGradientCleanup>(this); }
void RectOffset::Init() { CallBinding<kRectOffsetInit>(this); }
void RectOffset::Cleanup()
{
    // An offset that belongs to a style is freed with the style.
    if (!m_SourceStyle)
        CallBinding<kRectOffsetCleanup>(this);
}
void GUIStyle::Init() { CallBinding<kGUIStyleInit>(this); }
void GUIStyle::Cleanup() { CallBinding<kGUIStyleCleanup>(this); }
void GUIStyle::InternalOnAfterDeserialize() { CallBinding<kGUIStyleAfterDeserialize>(this); }

struct NativeWrapperAccess
{
    template <class Wrapper>
    static void Describe(ostrac::ClassBuilder<Wrapper>& klass)
    {
        klass.Field("m_Ptr", &Wrapper::m_Ptr).Private().NotSerialized();
        klass.Constructor(&Wrapper::Init);
        klass.Finalizer(&Wrapper::Cleanup);
    }
};
}  // namespace MoxelEngine

using MoxelEngine::NativeWrapperAccess;

MOXEL_ENGINE_CLASS(MoxelEngine::AnimationCurve, ostrac::Object, "AnimationCurve")
{
    NativeWrapperAccess::Describe(klass);
}
MOXEL_ENGINE_CLASS(MoxelEngine::Gradient, ostrac::Object, "Gradient") { NativeWrapperAccess::Describe(klass); }
MOXEL_ENGINE_CLASS(MoxelEngine::RectOffset, ostrac::Object, "RectOffset")
{
    NativeWrapperAccess::Describe(klass);
    klass.Field("m_SourceStyle", &MoxelEngine::RectOffset::m_SourceStyle).Private().NotSerialized();
}
MOXEL_ENGINE_CLASS(MoxelEngine::GUIStyle, ostrac::Object, "GUIStyle")
{
    NativeWrapperAccess::Describe(klass);
    OSTRAC_METHOD(InternalOnAfterDeserialize);
}
