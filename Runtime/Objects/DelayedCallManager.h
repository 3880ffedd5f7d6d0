// DelayedCallManager: the global manager (context slot 8) that runs a
// function on behalf of an object later: after a delay, in a kind of pass of
// the frame, once or repeatedly. A call whose object is gone when it comes
// due is dropped and only its cleanup runs.
#pragma once
#include <cstdint>
#include <set>
#include <vector>
#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Objects/GameManager.h"

enum DelayedCallMode : uint32_t
{
    kRunInFixedStep = 1,
    kRunInFrame = 2,
    kRunAtFrameStart = 4,
    kWaitForNextFrame = 8,
    kRunAfterSceneLoad = 16,
    kRunAtEndOfFrame = 32,
    kCallOnClear = 64,
};

using DelayedCallback = void (*)(Object* object, void* userData);
using DelayedCallCleanup = void (*)(void* userData);
using DelayedCallMatch = bool (*)(void* userData, void* matchData);

class DelayedCallManager : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(DelayedCallManager, GlobalGameManager, 98, false)
public:
    DelayedCallManager(MemLabelIdentifier label, ObjectCreationMode mode);
    ~DelayedCallManager() override;

    // Ends every pending call before the manager leaves the context.
    void CleanupBeforeDestroy() override;

    void CallDelayed(DelayedCallback callback, int32_t objectID, void* userData, DelayedCallCleanup cleanup,
                     uint32_t mode, float delay, float repeatRate);
    // Removes the object's calls of that callback (for which match, when
    // given, answers true), running their cleanups.
    void CancelCallDelayed(int32_t objectID, DelayedCallback callback, DelayedCallMatch match, void* matchData);
    void CancelCallDelayedPair(int32_t objectID, DelayedCallback first, DelayedCallback second);
    // One pass over the due calls whose mode shares a bit with the mask.
    virtual void Update(uint32_t modeMask);
    // Runs the callbacks of pending kCallOnClear calls (objects permitting)
    // and every pending cleanup; leaves no call.
    void ClearAll();

    size_t GetPendingCallCount() const { return m_Calls.size() + m_QueuedLive; }

private:
    struct Call
    {
        double time;
        int32_t frame;
        float repeatRate;
        bool repeat;
        // A queue entry that ran or was cancelled, left for the queue's front to drop.
        bool dropped;
        void* userData;
        DelayedCallback callback;
        DelayedCallCleanup cleanup;
        int32_t object;
        uint32_t mode;
        int32_t timestamp;
        // Queueing order, which breaks ties of equal times.
        uint64_t sequence;
    };
    struct EarlierCall
    {
        bool operator()(const Call& a, const Call& b) const
        {
            return a.time < b.time || (a.time == b.time && a.sequence < b.sequence);
        }
    };
    using CallSet = std::multiset<Call, EarlierCall, stl_allocator<Call, kMemManagerId>>;
    using CallQueue = std::vector<Call, stl_allocator<Call, kMemManagerId>>;

    // Keeps the running pass's next position valid.
    void Remove(CallSet::iterator call);
    template <class Predicate>
    void CancelWhere(Predicate&& matches);
    // Moves the queue's pending calls into the set.
    void FoldQueueIntoSet();
    // Drops the records of run and cancelled calls from the queue.
    void TidyQueue();
    size_t QueuedCount() const { return m_Queue.size() - m_QueueFront; }

    // Calls in the order they come due. Calls without a delay that are due
    // no earlier than the queue's last (each frame's yields and next-frame
    // calls) wait in m_Queue instead, a plain array kept in the same order,
    // so that they cost no tree node; a pass walks both as one sequence.
    CallSet m_Calls;
    // The queue starts at m_QueueFront: the records before it were dropped
    // and stay until the array empties or is compacted, so that its
    // capacity serves frame after frame.
    CallQueue m_Queue;
    size_t m_QueueFront = 0;
    // A pass's position in the queue counts from m_QueueBase, which moves on
    // as the queue's front is dropped.
    uint64_t m_QueueBase = 0;
    size_t m_QueuedLive = 0;
    // Passes running, a callback's pass inside another's counted too: the
    // queue is tidied only when none is.
    int m_PassDepth = 0;
    CallSet::iterator m_NextPosition;
    uint64_t m_NextSequence = 0;
    int32_t m_PassCounter = 0;
};

// The manager in manager context slot 8; null when there is none.
DelayedCallManager* GetDelayedCallManager();
// Queues through the context's manager; without one the call is refused
// with a logged error and its cleanup runs.
void CallDelayed(DelayedCallback callback, int32_t objectID, void* userData, DelayedCallCleanup cleanup,
                 uint32_t mode, float delay, float repeatRate);
