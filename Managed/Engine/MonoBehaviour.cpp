// MoxelEngine.MonoBehaviour's coroutines, by internal call.
#include "Managed/Engine/MonoBehaviour.h"

#include "Managed/Engine/Debug.h"
#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/YieldInstructions.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/MonoBehaviourCalls.h"

namespace MoxelEngine
{
namespace
{
using ostrac::Ref;
using ObjectRef = Ref<ostrac::Object>;
}  // namespace

// Starts and stops coroutines through internal calls, always passing this behaviour as the owner.
// The enumerator overload unwraps its argument and goes through StartCoroutine_Auto, while the
// name overload passes the method name and one optional argument. Both start paths cast the
// untyped handle they get back to Coroutine.
Ref<Coroutine> MonoBehaviour::StartCoroutine(const ostrac::Enumerator& routine)
{
    return StartCoroutine_Auto(routine.GetObject());
}

Ref<Coroutine> MonoBehaviour::StartCoroutine_Auto(ostrac::Object* routine)
{
    return ostrac::CastTo<Coroutine>(Calls::MonoBehaviour::StartCoroutine_Auto(this, routine));
}

Ref<Coroutine> MonoBehaviour::StartCoroutine(const Ref<ostrac::String>& methodName, ostrac::Object* value)
{
    return ostrac::CastTo<Coroutine>(Calls::MonoBehaviour::StartCoroutine(this, methodName.Get(), value));
}

void MonoBehaviour::StopCoroutine(const Ref<ostrac::String>& methodName)
{
    Calls::MonoBehaviour::StopCoroutine(this, methodName.Get());
}

// Stops by the enumerator object itself, so pass the one that was given to StartCoroutine; a
// routine started by name is stopped through the string overload.
void MonoBehaviour::StopCoroutine(const ostrac::Enumerator& routine)
{
    Calls::MonoBehaviour::StopCoroutineViaEnumerator_Auto(this, routine.GetObject());
}

// Takes the handle that StartCoroutine returned.
void MonoBehaviour::StopCoroutine(const Ref<Coroutine>& routine)
{
    Calls::MonoBehaviour::StopCoroutine_Auto(this, routine.Get());
}

void MonoBehaviour::StopAllCoroutines() { Calls::MonoBehaviour::StopAllCoroutines(this); }

void MonoBehaviour::print(const char* message) { Debug::Log(message); }
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::MonoBehaviour, MoxelEngine::Behaviour) {}
