// MoxelEngine.MonoBehaviour's coroutines, by internal call.
#include "Managed/Engine/MonoBehaviour.h"

#include "Managed/Engine/Debug.h"
#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/YieldInstructions.h"
#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
namespace
{
using ostrac::InternalCall;
using ostrac::Ref;
using ObjectRef = Ref<ostrac::Object>;
using RoutineCall = InternalCall<void(ostrac::Object*, ostrac::Object*)>;
}  // namespace

Ref<Coroutine> MonoBehaviour::StartCoroutine(const ostrac::Enumerator& routine)
{
    return StartCoroutine_Auto(routine.GetObject());
}

Ref<Coroutine> MonoBehaviour::StartCoroutine_Auto(ostrac::Object* routine)
{
    static InternalCall<ObjectRef(ostrac::Object*, ostrac::Object*)> call(
        "MoxelEngine.MonoBehaviour::StartCoroutine_Auto(System.Collections.IEnumerator)");
    return ostrac::CastTo<Coroutine>(call(this, routine));
}

Ref<Coroutine> MonoBehaviour::StartCoroutine(const Ref<ostrac::String>& methodName, ostrac::Object* value)
{
    static InternalCall<ObjectRef(ostrac::Object*, ostrac::String*, ostrac::Object*)> call(
        "MoxelEngine.MonoBehaviour::StartCoroutine(System.String,System.Object)");
    return ostrac::CastTo<Coroutine>(call(this, methodName.Get(), value));
}

void MonoBehaviour::StopCoroutine(const Ref<ostrac::String>& methodName)
{
    static InternalCall<void(ostrac::Object*, ostrac::String*)> call(
        "MoxelEngine.MonoBehaviour::StopCoroutine(System.String)");
    call(this, methodName.Get());
}

void MonoBehaviour::StopCoroutine(const ostrac::Enumerator& routine)
{
    static RoutineCall call(
        "MoxelEngine.MonoBehaviour::StopCoroutineViaEnumerator_Auto(System.Collections.IEnumerator)");
    call(this, routine.GetObject());
}

void MonoBehaviour::StopCoroutine(const Ref<Coroutine>& routine)
{
    static RoutineCall call("MoxelEngine.MonoBehaviour::StopCoroutine_Auto(MoxelEngine.Coroutine)");
    call(this, routine.Get());
}

void MonoBehaviour::StopAllCoroutines()
{
    static InternalCall<void(ostrac::Object*)> call("MoxelEngine.MonoBehaviour::StopAllCoroutines()");
    call(this);
}

void MonoBehaviour::print(const char* message) { Debug::Log(message); }
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::MonoBehaviour, MoxelEngine::Behaviour, "MonoBehaviour") {}
