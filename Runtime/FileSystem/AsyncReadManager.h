// AsyncReadManager: reads byte ranges of files on its own background thread.
// Callers fill an AsyncReadCommand, hand it over and wait for it now or
// later; commands run one at a time in submission order.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "Platform/Host/Semaphore.h"
#include "Runtime/Core/Mutex.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Threading/Thread.h"

class OpenFileCache;

enum AsyncReadStatus : int32_t
{
    kAsyncReadDone = 0,
    kAsyncReadInProgress = 1,
    kAsyncReadFailed = 2,
    kAsyncReadNotIssued = 3,
};

enum AsyncReadKind : int32_t
{
    kAsyncReadBytes = 0,
    kAsyncReadCloseFile = 1,
    kAsyncReadCloseAllFiles = 2,
};

// Owned by the caller; it must stay alive while it is in progress, and only
// one thread may wait for it.
struct AsyncReadCommand
{
    AsyncReadCommand() = default;
    AsyncReadCommand(const AsyncReadCommand&) = delete;
    AsyncReadCommand& operator=(const AsyncReadCommand&) = delete;

    std::string path;
    void* buffer = nullptr;
    uint64_t size = 0;
    uint64_t offset = 0;
    // Changed by the manager under its lock; callers may poll it.
    std::atomic<int32_t> status{kAsyncReadNotIssued};
    int32_t kind = kAsyncReadBytes;
    bool waiting = false;
    Semaphore semaphore;
};

class AsyncReadManager
{
public:
    AsyncReadManager();
    // Finishes the batch under way; commands still pending fail.
    ~AsyncReadManager();
    AsyncReadManager(const AsyncReadManager&) = delete;
    AsyncReadManager& operator=(const AsyncReadManager&) = delete;

    // Returns at once. A command already in progress is refused.
    void Request(AsyncReadCommand& command);
    // Returns at once unless the command is in progress.
    void WaitForCompletion(AsyncReadCommand& command);
    // Closes the cached file of the path before returning.
    void CloseFile(const char* path);

private:
    static void* RunThread(void* manager);
    void Run();
    void Execute(AsyncReadCommand& command);
    void Complete(AsyncReadCommand& command, int32_t status);

    DynamicArray<AsyncReadCommand*> m_Pending;
    Mutex m_Mutex;
    Semaphore m_Semaphore;
    // Touched by the worker thread only.
    OpenFileCache* m_Files;
    Thread m_Thread;
};

// False when the manager could not be created.
bool CreateAsyncReadManager();
void DestroyAsyncReadManager();

// Through the process-wide manager; without one a request fails at once.
void AsyncReadRequest(AsyncReadCommand& command);
void AsyncReadWaitForCompletion(AsyncReadCommand& command);
void AsyncReadCloseFile(const char* path);
