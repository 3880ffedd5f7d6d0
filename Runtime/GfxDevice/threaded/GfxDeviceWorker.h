// GfxDeviceWorker: owns the real device behind a device client and replays
// the client's command stream on it, on a render thread of its own
// ("MoxelGfxDeviceWorker") or, when the client passes its calls straight on,
// not at all. It answers the client through three semaphores: replies to
// commands the client waits for, presents done and CPU fences passed.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "Platform/Host/Semaphore.h"
#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/GfxDevice/threaded/GfxCommands.h"

class CommandStreamBuffer;
class GfxCommandReader;
class GfxDevice;
class Thread;

// A call the client runs on the worker and waits for: the worker runs it
// with the real device and replies. It lives in the waiting caller's frame.
class GfxWorkerCall
{
public:
    virtual void Run(GfxDevice& device) = 0;

protected:
    ~GfxWorkerCall() = default;
};

// Makes the real device for a renderer type; null when there is none.
using GfxRealDeviceFactory = GfxDevice* (*)(int renderer);

class GfxDeviceWorker
{
public:
    static constexpr const char* kThreadName = "MoxelGfxDeviceWorker";

    explicit GfxDeviceWorker(CommandStreamBuffer& mainStream);
    // Joins the thread, then destroys the real device on the calling thread.
    ~GfxDeviceWorker();
    GfxDeviceWorker(const GfxDeviceWorker&) = delete;
    GfxDeviceWorker& operator=(const GfxDeviceWorker&) = delete;

    // Makes the real device and, when threaded, hands it to a new thread that
    // replays the stream; null (and no thread) when the factory makes none.
    GfxDevice* Startup(GfxRealDeviceFactory factory, int renderer, bool threaded);
    // Replays commands until the quit command or a fault.
    void Run();
    // Reads and executes one command; false when the stream cannot be read on.
    bool RunCommand(CommandStreamBuffer& stream);

    // Each returns after the worker's next signal of its kind, or at once
    // once the stream is broken.
    void WaitForReply();
    void WaitForPresent();
    void WaitOnCPUFence(int fence);
    void GetLastFrameStats(GfxDeviceStats& destination);

    GfxDevice* GetRealDevice() const { return m_RealDevice; }
    bool HasThread() const { return m_Thread != nullptr; }
    // True once the worker met a command it cannot read: it reads nothing
    // more and the client writes nothing more.
    bool IsBroken() const { return m_Broken.load(std::memory_order_acquire); }
    int GetFencesPassed() const { return m_FencesPassed.load(std::memory_order_acquire); }
    uint32_t GetLastPresentNumber() const { return m_LastPresentNumber.load(std::memory_order_acquire); }

private:
    static void* ThreadEntry(void* worker);
    void ReportUnhandledCommand(uint32_t command, uint32_t lastCommand);
    void Reply();

#define MOXEL_GFX_COMMAND_HANDLER(name, id) void Handle##name(GfxCommandReader& reader);
    MOXEL_GFX_COMMANDS(MOXEL_GFX_COMMAND_HANDLER)
#undef MOXEL_GFX_COMMAND_HANDLER

    std::vector<uint8_t> m_Gathered;
    Semaphore m_PresentDone;
    Semaphore m_FencePassed;
    Semaphore m_ReplyDone;
    std::mutex m_StatsMutex;
    GfxDeviceStats m_Stats;
    GfxDevice* m_RealDevice = nullptr;
    Thread* m_Thread = nullptr;
    CommandStreamBuffer& m_MainStream;
    std::atomic<int> m_FencesPassed{0};
    std::atomic<uint32_t> m_LastPresentNumber{0};
    std::atomic<bool> m_Broken{false};
    bool m_Quit = false;
    uint32_t m_LastCommand = 0;
};
