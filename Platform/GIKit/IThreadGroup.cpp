// The kit's side of a thread-group job: its pieces and when they stop.
#include "Platform/GIKit/IThreadGroup.h"

namespace Enlighten
{
bool ExecuteTaskPiece(ThreadGroupTask* task, intptr_t workerParameter)
{
    return task != nullptr && task->RunPiece(workerParameter);
}

void RunThreadGroupJob(const ThreadGroupJob& job)
{
    while (ExecuteTaskPiece(job.task, job.workerParameter))
    {
        if (job.stopQuery != nullptr && job.stopQuery->ShouldStop())
            break;
    }
}
}  // namespace Enlighten
