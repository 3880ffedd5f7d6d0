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
    call.userData = userData;
    call.callback = callback;
    call.cleanup = cleanup;
    call.object = objectID;
    call.mode = mode;
    call.timestamp = m_PassCounter;
    // Most calls are due no earlier than every pending one: the hint at the
    // end places them without a search, after the calls of equal time as a
    // plain insert does.
    m_Calls.insert(m_Calls.end(), call);
}

void DelayedCallManager::Remove(CallSet::iterator call)
{
    if (m_NextPosition == call)
        ++m_NextPosition;
    m_Calls.erase(call);
}

// The matching records leave the set before any cleanup runs, so a cleanup
// that queues or cancels calls cannot invalidate the walk.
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

void DelayedCallManager::Update(uint32_t modeMask)
{
    const DelayedCallClocks clocks = ReadDelayedCallClocks();
    ++m_PassCounter;
    CallSet::iterator call = m_Calls.begin();
    while (call != m_Calls.end() && call->time <= clocks.activeTime)
    {
        m_NextPosition = std::next(call);
        const bool qualifies = (call->mode & modeMask) != 0 && call->timestamp != m_PassCounter &&
                               call->frame <= clocks.frameCount;
        if (qualifies)
        {
            Call record = *call;
            Object* object = Object::IDToPointer(record.object);
            if (object != nullptr && record.repeat)
            {
                Call again = record;
                again.time += again.repeatRate;
                if ((again.mode & kWaitForNextFrame) != 0)
                    again.frame = clocks.frameCount + 1;
                m_Calls.insert(again);
            }
            Remove(call);
            if (object != nullptr)
                record.callback(object, record.userData);
            if ((object == nullptr || !record.repeat) && record.cleanup != nullptr)
                record.cleanup(record.userData);
        }
        call = m_NextPosition;
    }
    m_NextPosition = m_Calls.end();
}

// The pending set is moved aside before anything runs: callbacks destroy
// objects (which cancel their own calls) and queue new calls, neither of
// which may touch the records being walked. What they queued meanwhile is
// cleared the same way until nothing is left.
void DelayedCallManager::ClearAll()
{
    while (!m_Calls.empty())
    {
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
