// The list of coroutine waits on downloads and its once-per-frame check.
#include "Runtime/AssetBundles/DownloadCoroutineWaits.h"

#include <algorithm>
#include <vector>

#include "Runtime/AssetBundles/WWW.h"
#include "Runtime/Memory/StlAllocator.h"

namespace
{
struct DownloadWait
{
    WWW* request;
    DownloadContinue resume;
    int32_t behaviourInstanceID;
    void* record;
    DownloadCleanup cleanup;
    // The check pass that was running when the wait began.
    uint32_t pass;
};

using DownloadWaitList = std::vector<DownloadWait, stl_allocator<DownloadWait, kMemNetworkId>>;

DownloadWaitList& Waits()
{
    static DownloadWaitList waits;
    return waits;
}

uint32_t g_Pass = 0;

void EndWait(const DownloadWait& wait)
{
    if (wait.cleanup != nullptr)
        wait.cleanup(wait.record);
    wait.request->Release();
}

// Matching waits leave the list before anything runs for them, since a
// resumed coroutine or a cleanup may end or add other waits.
template <class Predicate>
DownloadWaitList TakeWhere(Predicate&& matches)
{
    DownloadWaitList taken;
    DownloadWaitList& waits = Waits();
    for (auto it = waits.begin(); it != waits.end();)
    {
        if (matches(*it))
        {
            taken.push_back(*it);
            it = waits.erase(it);
        }
        else
        {
            ++it;
        }
    }
    return taken;
}

template <class Predicate>
void CancelWhere(Predicate&& matches)
{
    for (const DownloadWait& wait : TakeWhere(matches))
        EndWait(wait);
}
}  // namespace

void WaitForDownloadInCoroutine(WWW& request, DownloadContinue resume, int32_t behaviourInstanceID, void* record,
                                DownloadCleanup cleanup)
{
    request.Retain();
    Waits().push_back(DownloadWait{&request, resume, behaviourInstanceID, record, cleanup, g_Pass});
}

void UpdateDownloadCoroutineWaits()
{
    // One finished wait at a time: a resumed coroutine may stop others
    // (their waits end without resuming) or begin new ones (checked next pass).
    const uint32_t pass = ++g_Pass;
    DownloadWaitList& waits = Waits();
    for (;;)
    {
        auto finished = std::find_if(waits.begin(), waits.end(), [pass](const DownloadWait& wait)
                                     { return wait.pass != pass && wait.request->IsDone(); });
        if (finished == waits.end())
            return;
        const DownloadWait wait = *finished;
        waits.erase(finished);
        wait.resume(wait.behaviourInstanceID, wait.record);
        EndWait(wait);
    }
}

void CancelDownloadWaitsOfBehaviour(int32_t behaviourInstanceID)
{
    CancelWhere([behaviourInstanceID](const DownloadWait& wait)
                { return wait.behaviourInstanceID == behaviourInstanceID; });
}

void CancelDownloadWaitOfRecord(void* record)
{
    CancelWhere([record](const DownloadWait& wait) { return wait.record == record; });
}

int GetPendingDownloadWaitCount() { return static_cast<int>(Waits().size()); }
