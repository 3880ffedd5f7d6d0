/*
 * Packs a copy of the request and its handler into a heap object for a job, which fetches the URL
 * and passes the result on.
 */
#include "Platform/URLLoading/URLConnection.h"

#include <memory>

#include "Runtime/Threading/JobScheduling.h"

namespace
{
struct PendingRequest
{
    URLRequest request;
    URLCompletionHandler handler;
};

void SendPendingRequest(void* userData)
{
    // Owns the object from here, so it is freed on return.
    std::unique_ptr<PendingRequest> pending(static_cast<PendingRequest*>(userData));
    const URLFetchResult result = FetchURL(pending->request);
    if (pending->handler)
        pending->handler(result.response, result.data, result.error);
}
}  // namespace

void CustomSendAsynchronousRequest(const URLRequest& request, JobFence& fence, URLCompletionHandler handler)
{
    ScheduleJob(fence, &SendPendingRequest, new PendingRequest{request, std::move(handler)});
}
