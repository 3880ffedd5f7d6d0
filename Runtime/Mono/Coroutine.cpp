// The coroutine record's steps, references and stopping.
//
// Finalizers run on the main thread at a safe point of the frame (the
// script runtime's rule), so ReleaseFromManaged never races with a step or
// a release of the same record: the count and heldByManaged stay plain
// fields touched by the main thread only.
#include "Runtime/Mono/Coroutine.h"

#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/Invoke.h"
#include "Runtime/AssetBundles/AsyncOperation.h"
#include "Runtime/AssetBundles/DownloadCoroutineWaits.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Mono/CoroutineYield.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingMembers.h"

namespace
{
constexpr char kCouldNotStart[] = "Coroutine couldn't be started!";
constexpr char kStillInList[] = "coroutine->IsInList()";

void DeleteRecord(Coroutine* coroutine) { LabelDeleteObject(coroutine, kMemMono); }

// The record waiting on this one is told it will never be resumed.
void DropWaiter(Coroutine& coroutine)
{
    Coroutine* waiter = coroutine.waiter;
    if (waiter == nullptr)
        return;
    coroutine.waiter = nullptr;
    waiter->awaited = nullptr;
    Coroutine::Release(waiter);
}

// Logs what a step threw against the behaviour, as every script boundary
// does; true when it threw.
bool LogStepException(const ostrac::Ref<ostrac::Exception>& exception, int32_t behaviourInstanceID)
{
    if (exception == nullptr)
        return false;
    LogScriptingException(exception.Get(), "", behaviourInstanceID);
    return true;
}
}  // namespace

const char* Coroutine::GetMethodName() const
{
    return method != nullptr ? ScriptingMethodGetName(method) : nullptr;
}

int32_t Coroutine::GetBehaviourInstanceID() const
{
    return behaviour != nullptr ? behaviour->GetInstanceID() : 0;
}

ScriptingObjectRef Coroutine::CallEnumerator(ScriptingMethodPtr enumeratorMethod, bool& threw)
{
    // The behaviour the step is logged against is the one it started on.
    const int32_t behaviourInstanceID = GetBehaviourInstanceID();
    ostrac::Ref<ostrac::Exception> exception;
    ScriptingObjectRef result = ostrac::InvokeResolved(enumeratorMethod, enumerator.Get(), &exception);
    threw = LogStepException(exception, behaviourInstanceID);
    return threw ? nullptr : result;
}

bool Coroutine::MoveNext(bool& threw)
{
    const int32_t behaviourInstanceID = GetBehaviourInstanceID();
    ostrac::Ref<ostrac::Exception> exception;
    bool more = false;
    const bool returned =
        ostrac::InvokeResolvedForValue(moveNext, enumerator.Get(), ostrac::ClassOf<bool>(), &more, &exception);
    threw = LogStepException(exception, behaviourInstanceID);
    return !threw && returned && more;
}

Coroutine* CreateCoroutine(MonoBehaviour& behaviour, ScriptingObjectPtr enumerator, ScriptingMethodPtr method)
{
    ScriptingManager* manager = GetScriptingManager();
    const EnumeratorMethods methods =
        manager != nullptr ? manager->ResolveEnumeratorMethods(enumerator) : EnumeratorMethods();
    if (enumerator == nullptr || methods.moveNext == nullptr || methods.getCurrent == nullptr)
    {
        const std::string message = method != nullptr ? std::string("Coroutine '") + ScriptingMethodGetName(method) +
                                                            "' couldn't be started!"
                                                      : std::string(kCouldNotStart);
        LogMessage(message.c_str(), 0, "", 0, kLogModeLog, behaviour.GetInstanceID());
        return nullptr;
    }
    auto* coroutine = LabelNewObject<Coroutine>(kMemMono);
    if (coroutine == nullptr)
        return nullptr;
    coroutine->enumerator = enumerator;
    coroutine->method = method;
    coroutine->moveNext = methods.moveNext;
    coroutine->getCurrent = methods.getCurrent;
    coroutine->behaviour = &behaviour;
    behaviour.GetActiveCoroutines().push_back(coroutine->listNode);

    Coroutine::Run(coroutine);
    const int32_t count = coroutine->refCount;
    Coroutine::Release(coroutine);
    return count < 2 ? nullptr : coroutine;
}

void Coroutine::Run(Coroutine* coroutine)
{
    ++coroutine->refCount;
    bool threw = false;
    const bool more = coroutine->MoveNext(threw);
    const int32_t count = coroutine->refCount;
    Release(coroutine);
    if (count == 1 || threw)
        return;
    if (more)
    {
        if (coroutine->behaviour != nullptr)
            HandleCoroutineCurrent(*coroutine);
        return;
    }
    Coroutine* waiter = coroutine->waiter;
    if (waiter == nullptr)
        return;
    coroutine->waiter = nullptr;
    waiter->awaited = nullptr;
    if (waiter->behaviour != nullptr)
        Run(waiter);
    Release(waiter);
}

void Coroutine::Continue(Object* object, void* record)
{
    auto* coroutine = static_cast<Coroutine*>(record);
    if (object != nullptr && object == coroutine->behaviour)
        Run(coroutine);
    else
        LogMessage("Coroutine continue failure", 0, "", 0, kLogModeError, 0);
}

void Coroutine::Release(void* record)
{
    auto* coroutine = static_cast<Coroutine*>(record);
    if (--coroutine->refCount > 0)
        return;
    coroutine->done = true;
    DropWaiter(*coroutine);
    if (coroutine->awaited != nullptr)
    {
        coroutine->awaited->waiter = nullptr;
        coroutine->awaited = nullptr;
    }
    coroutine->listNode.RemoveFromList();
    if (AsyncOperation* operation = coroutine->asyncOperation)
    {
        coroutine->asyncOperation = nullptr;
        operation->CleanupCoroutine();
        operation->Release();
    }
    coroutine->enumerator = nullptr;
    if (coroutine->heldByManaged == 0)
        DeleteRecord(coroutine);
}

void Coroutine::ReleaseFromManaged(Coroutine* coroutine)
{
    if (coroutine == nullptr || coroutine->heldByManaged == 0)
        return;
    if (coroutine->refCount > 0)
    {
        coroutine->heldByManaged = 0;
        return;
    }
    // A record with no references was unlinked by its last release; one
    // still linked means a broken count, and freeing it would leave the
    // behaviour's list pointing at freed memory.
    if (coroutine->IsInList())
    {
        LogMessage(kStillInList, 0, "", 0, kLogModeError, 0);
        coroutine->listNode.RemoveFromList();
    }
    DeleteRecord(coroutine);
}

void Coroutine::Stop(Coroutine* coroutine)
{
    coroutine->listNode.RemoveFromList();
    coroutine->behaviour = nullptr;
    if (Coroutine* awaited = coroutine->awaited)
    {
        coroutine->awaited = nullptr;
        awaited->waiter = nullptr;
        Release(coroutine);
    }
    else if (coroutine->asyncOperation != nullptr)
    {
        Release(coroutine);
    }
    else
    {
        // A download wait left pending would resume a record that has no
        // behaviour any more and report a failure for correct script code.
        CancelDownloadWaitOfRecord(coroutine);
    }
}
