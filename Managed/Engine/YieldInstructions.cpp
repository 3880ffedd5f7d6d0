// Registrations of the yield instructions, the coroutine handle's release
// and the operation base's release.
#include "Managed/Engine/YieldInstructions.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/AsyncOperationCalls.h"
#include "Runtime/InternalCalls/CoroutineCalls.h"

namespace MoxelEngine
{
ostrac::Ref<WaitForSeconds> WaitForSeconds::Create(float seconds) { return ostrac::New<WaitForSeconds>(seconds); }

ostrac::Ref<WaitForFixedUpdate> WaitForFixedUpdate::Create() { return ostrac::New<WaitForFixedUpdate>(); }

ostrac::Ref<WaitForEndOfFrame> WaitForEndOfFrame::Create() { return ostrac::New<WaitForEndOfFrame>(); }

void Coroutine::ReleaseCoroutine()
{
    Calls::Coroutine::ReleaseCoroutine(this);
}

// The runtime runs the base classes' finalizers after this one, also when
// this one throws, and reports what it threw.
void Coroutine::Finalize() { ReleaseCoroutine(); }

void AsyncOperation::InternalDestroy() { Calls::AsyncOperation::InternalDestroy(this); }

// An object that never received an operation (one a script made) has no
// reference to drop; asking the engine would only log its "GetRef" refusal
// from every such finalization.
void AsyncOperation::Finalize()
{
    if (m_Ptr != nullptr)
        InternalDestroy();
}

struct AsyncOperationAccess
{
    static void Describe(ostrac::ClassBuilder<AsyncOperation>& klass)
    {
        klass.Field("m_Ptr", &AsyncOperation::m_Ptr).Private().NotSerialized();
        klass.Method("InternalDestroy", &AsyncOperation::InternalDestroy);
        klass.Finalizer(&AsyncOperation::Finalize);
    }
};

struct CoroutineAccess
{
    static void Describe(ostrac::ClassBuilder<Coroutine>& klass)
    {
        klass.Field("m_Ptr", &Coroutine::m_Ptr).Private().NotSerialized();
        klass.Method("ReleaseCoroutine", &Coroutine::ReleaseCoroutine);
        klass.Finalizer(&Coroutine::Finalize);
    }
};
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::YieldInstruction, ostrac::Object) {}
MOXEL_ENGINE_CLASS(MoxelEngine::WaitForSeconds, MoxelEngine::YieldInstruction)
{
    klass.Field("m_Seconds", &MoxelEngine::WaitForSeconds::m_Seconds).Private().NotSerialized();
}
MOXEL_ENGINE_CLASS(MoxelEngine::WaitForFixedUpdate, MoxelEngine::YieldInstruction) {}
MOXEL_ENGINE_CLASS(MoxelEngine::WaitForEndOfFrame, MoxelEngine::YieldInstruction) {}
MOXEL_ENGINE_CLASS(MoxelEngine::Coroutine, MoxelEngine::YieldInstruction)
{
    MoxelEngine::CoroutineAccess::Describe(klass);
}
MOXEL_ENGINE_CLASS(MoxelEngine::AsyncOperation, MoxelEngine::YieldInstruction)
{
    MoxelEngine::AsyncOperationAccess::Describe(klass);
}
