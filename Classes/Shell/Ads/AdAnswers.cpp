/*
 * Carries an ad's load answer through the application-event queue as a heap object, which
 * DeliverAdAnswer takes over and frees whether or not the answer runs.
 */
#include "Classes/Shell/Ads/AdAnswers.h"

#include "Classes/Shell/App/ShellCallRecorder.h"
#include "Classes/Shell/Engine/EngineInterface.h"
#include "Platform/Host/ShellQueues.h"

namespace
{
struct AdAnswer
{
    std::weak_ptr<bool> alive;
    std::function<void()> answer;
};

void DeliverAdAnswer(void* userData)
{
    std::unique_ptr<AdAnswer> answer(static_cast<AdAnswer*>(userData));
    // The ad holds the strong reference, so an expired one means the ad was destroyed.
    if (!answer->alive.expired())
        answer->answer();
}
}  // namespace

void QueueAdAnswer(std::weak_ptr<bool> alive, std::function<void()> answer)
{
    QueueApplicationEvent(&DeliverAdAnswer, new AdAnswer{std::move(alive), std::move(answer)});
}

void SetPausedForAd(bool paused)
{
    RecordShellCall(paused ? "EngineSetPaused(true)" : "EngineSetPaused(false)");
    EngineSetPaused(paused);
}
