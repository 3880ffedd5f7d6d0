// The native wrappers' constructors, finalizers and internal calls.
#include "Managed/Engine/NativeWrappers.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/AnimationCalls.h"
#include "Runtime/InternalCalls/GradientCalls.h"

namespace MoxelEngine
{
// Ties script objects to native values through the engine's internal calls. Create allocates the
// script object first, then passes it with its keys to the Init call; if allocation gives null, no
// call is made. The registered constructor runs Init, and the finalizer runs Cleanup.
ostrac::Ref<AnimationCurve> AnimationCurve::Create(const ostrac::Array<Keyframe>& keys)
{
    ostrac::Ref<AnimationCurve> curve = ostrac::New<AnimationCurve>();
    if (curve)
        curve->InitWithKeys(keys.GetObject());
    return curve;
}

void AnimationCurve::InitWithKeys(ostrac::ArrayBase* keys)
{
    Calls::AnimationCurve::Init(this, keys);
}
void AnimationCurve::Cleanup() { Calls::AnimationCurve::Cleanup(this); }
void Gradient::Init() { Calls::Gradient::Init(this); }
void Gradient::Cleanup() { Calls::Gradient::Cleanup(this); }

// Friend of AnimationCurve, whose Init and Cleanup are private, so one template can register both
// classes.
struct NativeWrapperAccess
{
    template <class Wrapper>
    static void Describe(ostrac::ClassBuilder<Wrapper>& klass)
    {
        // Not serialized, because an address means nothing outside the running process.
        klass.Field("m_Ptr", &Wrapper::m_Ptr).Private().NotSerialized();
        klass.Constructor(&Wrapper::Init);
        klass.Finalizer(&Wrapper::Cleanup);
    }
};
}  // namespace MoxelEngine

using MoxelEngine::NativeWrapperAccess;

MOXEL_ENGINE_CLASS(MoxelEngine::AnimationCurve, ostrac::Object) { NativeWrapperAccess::Describe(klass); }
MOXEL_ENGINE_CLASS(MoxelEngine::Gradient, ostrac::Object) { NativeWrapperAccess::Describe(klass); }
