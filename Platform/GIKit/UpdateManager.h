// The kit's update manager: the engine's requests become commands that the
// kit's worker runs in the order they came, on its own thread when the
// manager is threaded and at once on the caller when not; Flush is the only
// wait. The worker's update runs the solve on the engine's thread group.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "Platform/GIKit/IThreadGroup.h"

namespace Enlighten
{
class IGpuTextureAllocator;

// How the solve runs. The values the engine passes are pinned by its tests.
struct UpdateManagerWorkerProperties
{
    // Bounce iterations per solve.
    int32_t m_BounceIterations = 1;
    float m_IndirectOutputScale = 1.0f;
    float m_BounceScale = 0.9f;
    float m_ProbeBounceScale = 0.75f;
    float m_TemporalCoherenceThreshold = 1.0f;
    // Relative change of a system's input lighting below which it is not solved.
    float m_LightingChangeThreshold = 0.0625f;
    // Share of a frame the solve may take; not above 0 is refused.
    float m_TimeSliceScale = 1.0f;
    uint8_t m_FreezeOutput = 0;
    uint8_t m_DebugSolve = 0;
    uint8_t m_SolveSystems = 1;
    uint8_t m_SolveProbeSets = 1;
    uint8_t m_SolveCubeMaps = 1;
    uint8_t m_ForceFullSolve = 0;

    bool operator==(const UpdateManagerWorkerProperties&) const = default;
};

// What an update manager is made with. The thread group passes to the
// manager, which starts it and releases it when it is destroyed.
struct UpdateManagerProperties
{
    IGpuTextureAllocator* m_GpuTextureAllocator = nullptr;
    uint64_t m_Reserved = 0;
    // 6: RGBM in 8-bit channels.
    int32_t m_IrradianceOutputFormat = 6;
    int32_t m_CubemapOutputFormat = 6;
    // 1: red in the lowest byte.
    int32_t m_OutputFormatByteOrder = 1;
    // 1: one bounce iteration per update.
    int32_t m_SolveType = 1;
    // Probe sets solved together in one job.
    int32_t m_ProbeSetsPerJob = 4;
    int32_t m_ProbeSetFlags = 0;
    // 0: the workspace grows to what the systems need.
    int32_t m_FixedInputLightingWorkspaceSize = 0;
    void* m_StatsProfile = nullptr;
    IThreadGroup* m_ThreadGroup = nullptr;
    void* m_Limiter = nullptr;
    void* m_ThreadCreationCommand = nullptr;
    uint64_t m_WorkerThreadAffinity = ~uint64_t(0);
    int32_t m_WorkerFlags = 0;
    bool m_EntireProbeSetSolver = false;
};

// The refresh request that asks for every system to be solved again.
constexpr int32_t kRefreshAllSystems = -1;

// The state the commands change; only the thread that runs the commands
// touches it.
class UpdateManagerWorker
{
public:
    explicit UpdateManagerWorker(IThreadGroup* threadGroup) : m_ThreadGroup(threadGroup) {}

    void SetWorkerProperties(const UpdateManagerWorkerProperties& properties) { m_Properties = properties; }
    void Refresh(const int32_t& request) { m_RefreshRequest = request; }
    // One solve over the thread group; a pending refresh is then served.
    void Solve();
    // Back to a freshly made worker.
    void Clear();

    const UpdateManagerWorkerProperties& GetWorkerProperties() const { return m_Properties; }
    // kRefreshAllSystems while a refresh waits for the next solve, else 0.
    int32_t GetRefreshRequest() const { return m_RefreshRequest; }
    uint32_t GetSolveCount() const { return m_SolveCount; }

private:
    IThreadGroup* m_ThreadGroup;
    UpdateManagerWorkerProperties m_Properties;
    int32_t m_RefreshRequest = 0;
    uint32_t m_SolveCount = 0;
};

class Command
{
public:
    virtual ~Command() = default;
    virtual void Execute(UpdateManagerWorker& worker) = 0;
};

// Calls a worker member with a copy of the value taken when it was queued.
template <class Value>
class WorkerFunctionParameterCommand : public Command
{
public:
    using Function = void (UpdateManagerWorker::*)(const Value&);
    WorkerFunctionParameterCommand(Function function, const Value& value) : m_Function(function), m_Value(value) {}
    void Execute(UpdateManagerWorker& worker) override { (worker.*m_Function)(m_Value); }

private:
    Function m_Function;
    Value m_Value;
};

class WorkerFunctionCommand : public Command
{
public:
    using Function = void (UpdateManagerWorker::*)();
    explicit WorkerFunctionCommand(Function function) : m_Function(function) {}
    void Execute(UpdateManagerWorker& worker) override { (worker.*m_Function)(); }

private:
    Function m_Function;
};

enum class UpdateManagerThreading
{
    kThreadedWorker,
    // Every command runs at once on the caller.
    kImmediateWorker,
};

class MultithreadCpuUpdateManager
{
public:
    MultithreadCpuUpdateManager(const UpdateManagerProperties& properties, UpdateManagerThreading threading);
    virtual ~MultithreadCpuUpdateManager();
    MultithreadCpuUpdateManager(const MultithreadCpuUpdateManager&) = delete;
    MultithreadCpuUpdateManager& operator=(const MultithreadCpuUpdateManager&) = delete;

    // Destroys the manager; it was taken from the kit's allocator.
    void Release();
    // Queues one solve on the thread group.
    virtual void Update();
    void FlushCommands();
    // Waits for the queued commands, then empties the worker's state.
    void ClearAll();
    // False, sending nothing, when the time slice is not above 0.
    bool SetWorkerProperties(const UpdateManagerWorkerProperties& properties);
    void Refresh(int32_t request);

    bool IsThreaded() const { return m_Threading == UpdateManagerThreading::kThreadedWorker; }
    // Queued when threaded, run at once when not.
    void SendCommand(std::unique_ptr<Command> command);
    // Read after FlushCommands, while no command is queued.
    const UpdateManagerWorker& GetWorker() const { return m_Worker; }
    const UpdateManagerProperties& GetProperties() const { return m_Properties; }

private:
    void RunCommands();

    UpdateManagerProperties m_Properties;
    UpdateManagerThreading m_Threading;
    UpdateManagerWorker m_Worker;

    std::mutex m_QueueMutex;
    std::condition_variable m_QueueChanged;
    std::deque<std::unique_ptr<Command>> m_Queue;
    uint64_t m_QueuedCount = 0;
    uint64_t m_ExecutedCount = 0;
    bool m_Quit = false;
    std::thread m_WorkerThread;
};
}  // namespace Enlighten
