// Sending a request without waiting for it: the request goes to a job-queue
// worker, which sends it in full and then calls the handler there with the
// response, the data and the error text (empty on success).
#pragma once

#include <functional>

#include "Platform/URLLoading/URLFetch.h"
#include "Runtime/Threading/JobFence.h"

using URLCompletionHandler =
    std::function<void(const URLResponse& response, const std::string& data, const std::string& error)>;

// The fence completes once the handler has run. Without a job queue the
// request runs on the calling thread before the call returns.
void CustomSendAsynchronousRequest(const URLRequest& request, JobFence& fence, URLCompletionHandler handler);
