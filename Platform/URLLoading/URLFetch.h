// One URL request sent and answered in full on the calling thread, over
// libcurl. Only http and https are spoken (redirects included), TLS peers
// are always verified, and credentials in the URL are taken out of it and
// answer the first authentication challenge only, and only over https or on
// this machine. The same request may also be sent without waiting for it:
// it goes to a job-queue worker, which sends it in full and then calls the
// handler there with the response, the data and the error text (empty on
// success).
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <string>

#include "Runtime/Threading/JobFence.h"

struct URLRequest
{
    std::string url;
    // "GET" unless a body or another method is given.
    std::string method = "GET";
    std::map<std::string, std::string> headers;
    std::string body;
    // 0: no limit beyond the connection's own.
    long timeoutSeconds = 0;
};

struct URLResponse
{
    // 0 when no response arrived.
    long statusCode = 0;
    // Where the request ended after redirects.
    std::string url;
    std::string contentType;
};

struct URLFetchResult
{
    URLResponse response;
    std::string data;
    // Empty on success; otherwise what went wrong, for people to read.
    std::string error;
};

// Sends the request and waits for the whole answer. A cancel flag that
// becomes true ends the transfer early with an error, and so do a stall
// past the settings' limit and a body past their body limit (the bytes up
// to the limit are kept). HTTP error statuses are answers, not errors.
URLFetchResult FetchURL(const URLRequest& request, const std::atomic<bool>* cancel = nullptr);

using URLCompletionHandler =
    std::function<void(const URLResponse& response, const std::string& data, const std::string& error)>;

// The fence completes once the handler has run. Without a job queue the
// request runs on the calling thread before the call returns.
void CustomSendAsynchronousRequest(const URLRequest& request, JobFence& fence, URLCompletionHandler handler);
