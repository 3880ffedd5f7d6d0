// The table of yielded values: each kind takes the step's reference and
// hands the record to whatever resumes it.
#include "Runtime/Mono/CoroutineYield.h"

#include <cstring>

#include "Runtime/AssetBundles/AsyncOperation.h"
#include "Runtime/AssetBundles/DownloadCoroutineWaits.h"
#include "Runtime/AssetBundles/WWW.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingMembers.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Objects/DelayedCallManager.h"

namespace
{
constexpr char kAlreadyAwaited[] =
    "Another coroutine is already waiting for this coroutine!\nCurrently only one coroutine can wait for another "
    "coroutine!";
constexpr char kOperationYieldedTwice[] =
    "This asynchronous operation is already being yielded from another coroutine. An asynchronous operation can "
    "only be yielded once.";

void Queue(Coroutine& coroutine, uint32_t mode, float delay)
{
    // The reference belongs to the queued call and is taken before the call is handed over;
    // Coroutine::Release, passed as the cleanup, gives it back. With refCount 1 it is 2 while the
    // call waits. The behaviour goes in by instance ID, not by pointer, so it can be destroyed in
    // the meantime.
    ++coroutine.refCount;
    CallDelayed(&Coroutine::Continue, coroutine.GetBehaviourInstanceID(), &coroutine, &Coroutine::Release, mode, delay,
                0.0f);
}

void ResumeNextFrame(Coroutine& coroutine) { Queue(coroutine, kCoroutineNextFrameMode, 0.0f); }

bool IsOfClass(ScriptingObjectPtr value, ScriptingClassPtr klass)
{
    // A class the script manager does not have is null and matches nothing, so the value falls
    // through to the next test in HandleCoroutineCurrent.
    return klass != nullptr && ScriptingClassIsSubclassOf(ScriptingObjectGetClass(value), klass);
}

// A field's value read at its offset; the default when the class lacks it.
template <class T>
T ReadField(ScriptingObjectPtr object, const char* name)
{
    ScriptingFieldPtr field = ScriptingClassGetFieldFromName(ScriptingObjectGetClass(object), name);
    if (field == nullptr)
        return T();
    T value;
    // T has to be a plain type that may be copied byte by byte, and it must have the size of the
    // managed field, as neither is checked.
    std::memcpy(&value, reinterpret_cast<const char*>(object) + ScriptingFieldGetOffset(field), sizeof(T));
    return value;
}

void* NativePointerOf(ScriptingObjectPtr object) { return ReadField<void*>(object, "m_Ptr"); }

void WaitForCoroutine(Coroutine& coroutine, ScriptingObjectPtr handle)
{
    Coroutine* other = GetCoroutineFromHandle(handle);
    // A missing or finished coroutine has nothing left to wait for, so the record runs on within
    // this call instead of a frame later. No reference is taken, because nothing is queued.
    if (other == nullptr || other->done)
    {
        Coroutine::Continue(coroutine.behaviour, &coroutine);
        return;
    }
    // A record has room for one waiter. The second one gets the message and neither a reference
    // nor a queued step, so this yield does not resume it.
    if (other->waiter != nullptr)
    {
        LogMessage(kAlreadyAwaited, 0, "", 0, kLogModeLog, coroutine.GetBehaviourInstanceID());
        return;
    }
    // The link is kept on both sides: waiter tells the other record whom to resume, and awaited
    // lets this one be detached when it is stopped first. The reference stands for the waiter
    // link.
    ++coroutine.refCount;
    other->waiter = &coroutine;
    coroutine.awaited = other;
}

void ResumeFromDownload(int32_t behaviourInstanceID, void* record)
{
    // The ID is turned into an object only now, at resume time, so that Continue can compare what
    // exists today with the record's behaviour.
    Coroutine::Continue(Object::IDToPointer(behaviourInstanceID), record);
}

void WaitForDownload(Coroutine& coroutine, ScriptingObjectPtr request)
{
    auto* native = static_cast<WWW*>(NativePointerOf(request));
    if (native == nullptr)
        return;
    ++coroutine.refCount;
    WaitForDownloadInCoroutine(*native, &ResumeFromDownload, coroutine.GetBehaviourInstanceID(), &coroutine,
                               &Coroutine::Release);
}

// The operation finished: it lets go of the record before the record runs,
// so a later yield may wait on another operation.
void ResumeFromOperation(void* record)
{
    auto* coroutine = static_cast<Coroutine*>(record);
    // The operation is kept in a local because the step run below may yield another operation and
    // overwrite the field. The old one is released after that step, and the record's own reference
    // goes last, since the record may end there.
    AsyncOperation* operation = coroutine->asyncOperation;
    coroutine->asyncOperation = nullptr;
    Coroutine::Continue(coroutine->behaviour, coroutine);
    if (operation != nullptr)
        operation->Release();
    Coroutine::Release(coroutine);
}

// False for an operation object without its native operation.
bool WaitForOperation(Coroutine& coroutine, ScriptingObjectPtr operationObject)
{
    auto* operation = static_cast<AsyncOperation*>(NativePointerOf(operationObject));
    if (operation == nullptr)
        return false;
    // A finished operation is not given a hook; the next frame takes its place.
    if (operation->IsDone())
    {
        ResumeNextFrame(coroutine);
        return true;
    }
    // An operation has one completion hook. Setting a second would cut off the coroutine already
    // waiting, so this one carries on next frame.
    if (operation->HasCompletionHook())
    {
        LogMessage(kOperationYieldedTwice, 0, "", 0, kLogModeError, coroutine.GetBehaviourInstanceID());
        ResumeNextFrame(coroutine);
        return true;
    }
    ++coroutine.refCount;
    operation->SetCompletionHook(&ResumeFromOperation, &coroutine);
    // Paired with the Release in ResumeFromOperation, so the operation outlives the wait even if
    // the script drops its object.
    operation->Retain();
    coroutine.asyncOperation = operation;
    return true;
}
}  // namespace

void HandleCoroutineCurrent(Coroutine& coroutine)
{
    bool threw = false;
    ScriptingObjectRef current = coroutine.CallEnumerator(coroutine.getCurrent, threw);
    if (threw)
        return;
    // The raw pointer is borrowed from current, which lives until the function returns.
    ScriptingObjectPtr value = current.Get();
    // Null, the common yield, needs no class of the script manager's.
    const ScriptingManager* manager = value != nullptr ? GetScriptingManager() : nullptr;
    if (manager == nullptr)
    {
        ResumeNextFrame(coroutine);
        return;
    }
    const CommonScriptingClasses& common = manager->GetCommonClasses();
    // The first match decides. Waiting 2.5 seconds queues mode 10 with delay 2.5, and 0 seconds
    // queues the same call as the next frame. The last test also starts the wait on the operation,
    // so its order matters: class first, then WaitForOperation. An unknown value, such as a boxed
    // 5, resumes next frame.
    if (IsOfClass(value, common.waitForSeconds))
        Queue(coroutine, kCoroutineSecondsMode, ReadField<float>(value, "m_Seconds"));
    else if (IsOfClass(value, common.waitForFixedUpdate))
        Queue(coroutine, kCoroutineFixedUpdateMode, 0.0f);
    else if (IsOfClass(value, common.waitForEndOfFrame))
        Queue(coroutine, kCoroutineEndOfFrameMode, kCoroutineEndOfFrameDelay);
    else if (IsOfClass(value, common.coroutine))
        WaitForCoroutine(coroutine, value);
    else if (IsOfClass(value, common.www))
        WaitForDownload(coroutine, value);
    else if (!IsOfClass(value, common.asyncOperation) || !WaitForOperation(coroutine, value))
        ResumeNextFrame(coroutine);
}
