// The connection behind a download: one libcurl transfer per request, all
// of them driven by one multi handle that the main loop pumps once a frame
// (WWWConnectionsPerform), so no frame ever waits for the network. The
// delegate collects the response (status, header text, body) and reports
// it to its owner through the WWWOn* callbacks, on the main thread, from
// within the pump. Only http and https are spoken (redirects too), TLS is
// always verified, coded bodies are decoded, a transfer that stalls past the
// settings' limit fails, the body and header text are capped (URLLoadingSettings),
// and credentials in the URL are taken out of it and answer the first
// authentication challenge only, and only over https or on this machine.
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

class WWWConnectionOwner
{
public:
    // A final status outside 200..299; the body is not collected further.
    virtual void WWWOnHTTPError(long status, const std::string& phrase) = 0;
    // Every final response, after WWWOnHTTPError when that came: the
    // expected body length (0 when unknown) and the header text.
    virtual void WWWOnResponse(long status, uint64_t expectedLength, const std::string& headerText) = 0;
    virtual void WWWOnProgress(int32_t receivedLength, int32_t expectedLength) = 0;
    virtual void WWWOnUploadProgress(int64_t bytesWritten, int64_t bytesExpected) = 0;
    // The transfer failed (or was aborted: "Aborted"); nothing follows.
    virtual void WWWOnFailure(const std::string& description) = 0;
    virtual void WWWOnFinished() = 0;

protected:
    ~WWWConnectionOwner() = default;
};

struct MoxelWWWConnectionDelegate;

// The engine's request headers: set on the request in the map's key order.
using EngineHeaderMap = std::map<std::string, std::string>;

// The error text of a request aborted before it finished.
inline constexpr char kWWWAbortedError[] = "Aborted";

// A GET of the URL with the headers; the transfer starts at the next pump.
// The caller owns the delegate (WWWConnectionDestroy).
MoxelWWWConnectionDelegate* WWWConnectionStartGet(WWWConnectionOwner* owner, const EngineHeaderMap& headers,
                                             const char* url);
// The same with POST and the body; "Content-Length" is set to the length,
// replacing a given one.
MoxelWWWConnectionDelegate* WWWConnectionStartPost(WWWConnectionOwner* owner, const EngineHeaderMap& headers,
                                              const char* url, const void* body, int32_t length);
// Stops the transfer if it runs and frees the delegate; no callback follows.
void WWWConnectionDestroy(MoxelWWWConnectionDelegate* delegate);
// The body received so far; null before the first data.
const uint8_t* WWWConnectionGetBytes(MoxelWWWConnectionDelegate* delegate);
size_t WWWConnectionGetLength(const MoxelWWWConnectionDelegate* delegate);
// Held by the transfer around every append to (and growth of) the body, so a
// reader on another thread that holds it sees the bytes and length whole.
void WWWConnectionLockBytes(MoxelWWWConnectionDelegate* delegate);
void WWWConnectionUnlockBytes(MoxelWWWConnectionDelegate* delegate);
// The request URL, without the user information it may have carried; the
// URL the request was made for, whatever redirects the transfer followed.
std::string WWWConnectionGetURL(const MoxelWWWConnectionDelegate* delegate);
// Stops a running transfer at once: it leaves the multi handle and the
// owner hears WWWOnFailure("Aborted"). Nothing happens once it finished.
void WWWConnectionRequestAbort(MoxelWWWConnectionDelegate* delegate);
// Authentication challenges the connection has seen.
int WWWConnectionGetRetryCount(const MoxelWWWConnectionDelegate* delegate);

// One non-blocking step of every running transfer, then the callbacks of
// those that finished.
void WWWConnectionsPerform();
// Transfers still running.
int WWWConnectionsRunning();
