/*
 * Drives many transfers without blocking, over one curl multi handle they share. Starting one
 * builds a delegate and adds its easy handle to the multi; data then moves during
 * WWWConnectionsPerform, where libcurl runs the header, data and progress callbacks that report to
 * the owner, and Finish reports the end. The running count covers transfers started and not yet
 * done, aborted or destroyed, so whichever path ends one must lower it exactly once. A delegate
 * lives until WWWConnectionDestroy.
 */
#include "Platform/URLLoading/WWWConnection.h"

#include <algorithm>
#include <limits>
#include <mutex>

#include "Platform/URLLoading/CurlTransferOptions.h"
#include "Platform/URLLoading/DownloadBody.h"
#include "Platform/URLLoading/HTTPHeaderRules.h"
#include "Platform/URLLoading/HTTPResponseHeaders.h"
#include "Platform/URLLoading/TransferStallWatch.h"
#include "Platform/URLLoading/URLCredentials.h"
#include "Runtime/Core/LogMessage.h"

namespace
{
// The body starts this small whatever length the server announces, and
// grows with what really arrives.
constexpr size_t kInitialBodyCapacity = 1024;
// Caps what an announced length can reserve: 10 MB announced still starts at 64 KB.
constexpr size_t kLargestInitialBodyCapacity = 64 * 1024;
constexpr long kFirstSuccessStatus = 200;
constexpr long kLastSuccessStatus = 299;

struct MultiHandle
{
    CURLM* handle = nullptr;
    int running = 0;
};

// Makes the multi handle on first use, after libcurl itself has been started. Neither the handle
// nor the count is locked, so the calls that use them must not overlap on different threads.
MultiHandle& Multi()
{
    static MultiHandle s_Multi;
    if (s_Multi.handle == nullptr)
    {
        StartCurlOnce();
        s_Multi.handle = curl_multi_init();
    }
    return s_Multi;
}

// Holds at the largest value instead of turning negative: 3000000000 gives 2147483647.
int32_t ClampToInt32(uint64_t value)
{
    return static_cast<int32_t>(std::min<uint64_t>(value, std::numeric_limits<int32_t>::max()));
}
}  // namespace

struct MoxelWWWConnectionDelegate
{
    MoxelWWWConnectionDelegate(WWWConnectionOwner* owner, const URLLoadingSettings& settings)
        : udata(owner), headers(settings.maximumHeaderBytes), maximumBodyBytes(settings.maximumBodyBytes),
          stallWatch(settings.stallTimeout)
    {
    }

    // The owning request.
    WWWConnectionOwner* udata;
    // Null once the transfer is over; the abort and destroy paths read null as "already counted
    // down".
    CURL* connection = nullptr;
    std::string url;
    std::string user;
    std::string password;
    HTTPResponseHeaders headers;
    uint64_t maximumBodyBytes;
    TransferStallWatch stallWatch;
    uint64_t estimatedLength = 0;
    // Keeps the response from being delivered twice, as both ReceiveData and Finish may be the
    // first to do it.
    bool responseDelivered = false;
    // The response was an HTTP error: the transfer stopped on purpose.
    bool stoppedOnHTTPError = false;
    bool shouldAbort = false;
    DownloadBody data{kInitialBodyCapacity};
    // Taken around each Append and by WWWConnectionLockBytes, so nothing is appended while a
    // reader holds it.
    std::mutex dataMutex;
    // Starts at -1 so that the first upload report goes out even at 0 bytes.
    int64_t uploadWritten = -1;
    curl_slist* requestHeaders = nullptr;
    // libcurl sends straight from this copy, so it must stay unchanged until the transfer ends.
    std::string body;
    // Why the delegate itself stopped the transfer (a cap, a stall), else empty.
    std::string failure;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

namespace
{
// Takes the handle out of the multi before cleaning it up, the order libcurl requires. The running
// count is left to the callers, and a second call does nothing.
void StopTransfer(MoxelWWWConnectionDelegate& delegate)
{
    if (delegate.connection == nullptr)
        return;
    curl_multi_remove_handle(Multi().handle, delegate.connection);
    curl_easy_cleanup(delegate.connection);
    delegate.connection = nullptr;
}

// The final response: the status and header text seen last, and the length
// the server announced (a number it chose, so only ever a hint).
bool DeliverResponse(MoxelWWWConnectionDelegate& delegate)
{
    delegate.responseDelivered = true;
    long status = kFirstSuccessStatus;
    curl_easy_getinfo(delegate.connection, CURLINFO_RESPONSE_CODE, &status);
    // Stays -1 when the length is unknown; unknown and zero both become an estimate of 0 below.
    curl_off_t announced = -1;
    curl_easy_getinfo(delegate.connection, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    // A coded body's length says nothing of the decoded body the owner gets.
    if (delegate.headers.HasContentCoding())
        announced = -1;
    delegate.estimatedLength = announced > 0 ? static_cast<uint64_t>(announced) : 0;
    if (delegate.estimatedLength > 0)
        delegate.data = DownloadBody(
            static_cast<size_t>(std::min<uint64_t>(delegate.estimatedLength, kLargestInitialBodyCapacity)));
    // On an error status the owner gets WWWOnHTTPError first and WWWOnResponse after it, so it
    // still sees the headers. The false returned then tells the caller not to go on.
    if (status < kFirstSuccessStatus || status > kLastSuccessStatus)
    {
        delegate.stoppedOnHTTPError = true;
        delegate.udata->WWWOnHTTPError(status, HTTPStatusPhrase(status));
    }
    delegate.udata->WWWOnResponse(status, delegate.estimatedLength, delegate.headers.HeaderText());
    return !delegate.stoppedOnHTTPError;
}

size_t ReceiveHeaderLine(char* bytes, size_t size, size_t count, void* userData)
{
    auto& delegate = *static_cast<MoxelWWWConnectionDelegate*>(userData);
    delegate.stallWatch.NoteActivity(size * count);
    // A short return makes libcurl end the transfer, and failure carries the reason to Finish.
    if (!delegate.headers.AddLine(std::string_view(bytes, size * count)))
    {
        delegate.failure = "The response headers are larger than the limit of " +
                           std::to_string(GetURLLoadingSettings().maximumHeaderBytes) + " bytes";
        return 0;
    }
    return size * count;
}

size_t ReceiveData(char* bytes, size_t size, size_t count, void* userData)
{
    auto& delegate = *static_cast<MoxelWWWConnectionDelegate*>(userData);
    const size_t length = size * count;
    // The first body bytes mean the headers are complete, so the owner hears of the response
    // before any data. On an HTTP error the transfer stops here and none of the body is kept.
    if (!delegate.responseDelivered && !DeliverResponse(delegate))
        return 0;
    if (delegate.shouldAbort)
        return 0;
    if (delegate.data.Size() + length > delegate.maximumBodyBytes)
    {
        delegate.failure = BodyTooLargeError(delegate.maximumBodyBytes);
        return 0;
    }
    {
        std::lock_guard<std::mutex> lock(delegate.dataMutex);
        delegate.data.Append(reinterpret_cast<const uint8_t*>(bytes), length);
    }
    // Called after the lock's scope has ended, so the owner may lock the bytes from inside it;
    // std::mutex cannot be locked twice by one thread.
    delegate.udata->WWWOnProgress(ClampToInt32(delegate.data.Size()), ClampToInt32(delegate.estimatedLength));
    return length;
}

int ReportTransferProgress(void* userData, curl_off_t, curl_off_t downloadNow, curl_off_t uploadTotal,
                           curl_off_t uploadNow)
{
    auto& delegate = *static_cast<MoxelWWWConnectionDelegate*>(userData);
    if (delegate.stallWatch.Stalled(downloadNow, uploadNow))
    {
        delegate.failure = delegate.stallWatch.StallError();
        return 1;
    }
    // libcurl calls this even while nothing moves, so only a changed count is reported. Without an
    // upload the total is 0 and no report is made.
    if (uploadTotal > 0 && uploadNow != delegate.uploadWritten)
    {
        delegate.uploadWritten = uploadNow;
        delegate.udata->WWWOnUploadProgress(uploadNow, uploadTotal);
    }
    return 0;
}

// Sets up a transfer for both public start calls; it becomes a POST when there are bytes to send.
// The headers come by value, so Content-Length can be set without touching the caller's map.
MoxelWWWConnectionDelegate* Start(WWWConnectionOwner* owner, EngineHeaderMap headers, const char* url,
                                   const void* body, int32_t length)
{
    const URLLoadingSettings settings = GetURLLoadingSettings();
    auto* delegate = new MoxelWWWConnectionDelegate(owner, settings);
    // A std::string cannot be built from null, so a null URL becomes an empty one.
    URLWithoutCredentials split = SplitURLCredentials(url != nullptr ? url : "");
    delegate->url = std::move(split.url);
    delegate->user = std::move(split.user);
    delegate->password = std::move(split.password);

    const bool post = body != nullptr && length > 0;
    if (post)
    {
        delegate->body.assign(static_cast<const char*>(body), static_cast<size_t>(length));
        headers["Content-Length"] = std::to_string(length);
    }
    // libcurl copies each line. A name with nothing after its colon, like "Expect:" below, removes
    // a header libcurl would otherwise add itself.
    for (const auto& [name, value] : headers)
        delegate->requestHeaders = curl_slist_append(delegate->requestHeaders, (name + ": " + value).c_str());
    // The loader never waits for a "100 Continue" before sending a body.
    delegate->requestHeaders = curl_slist_append(delegate->requestHeaders, "Expect:");

    delegate->connection = curl_easy_init();
    if (delegate->connection == nullptr)
    {
        delegate->failure = "the URL loader could not start";
        return delegate;
    }
    CURL* connection = delegate->connection;
    ApplyWebTransferOptions(connection, delegate->url, delegate->errorBuffer, settings);
    curl_easy_setopt(connection, CURLOPT_HTTPHEADER, delegate->requestHeaders);
    curl_easy_setopt(connection, CURLOPT_HEADERFUNCTION, &ReceiveHeaderLine);
    curl_easy_setopt(connection, CURLOPT_HEADERDATA, delegate);
    curl_easy_setopt(connection, CURLOPT_WRITEFUNCTION, &ReceiveData);
    curl_easy_setopt(connection, CURLOPT_WRITEDATA, delegate);
    curl_easy_setopt(connection, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(connection, CURLOPT_XFERINFOFUNCTION, &ReportTransferProgress);
    curl_easy_setopt(connection, CURLOPT_XFERINFODATA, delegate);
    // Lets WWWConnectionsPerform get from a finished easy handle back to its delegate.
    curl_easy_setopt(connection, CURLOPT_PRIVATE, delegate);
    if (post)
    {
        curl_easy_setopt(connection, CURLOPT_POSTFIELDS, delegate->body.data());
        curl_easy_setopt(connection, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(delegate->body.size()));
    }
    ApplyURLCredentials(connection, delegate->url, delegate->user, delegate->password);
    curl_multi_add_handle(Multi().handle, connection);
    ++Multi().running;
    return delegate;
}

void Finish(MoxelWWWConnectionDelegate& delegate, CURLcode code)
{
    // The owner was already told in DeliverResponse, and the error code here comes only from
    // ReceiveData stopping on purpose, so no failure is reported.
    if (delegate.stoppedOnHTTPError)
    {
        StopTransfer(delegate);
        return;
    }
    const std::string description =
        !delegate.failure.empty() ? delegate.failure : CurlErrorText(code, delegate.errorBuffer);
    bool finished = code == CURLE_OK;
    // A response without a body, such as a 204, never reaches ReceiveData and is delivered here.
    // This must come before StopTransfer, because DeliverResponse still queries the handle.
    if (finished && !delegate.responseDelivered)
        finished = DeliverResponse(delegate);
    StopTransfer(delegate);
    // The last callback comes after the handle is gone and uses a local description, and nothing
    // touches the delegate afterwards, so the owner may destroy it from inside.
    if (code != CURLE_OK)
        delegate.udata->WWWOnFailure(description);
    else if (finished)
        delegate.udata->WWWOnFinished();
}
}  // namespace

MoxelWWWConnectionDelegate* WWWConnectionStartGet(WWWConnectionOwner* owner, const EngineHeaderMap& headers,
                                             const char* url)
{
    return Start(owner, headers, url, nullptr, -1);
}

MoxelWWWConnectionDelegate* WWWConnectionStartPost(WWWConnectionOwner* owner, const EngineHeaderMap& headers,
                                              const char* url, const void* body, int32_t length)
{
    return Start(owner, headers, url, body, length);
}

void WWWConnectionDestroy(MoxelWWWConnectionDelegate* delegate)
{
    if (delegate == nullptr)
        return;
    // A transfer that finished or was aborted has a null connection and was counted down then.
    if (delegate->connection != nullptr)
        --Multi().running;
    StopTransfer(*delegate);
    // Freed after the easy handle, which refers to the list while it exists.
    curl_slist_free_all(delegate->requestHeaders);
    delete delegate;
}

const uint8_t* WWWConnectionGetBytes(MoxelWWWConnectionDelegate* delegate) { return delegate->data.Data(); }

size_t WWWConnectionGetLength(const MoxelWWWConnectionDelegate* delegate) { return delegate->data.Size(); }

// Needs a matching WWWConnectionUnlockBytes on the same thread; until then ReceiveData waits at
// its next piece.
void WWWConnectionLockBytes(MoxelWWWConnectionDelegate* delegate) { delegate->dataMutex.lock(); }

void WWWConnectionUnlockBytes(MoxelWWWConnectionDelegate* delegate) { delegate->dataMutex.unlock(); }

// The URL as first requested, without user information; redirects do not change it.
std::string WWWConnectionGetURL(const MoxelWWWConnectionDelegate* delegate) { return delegate->url; }

// Ends a live transfer at once and reports it as a failure. One that is already over only gets the
// flag, with no second callback.
void WWWConnectionRequestAbort(MoxelWWWConnectionDelegate* delegate)
{
    delegate->shouldAbort = true;
    if (delegate->connection == nullptr)
        return;
    --Multi().running;
    StopTransfer(*delegate);
    delegate->udata->WWWOnFailure(kWWWAbortedError);
}

int WWWConnectionGetRetryCount(const MoxelWWWConnectionDelegate* delegate)
{
    return delegate->headers.ChallengeCount();
}

void WWWConnectionsPerform()
{
    MultiHandle& multi = Multi();
    int stillRunning = 0;
    curl_multi_perform(multi.handle, &stillRunning);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi.handle, &queued))
    {
        if (message->msg != CURLMSG_DONE)
            continue;
        MoxelWWWConnectionDelegate* delegate = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &delegate);
        // Copied out first, because the message does not outlive the removal of its handle in
        // Finish.
        const CURLcode code = message->data.result;
        // Lowered before Finish, so an owner that asks WWWConnectionsRunning from its callback no
        // longer finds this transfer counted.
        --multi.running;
        Finish(*delegate, code);
    }
}

int WWWConnectionsRunning() { return Multi().running; }
