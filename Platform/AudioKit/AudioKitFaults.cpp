// Pending failures by call kind, counted down with every call.
#include "Platform/AudioKit/AudioKitFaults.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace
{
struct PendingFailure
{
    int remainingCalls;
    FMOD_RESULT result;
};

struct FailureTable
{
    // Lets the calls of the mixer thread skip the lock while nothing is planted.
    std::atomic<int> pendingCount{0};
    // Guards the lists. pendingCount also changes under it, so the count matches the listed
    // failures whenever the lock is free.
    std::mutex mutex;
    std::vector<PendingFailure> pending[static_cast<int>(FMOD_KITCALL::Count)];
};

FailureTable& Failures()
{
    // Built on first use, so calls made during static initialisation already find it.
    static FailureTable table;
    return table;
}
}  // namespace

void FMOD_FailCall(FMOD_KITCALL call, int nth, FMOD_RESULT result)
{
    FailureTable& table = Failures();
    std::lock_guard<std::mutex> lock(table.mutex);
    // The call indexes the array unchecked and must be below FMOD_KITCALL::Count.
    table.pending[static_cast<int>(call)].push_back({nth, result});
    table.pendingCount.fetch_add(1);
}

void FMOD_ClearFailures()
{
    FailureTable& table = Failures();
    std::lock_guard<std::mutex> lock(table.mutex);
    for (auto& list : table.pending)
        list.clear();
    table.pendingCount.store(0);
}

FMOD_RESULT FMOD_TakeFailure(FMOD_KITCALL call)
{
    FailureTable& table = Failures();
    if (table.pendingCount.load(std::memory_order_relaxed) == 0)
        return FMOD_OK;
    std::lock_guard<std::mutex> lock(table.mutex);
    std::vector<PendingFailure>& list = table.pending[static_cast<int>(call)];
    FMOD_RESULT result = FMOD_OK;
    for (size_t i = 0; i < list.size();)
    {
        // Every entry of the kind counts this call, so plants of 1 and 3 fail the first and the
        // third call. If two fall due together, the one planted first gives the result and both
        // are used up.
        if (--list[i].remainingCalls <= 0)
        {
            if (result == FMOD_OK)
                result = list[i].result;
            list.erase(list.begin() + static_cast<long>(i));
            table.pendingCount.fetch_sub(1);
            continue;
        }
        ++i;
    }
    return result;
}

namespace
{
// Independent of the failure table: FMOD_ClearFailures leaves a hold in place.
std::atomic<bool> g_LoadsHeld{false};
}  // namespace

void FMOD_HoldLoads(bool hold) { g_LoadsHeld = hold; }

bool FMOD_LoadsHeld() { return g_LoadsHeld.load(); }
