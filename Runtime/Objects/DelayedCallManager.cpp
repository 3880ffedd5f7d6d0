// Queueing, passes, cancellation and clearing of delayed calls.
#include "Runtime/Objects/DelayedCallManager.h"

#include <algorithm>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Objects/DelayedCallClock.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectTransfers.h"

namespace
{
constexpr int kDelayedCallManagerSlot = 8;

double BaseTime(uint32_t mode, const DelayedCallClocks& clocks)
{
    const bool fixed = (mode & kRunInFixedStep) != 0;
    const bool frame = (mode & kRunInFrame) != 0;
    if (fixed && frame)
        return std::min(clocks.fixedStepTime, clocks.frameTime);
    if (fixed)
        return clocks.fixedStepTime;
    if (frame)
        return clocks.frameTime;
    return clocks.activeTime;
}
}  // namespace

DelayedCallManager::DelayedCallManager(MemLabelIdentifier label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_NextPosition(m_Calls.end())
{
}

// Records still present are freed without their callbacks or cleanups.
DelayedCallManager::~DelayedCallManager() = default;

void DelayedCallManager::CleanupBeforeDestroy()
{
    ClearAll();
    GlobalGameManager::CleanupBeforeDestroy();
}

void DelayedCallManager::CallDelayed(DelayedCallback callback, int32_t objectID, void* userData,
                                     DelayedCallCleanup cleanup, uint32_t mode, float delay, float repeatRate)
{
    const DelayedCallClocks clocks = ReadDelayedCallClocks();
    Call call;
    call.time = static_cast<double>(delay) + BaseTime(mode, clocks);
    call.frame = (mode & kWaitForNextFrame) != 0 ? clocks.frameCount + 1 : -1;
    call.repeatRate = repeatRate;
    call.repeat = repeatRate != 0.0f;
    call.dropped = false;
    call.userData = userData;
    call.callback = callback;
    call.cleanup = cleanup;
    call.object = objectID;
    call.mode = mode;
    call.timestamp = m_PassCounter;
    call.sequence = m_NextSequence++;
    if (delay <= 0.0f && (QueuedCount() == 0 || m_Queue.back().time <= call.time))
    {
        m_Queue.push_back(call);
        ++m_QueuedLive;
        return;
    }
    // Most calls are due no earlier than every pending one: the hint at the
    // end places them without a search.
    m_Calls.insert(m_Calls.end(), call);
}

void DelayedCallManager::Remove(CallSet::iterator call)
{
    if (m_NextPosition == call)
        ++m_NextPosition;
    m_Calls.erase(call);
}

void DelayedCallManager::FoldQueueIntoSet()
{
    for (const Call& call : m_Queue)
    {
        if (!call.dropped)
            m_Calls.insert(call);
    }
    m_QueueBase += QueuedCount();
    m_Queue.clear();
    m_QueueFront = 0;
    m_QueuedLive = 0;
}

// Only between passes: a running pass holds a position in the queue.
void DelayedCallManager::TidyQueue()
{
    while (QueuedCount() > 0 && m_Queue[m_QueueFront].dropped)
    {
        ++m_QueueFront;
        ++m_QueueBase;
    }
    if (QueuedCount() == 0)
    {
        // The array keeps its capacity for the next frames' calls, but not a
        // burst's: beyond twice what was queued since it last emptied, it goes.
        constexpr size_t kFewestKept = 64;
        const size_t queued = m_Queue.size();
        m_Queue.clear();
        m_QueueFront = 0;
        if (m_Queue.capacity() > 2 * std::max(queued, kFewestKept))
        {
            CallQueue fitted(m_Queue.get_allocator());
            fitted.reserve(queued);
            m_Queue.swap(fitted);
        }
        return;
    }
    // A call waiting for a kind of pass that does not come (the end of a
    // frame nothing renders) holds the front while the calls behind it run:
    // their records, and those before the front, go once they outnumber the
    // live ones.
    constexpr size_t kFewestTidied = 32;
    const size_t dropped = m_Queue.size() - m_QueuedLive;
    if (dropped > std::max(m_QueuedLive, kFewestTidied))
    {
        std::erase_if(m_Queue, [](const Call& call) { return call.dropped; });
        m_QueueFront = 0;
    }
}

// The matching records leave the set and the queue before any cleanup
// runs, so a cleanup that queues or cancels calls cannot invalidate the
// walk; the cleanups run in the order the calls would have come due.
template <class Predicate>
void DelayedCallManager::CancelWhere(Predicate&& matches)
{
    DynamicArray<Call> removed(kMemTempAllocId);
    for (CallSet::iterator call = m_Calls.begin(); call != m_Calls.end();)
    {
        const CallSet::iterator following = std::next(call);
        if (matches(*call))
        {
            removed.push_back(*call);
            Remove(call);
        }
        call = following;
    }
    const size_t fromSet = removed.size();
    for (Call& call : m_Queue)
    {
        if (!call.dropped && matches(call))
        {
            removed.push_back(call);
            call.dropped = true;
            --m_QueuedLive;
        }
    }
    if (removed.size() > fromSet && fromSet > 0)
        std::inplace_merge(removed.begin(), removed.begin() + static_cast<std::ptrdiff_t>(fromSet), removed.end(),
                           EarlierCall());
    for (const Call& call : removed)
    {
        if (call.cleanup != nullptr)
            call.cleanup(call.userData);
    }
}

void DelayedCallManager::CancelCallDelayed(int32_t objectID, DelayedCallback callback, DelayedCallMatch match,
                                           void* matchData)
{
    CancelWhere([&](const Call& call)
                { return call.object == objectID && call.callback == callback &&
                         (match == nullptr || match(call.userData, matchData)); });
}

void DelayedCallManager::CancelCallDelayedPair(int32_t objectID, DelayedCallback first, DelayedCallback second)
{
    CancelWhere([&](const Call& call)
                { return call.object == objectID && (call.callback == first || call.callback == second); });
}

// The set and the queue are each in due order; the pass takes whichever
// holds the earlier next call, so the calls run as one ordered sequence.
// Calls queued while the pass runs carry its stamp and wait for a later one.
void DelayedCallManager::Update(uint32_t modeMask)
{
    const DelayedCallClocks clocks = ReadDelayedCallClocks();
    ++m_PassCounter;
    ++m_PassDepth;
    const EarlierCall earlier;
    m_NextPosition = m_Calls.begin();
    uint64_t queued = m_QueueBase;
    for (;;)
    {
        Call* queuedCall = nullptr;
        for (; queued - m_QueueBase < QueuedCount(); ++queued)
        {
            Call& candidate = m_Queue[m_QueueFront + static_cast<size_t>(queued - m_QueueBase)];
            if (!candidate.dropped)
            {
                queuedCall = &candidate;
                break;
            }
        }
        const bool fromSet =
            m_NextPosition != m_Calls.end() && (queuedCall == nullptr || earlier(*m_NextPosition, *queuedCall));
        const Call* next = fromSet ? &*m_NextPosition : queuedCall;
        if (next == nullptr || next->time > clocks.activeTime)
            break;
        const bool qualifies =
            (next->mode & modeMask) != 0 && next->timestamp != m_PassCounter && next->frame <= clocks.frameCount;
        if (!qualifies)
        {
            if (fromSet)
                ++m_NextPosition;
            else
                ++queued;
            continue;
        }
        const Call record = *next;
        if (fromSet)
        {
            const CallSet::iterator current = m_NextPosition;
            ++m_NextPosition;
            m_Calls.erase(current);
        }
        else
        {
            queuedCall->dropped = true;
            --m_QueuedLive;
            ++queued;
        }
        Object* object = Object::IDToPointer(record.object);
        if (object != nullptr && record.repeat)
        {
            // Stamped with this pass, so that a call late by more than its
            // rate still runs once per pass.
            Call again = record;
            again.time += again.repeatRate;
            if ((again.mode & kWaitForNextFrame) != 0)
                again.frame = clocks.frameCount + 1;
            again.timestamp = m_PassCounter;
            again.sequence = m_NextSequence++;
            m_Calls.insert(again);
        }
        if (object != nullptr)
            record.callback(object, record.userData);
        if ((object == nullptr || !record.repeat) && record.cleanup != nullptr)
            record.cleanup(record.userData);
    }
    m_NextPosition = m_Calls.end();
    if (--m_PassDepth == 0)
        TidyQueue();
}

// The pending calls are moved aside before anything runs: callbacks destroy
// objects (which cancel their own calls) and queue new calls, neither of
// which may touch the records being walked. What they queued meanwhile is
// cleared the same way until nothing is left.
void DelayedCallManager::ClearAll()
{
    while (!m_Calls.empty() || !m_Queue.empty())
    {
        FoldQueueIntoSet();
        CallSet pending(std::move(m_Calls));
        m_Calls.clear();
        m_NextPosition = m_Calls.end();
        for (const Call& call : pending)
        {
            if ((call.mode & kCallOnClear) != 0)
            {
                if (Object* object = Object::IDToPointer(call.object))
                    call.callback(object, call.userData);
            }
            if (call.cleanup != nullptr)
                call.cleanup(call.userData);
        }
    }
}

DelayedCallManager* GetDelayedCallManager()
{
    return DynamicObjectCast<DelayedCallManager>(GetManagerFromContext(kDelayedCallManagerSlot));
}

void CallDelayed(DelayedCallback callback, int32_t objectID, void* userData, DelayedCallCleanup cleanup,
                 uint32_t mode, float delay, float repeatRate)
{
    DelayedCallManager* manager = GetDelayedCallManager();
    if (manager == nullptr)
    {
        LogError("CallDelayed: there is no delayed call manager; the call was dropped.");
        if (cleanup != nullptr)
            cleanup(userData);
        return;
    }
    manager->CallDelayed(callback, objectID, userData, cleanup, mode, delay, repeatRate);
}

IMPLEMENT_OBJECT_TRANSFERS(DelayedCallManager)
