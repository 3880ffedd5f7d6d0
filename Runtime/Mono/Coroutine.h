// Coroutine: the native record of one running script coroutine. The engine
// steps its enumerator (MoveNext), reads what it yielded (Current) and
// queues the next step accordingly: a delayed call, another coroutine, an
// asynchronous operation or a download. A count of references keeps the
// record while any of those may still resume it; a managed Coroutine handle
// holds it beyond that until it is finalized.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Objects/LinkedList.h"

class AsyncOperation;
class MonoBehaviour;
class Object;
class ScriptingManager;

class Coroutine
{
public:
    Coroutine() = default;
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;

    // Steps the enumerator once and handles what it yielded.
    static void Run(Coroutine* coroutine);
    // The resume callback of delayed calls, operations and downloads: runs
    // the record when the object is still its behaviour.
    static void Continue(Object* object, void* coroutine);
    // The cleanup handed with every resume: drops one reference; the last
    // one ends the record and detaches it from whatever it waited on.
    static void Release(void* coroutine);
    // The managed handle was finalized. Null is accepted.
    static void ReleaseFromManaged(Coroutine* coroutine);
    // Detaches the record from its behaviour and from what it awaits. The
    // caller cancels queued delayed calls and download waits first.
    static void Stop(Coroutine* coroutine);

    // The method's name, or null for a coroutine started from an enumerator.
    const char* GetMethodName() const;
    // 0 once stopped.
    int32_t GetBehaviourInstanceID() const;
    // Calls MoveNext or get_Current (resolved for the enumerator's class);
    // an exception is logged against the behaviour, reported through the
    // flag, and the result is null.
    ScriptingObjectRef CallEnumerator(ScriptingMethodPtr enumeratorMethod, bool& threw);
    // Calls MoveNext the same way; true when it returned true.
    bool MoveNext(bool& threw);
    bool IsInList() const { return listNode.IsInList(); }

    ListNode<Coroutine> listNode{this};
    // Held until the record ends.
    ScriptingObjectRef enumerator;
    ScriptingMethodPtr method = nullptr;
    ScriptingMethodPtr moveNext = nullptr;
    ScriptingMethodPtr getCurrent = nullptr;
    MonoBehaviour* behaviour = nullptr;
    int32_t refCount = 1;
    int32_t heldByManaged = 0;
    bool done = false;
    Coroutine* waiter = nullptr;
    Coroutine* awaited = nullptr;
    AsyncOperation* asyncOperation = nullptr;
};

// Delayed-call modes and delays of each kind of resume.
constexpr uint32_t kCoroutineNextFrameMode = 10;
constexpr uint32_t kCoroutineSecondsMode = 10;
constexpr uint32_t kCoroutineFixedUpdateMode = 1;
constexpr uint32_t kCoroutineEndOfFrameMode = 32;
constexpr float kCoroutineEndOfFrameDelay = -1.0f;

// Makes the record, appends it to the behaviour's list and runs its first
// step. Null when the enumerator lacks its methods (reported; always so
// without a script manager) or when nothing holds the record after that
// step (it ended at once). The caller looks the manager up once per start.
Coroutine* CreateCoroutine(MonoBehaviour& behaviour, ScriptingObjectPtr enumerator, ScriptingMethodPtr method,
                           ScriptingManager* manager);
// The managed Coroutine handle of the record (null for null and without a
// script manager); the record is then held until the handle is finalized.
ScriptingObjectRef CreateManagedCoroutine(Coroutine* coroutine, const ScriptingManager* manager);
// The record a managed Coroutine handle points at; null for null. The
// caller knows the object is a handle.
Coroutine* GetCoroutineFromHandle(ScriptingObjectPtr handle);

// At the frame's safe point, after the finalizers released their records:
// lets the kept released records go down to what the frame just ended used.
void TrimKeptCoroutineRecords();
// Released records kept for new ones.
size_t GetKeptCoroutineRecordCount();
