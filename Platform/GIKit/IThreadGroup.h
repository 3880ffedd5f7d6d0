// The thread group the kit runs its solve on. The kit splits a solve into one
// job per thread; a job runs in pieces (ExecuteTaskPiece) until the task says
// nothing is left or the job's stop query asks to stop. The engine supplies
// the group and owns its threads.
#pragma once

#include <cstdint>

namespace Enlighten
{
// What a job's pieces work on; the kit's solve derives from it.
class ThreadGroupTask
{
public:
    virtual ~ThreadGroupTask() = default;
    // Runs the next piece for the worker; true while work remains.
    virtual bool RunPiece(intptr_t workerParameter) = 0;
};

class IThreadGroupStopQuery
{
public:
    virtual ~IThreadGroupStopQuery() = default;
    virtual bool ShouldStop() = 0;
};

// One per worker, handed over in Execute.
struct ThreadGroupJob
{
    ThreadGroupTask* task = nullptr;
    // May be null: the job then runs until its task is done.
    IThreadGroupStopQuery* stopQuery = nullptr;
    intptr_t workerParameter = 0;
};

// The kit's task-execution call: one piece of the job; true while more remains.
bool ExecuteTaskPiece(ThreadGroupTask* task, intptr_t workerParameter);

// Runs the job's pieces until the task is done or its stop query says stop.
void RunThreadGroupJob(const ThreadGroupJob& job);

class IThreadGroup
{
public:
    // Destroys the group; the kit calls it when it lets go of the group.
    virtual void Release() = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual int32_t GetNumThreads() const = 0;
    // One job per thread (GetNumThreads entries); returns when all are done.
    virtual void Execute(ThreadGroupJob* jobs) = 0;

protected:
    virtual ~IThreadGroup() = default;
};
}  // namespace Enlighten
