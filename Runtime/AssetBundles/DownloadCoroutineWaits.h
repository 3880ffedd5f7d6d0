// Coroutines waiting for a download: each wait holds its request and is
// checked once per frame, after Update; a finished request resumes its
// coroutine and ends the wait. Main thread only.
#pragma once

#include <cstdint>

class WWW;

// Resumes the coroutine record for the behaviour of that instance ID.
using DownloadContinue = void (*)(int32_t behaviourInstanceID, void* record);
using DownloadCleanup = void (*)(void* record);

// Retains the request until the wait ends.
void WaitForDownloadInCoroutine(WWW& request, DownloadContinue resume, int32_t behaviourInstanceID, void* record,
                                DownloadCleanup cleanup);
// One check of every wait: finished requests resume their coroutine, then
// the wait ends and its cleanup runs. Waits added meanwhile are checked next time.
void UpdateDownloadCoroutineWaits();
// Ends the behaviour's waits (or the one of the record) without resuming;
// each cleanup runs.
void CancelDownloadWaitsOfBehaviour(int32_t behaviourInstanceID);
void CancelDownloadWaitOfRecord(void* record);
int GetPendingDownloadWaitCount();
