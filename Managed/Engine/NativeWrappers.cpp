// The native wrappers' constructors, finalizers and internal calls.
#include "Managed/Engine/NativeWrappers.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/GradientCalls.h"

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
void Gradient::Init() { Calls::Gradient::Init(this); }
void Gradient::Cleanup() { Calls::Gradient::Cleanup(this); }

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
