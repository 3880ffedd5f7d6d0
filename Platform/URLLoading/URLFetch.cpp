/*
 * Runs one blocking transfer: FetchURL sets up a curl easy handle, libcurl calls AppendData for
 * body pieces and CheckTransfer for progress, and the outcome becomes the result. The callbacks
 * leave their reasons for stopping in BodyReceiver and TransferWatch, which FetchURL reads
 * afterwards, because libcurl's own code says only that a callback stopped it.
 * CustomSendAsynchronousRequest runs the same FetchURL as a job.
 */
#include "Platform/URLLoading/URLFetch.h"

#include <memory>

#include "Platform/URLLoading/CurlTransferOptions.h"
#include "Platform/URLLoading/TransferStallWatch.h"
#include "Platform/URLLoading/URLCredentials.h"
#include "Runtime/Threading/JobScheduling.h"

namespace
{
constexpr const char* kNoHTTPStatusError = "the server's answer carries no HTTP status";

struct BodyReceiver
{
    std::string* data;
    uint64_t maximumBytes;
    // Set when the body outgrew the limit and the transfer was stopped.
    std::string failure;
};

size_t AppendData(char* bytes, size_t size, size_t count, void* userData)
{
    auto& receiver = *static_cast<BodyReceiver*>(userData);
    const size_t length = size * count;
    // Returning fewer bytes than offered makes libcurl end the transfer with an error. The piece
    // that would cross the limit is dropped whole: with a limit of 100 and 90 held, 10 more fit
    // and 11 stop it.
    if (receiver.data->size() + length > receiver.maximumBytes)
    {
        receiver.failure = BodyTooLargeError(receiver.maximumBytes);
        return 0;
    }
    receiver.data->append(bytes, length);
    return length;
}

struct TransferWatch
{
    const std::atomic<bool>* cancel;
    TransferStallWatch stall;
    bool stalled = false;
};

// A nonzero return ends the transfer. The cancel flag is read first, so a cancelled transfer
// leaves stalled false and is not reported as a stall.
int CheckTransfer(void* userData, curl_off_t, curl_off_t downloadNow, curl_off_t, curl_off_t uploadNow)
{
    auto& watch = *static_cast<TransferWatch*>(userData);
    if (watch.cancel != nullptr && watch.cancel->load())
        return 1;
    watch.stalled = watch.stall.Stalled(downloadNow, uploadNow);
    return watch.stalled ? 1 : 0;
}

void SetRequestBody(CURL* curl, const URLRequest& request)
{
    // POSTFIELDS turns the request into a POST, so a body under the method "GET" goes out as a
    // POST. libcurl does not copy the bytes, so the request must outlive the transfer; the
    // explicit size lets them include NULs.
    if (!request.body.empty() || request.method == "POST")
    {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }
    // Replaces just the method word, so "PUT" with a body uses the upload set up above.
    if (request.method != "GET" && request.method != "POST")
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
}
}  // namespace

URLFetchResult FetchURL(const URLRequest& request, const std::atomic<bool>* cancel)
{
    StartCurlOnce();
    URLFetchResult result;
    CURL* curl = curl_easy_init();
    if (curl == nullptr)
    {
        result.error = "the URL loader could not start";
        return result;
    }
    char errorText[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    // curl_slist_append copies the text, so the temporary may go; the list itself must last until
    // the transfer is over.
    for (const auto& [name, value] : request.headers)
        headers = curl_slist_append(headers, (name + ": " + value).c_str());

    const URLLoadingSettings settings = GetURLLoadingSettings();
    TransferWatch watch{cancel, TransferStallWatch(settings.stallTimeout)};
    BodyReceiver receiver{&result.data, settings.maximumBodyBytes, {}};
    const URLWithoutCredentials url = SplitURLCredentials(request.url);
    ApplyWebTransferOptions(curl, url.url, errorText, settings);
    ApplyURLCredentials(curl, url.url, url.user, url.password);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, request.timeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &AppendData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &receiver);
    // Without this libcurl never calls CheckTransfer, and neither a cancel nor a stall would be
    // noticed.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &CheckTransfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &watch);
    SetRequestBody(curl, request);

    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.response.statusCode);
    // This string and the content type belong to the handle, so both are copied before
    // curl_easy_cleanup.
    const char* effective = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective != nullptr)
        result.response.url = SplitURLCredentials(effective).url;  // libcurl puts the user back in
    const char* contentType = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &contentType) == CURLE_OK && contentType != nullptr)
        result.response.contentType = contentType;
    if (code != CURLE_OK)
        result.error = watch.stalled               ? watch.stall.StallError()
                       : !receiver.failure.empty() ? receiver.failure
                                                   : CurlErrorText(code, errorText);
    else if (result.response.statusCode == 0)
    {
        // libcurl takes a status line without a code ("HTTP/20") as an answer.
        result.error = kNoHTTPStatusError;
        result.data.clear();
    }

    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return result;
}

namespace
{
struct PendingRequest
{
    URLRequest request;
    URLCompletionHandler handler;
};

void SendPendingRequest(void* userData)
{
    std::unique_ptr<PendingRequest> pending(static_cast<PendingRequest*>(userData));
    const URLFetchResult result = FetchURL(pending->request);
    if (pending->handler)
        pending->handler(result.response, result.data, result.error);
}
}  // namespace

void CustomSendAsynchronousRequest(const URLRequest& request, JobFence& fence, URLCompletionHandler handler)
{
    // The request is copied because the job may run after the caller's own is gone.
    ScheduleJob(fence, &SendPendingRequest, new PendingRequest{request, std::move(handler)});
}
