// The coroutine record's steps, references and stopping.
//
// Finalizers run on the main thread at a safe point of the frame (the
// script runtime's rule), so ReleaseFromManaged never races with a step or
// a release of the same record: the count and heldByManaged stay plain
// fields touched by the main thread only.
#include "Runtime/Mono/Coroutine.h"

#include <new>

#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/Invoke.h"
#include "Runtime/AssetBundles/AsyncOperation.h"
#include "Runtime/AssetBundles/DownloadCoroutineWaits.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StaticInitCleanup.h"
#include "Runtime/Core/ThreadId.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Memory/ThreadBlockCache.h"
#include "Runtime/Mono/CoroutineYield.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingMembers.h"

namespace
{
constexpr char kCouldNotStart[] = "Coroutine couldn't be started!";
constexpr char kStillInList[] = "coroutine->IsInList()";

// Released records kept for the next ones (all on the main thread): a frame's
// thousands of live records would overflow the thread's block cache and
// each go to the heap and back. At the frame's safe point the list keeps no
// more records than the frame's peak of live ones less those still live,
// so live and kept records together never exceed what the game used in the
// frame just ended. Kept records are poisoned for the address sanitizer.
class KeptRecords
{
public:
    Coroutine* Make()
    {
        MOXEL_ASSERT_MAIN_THREAD();
        Coroutine* coroutine =
            m_Head != nullptr ? new (TakeFront()) Coroutine() : LabelNewObject<Coroutine>(kMemMono);
        if (coroutine != nullptr && ++m_Live > m_FramePeak)
            m_FramePeak = m_Live;
        return coroutine;
    }

    // Before start-up and after shutdown the record goes back at once.
    void Delete(Coroutine* coroutine)
    {
        MOXEL_ASSERT_MAIN_THREAD();
        MOXEL_ASSERT(m_Live > 0);
        --m_Live;
        if (!m_Keeping)
        {
            LabelDeleteObject(coroutine, kMemMono);
            return;
        }
        coroutine->~Coroutine();
        auto* record = reinterpret_cast<FreeRecord*>(coroutine);
        record->next = m_Head;
        m_Head = record;
        ++m_Count;
        ThreadBlockCache::MarkUnusable(record, sizeof(Coroutine));
    }

    void TrimToFramePeak()
    {
        MOXEL_ASSERT_MAIN_THREAD();
        MOXEL_ASSERT(m_FramePeak >= m_Live);
        while (m_Count > m_FramePeak - m_Live)
            LabelDelete(TakeFront(), kMemMono, true);
        m_FramePeak = m_Live;
    }

    void StartKeeping() { m_Keeping = true; }

    void EndKeeping()
    {
        while (m_Count > 0)
            LabelDelete(TakeFront(), kMemMono, true);
        m_Keeping = false;
    }

    size_t GetCount() const { return m_Count; }

private:
    struct FreeRecord
    {
        FreeRecord* next;
    };
    static_assert(sizeof(FreeRecord) <= sizeof(Coroutine));

    void* TakeFront()
    {
        FreeRecord* record = m_Head;
        ThreadBlockCache::MarkUsable(record, sizeof(Coroutine));
        m_Head = record->next;
        --m_Count;
        return record;
    }

    FreeRecord* m_Head = nullptr;
    size_t m_Count = 0;
    size_t m_Live = 0;
    size_t m_FramePeak = 0;
    bool m_Keeping = false;
};

constinit KeptRecords g_KeptRecords;
const StaticInitCleanupEntry g_KeptRecordsLifetime([](void*) { g_KeptRecords.StartKeeping(); },
                                                   [](void*) { g_KeptRecords.EndKeeping(); }, 0);

void DeleteRecord(Coroutine* coroutine) { g_KeptRecords.Delete(coroutine); }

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

Coroutine* CreateCoroutine(MonoBehaviour& behaviour, ScriptingObjectPtr enumerator, ScriptingMethodPtr method,
                           ScriptingManager* manager)
{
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
    Coroutine* coroutine = g_KeptRecords.Make();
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

void TrimKeptCoroutineRecords() { g_KeptRecords.TrimToFramePeak(); }

size_t GetKeptCoroutineRecordCount() { return g_KeptRecords.GetCount(); }
