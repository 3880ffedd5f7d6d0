// The least download's wait.
#include "Runtime/AssetBundles/WWW.h"

#include "Runtime/Threading/Thread.h"

namespace
{
constexpr double kCompletionPollSeconds = 0.001;
}  // namespace

void WWW::WaitForCompletion()
{
    while (!IsDone())
        Thread::Sleep(kCompletionPollSeconds);
}
