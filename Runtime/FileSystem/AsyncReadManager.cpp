// The background reader: its worker loop, submission, waiting and shutdown.
#include "Runtime/FileSystem/AsyncReadManager.h"

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/FileSystem/OpenFileCache.h"

namespace
{
// Runs file reads and file closes on one worker thread, in the order they were requested. Request
// queues a pointer to the caller's command and signals the semaphore; the worker swaps the queue
// out, executes each command and publishes its final status through Complete. The command is not
// copied, so it must stay alive and unchanged until its status leaves kAsyncReadInProgress.
// m_Mutex guards the queue and the handshake between waiting and completing, while the open file
// cache is used without a lock because only the worker touches it until it has exited.
AsyncReadManager* g_AsyncReadManager = nullptr;
} // namespace

AsyncReadManager::AsyncReadManager() : m_Pending(kMemDynamicArrayId), m_Files(LabelNewObject<OpenFileCache>(kMemFileId))
{
    m_Pending.reserve(16);
    m_Thread.SetName("AsyncReadManager");
    // Started last, since the worker uses the queue and the file cache as soon as it runs.
    m_Thread.Run(RunThread, this, 0, -1);
}

AsyncReadManager::~AsyncReadManager()
{
    // Quit is set before the wake-up. The other way round, the worker could wake, see no quit
    // request and go back to sleep, and WaitForExit would never return.
    m_Thread.SignalQuit();
    m_Semaphore.Signal();
    m_Thread.WaitForExit();
    m_Files->CloseAll();
    LabelDeleteObject(m_Files, kMemFileId);
    // Nobody will run these any more; a caller waiting on one must not hang.
    DynamicArray<AsyncReadCommand*> dropped(kMemFileId);
    {
        Mutex::AutoLock lock(m_Mutex);
        dropped.swap(m_Pending);
    }
    for (AsyncReadCommand* command : dropped)
    {
        // Logged before Complete, because the caller may destroy the command once its status
        // changes.
        LogWarning(FormatString("Read of %s dropped: the read manager is shutting down", command->path.c_str()).c_str(),
                   __LINE__);
        Complete(*command, kAsyncReadFailed);
    }
}

void AsyncReadManager::Request(AsyncReadCommand& command)
{
    {
        Mutex::AutoLock lock(m_Mutex);
        if (command.status.load() == kAsyncReadInProgress)
        {
            LogError(FormatString("Read of %s requested again while it is in progress", command.path.c_str()).c_str(),
                     __LINE__);
            return;
        }
        // Without a worker nobody would ever complete it, and its waiter would hang.
        if (!m_Thread.IsRunning())
        {
            LogError(FormatString("Read of %s requested but the read manager's thread is not running",
                                  command.path.c_str())
                         .c_str(),
                     __LINE__);
            command.status.store(kAsyncReadFailed);
            return;
        }
        // Set under the same lock as the push. If the worker could take the command first, its
        // final status would be overwritten here and a waiter would hang.
        command.status.store(kAsyncReadInProgress);
        m_Pending.push_back(&command);
    }
    m_Semaphore.Signal();
}

void AsyncReadManager::WaitForCompletion(AsyncReadCommand& command)
{
    if (command.status.load() != kAsyncReadInProgress)
        return;
    m_Mutex.Lock();
    // Checked again under the lock: a command completed since the first check saw no waiter and
    // sent no signal, so waiting for one would never end.
    if (command.status.load() != kAsyncReadInProgress)
    {
        m_Mutex.Unlock();
        return;
    }
    command.waiting = true;
    m_Mutex.Unlock();
    command.semaphore.WaitForSignal();
    // The completing side holds the lock while it signals; taking it here
    // means the command is no longer touched once this returns.
    Mutex::AutoLock lock(m_Mutex);
    command.waiting = false;
}

void AsyncReadManager::CloseFile(const char* path)
{
    // A command on the stack is enough, as WaitForCompletion returns only when the worker is done
    // with it. Going through the queue also lets reads requested earlier finish before the file is
    // closed.
    AsyncReadCommand command;
    command.path = path != nullptr ? path : "";
    command.kind = kAsyncReadCloseFile;
    Request(command);
    WaitForCompletion(command);
}

void* AsyncReadManager::RunThread(void* manager)
{
    static_cast<AsyncReadManager*>(manager)->Run();
    return nullptr;
}

void AsyncReadManager::Run()
{
    DynamicArray<AsyncReadCommand*> batch(kMemFileId);
    batch.reserve(16);
    while (!m_Thread.IsQuitSignaled())
    {
        m_Semaphore.WaitForSignal();
        {
            Mutex::AutoLock lock(m_Mutex);
            // Takes everything pending in one go, so a later wake-up may find an empty batch and
            // do nothing. The commands then run without the lock, and new requests are not held up
            // by file access.
            batch.swap(m_Pending);
        }
        for (AsyncReadCommand* command : batch)
            Execute(*command);
        batch.clear();
    }
}

void AsyncReadManager::Execute(AsyncReadCommand& command)
{
    switch (command.kind)
    {
    case kAsyncReadCloseAllFiles:
        m_Files->CloseAll();
        Complete(command, kAsyncReadDone);
        return;
    case kAsyncReadCloseFile:
        m_Files->CloseFile(command.path);
        Complete(command, kAsyncReadDone);
        return;
    case kAsyncReadBytes:
    {
        VfsFile* file = m_Files->Open(command.path);
        if (file == nullptr)
        {
            Complete(command, kAsyncReadFailed);
            return;
        }
        const uint64_t read = file->ReadAt(command.offset, command.buffer, command.size);
        // A short read counts as a failure: 1,000 bytes out of 4,096 requested gives
        // kAsyncReadFailed.
        Complete(command, read == command.size ? kAsyncReadDone : kAsyncReadFailed);
        return;
    }
    default:
        // An unknown kind is still completed, or its waiter would hang.
        Complete(command, kAsyncReadFailed);
        return;
    }
}

void AsyncReadManager::Complete(AsyncReadCommand& command, int32_t status)
{
    Mutex::AutoLock lock(m_Mutex);
    // Read before the status changes: once it does, a caller that is not
    // waiting may reuse or destroy the command.
    const bool wake = command.waiting;
    command.status.store(status);
    if (wake)
        command.semaphore.Signal();
}

bool CreateAsyncReadManager()
{
    if (g_AsyncReadManager == nullptr)
        g_AsyncReadManager = LabelNewObject<AsyncReadManager>(kMemFileId);
    return g_AsyncReadManager != nullptr;
}

void DestroyAsyncReadManager()
{
    LabelDeleteObject(g_AsyncReadManager, kMemFileId);
    g_AsyncReadManager = nullptr;
}

void AsyncReadRequest(AsyncReadCommand& command)
{
    if (g_AsyncReadManager != nullptr)
    {
        g_AsyncReadManager->Request(command);
        return;
    }
    LogError(FormatString("Read of %s requested before the read manager exists", command.path.c_str()).c_str(),
             __LINE__);
    // Marked as failed so that a wait on this command returns at once.
    command.status.store(kAsyncReadFailed);
}

void AsyncReadWaitForCompletion(AsyncReadCommand& command)
{
    if (g_AsyncReadManager != nullptr)
        g_AsyncReadManager->WaitForCompletion(command);
}

void AsyncReadCloseFile(const char* path)
{
    if (g_AsyncReadManager != nullptr)
        g_AsyncReadManager->CloseFile(path);
}
