/*
 * Runs one web request over a URL connection and turns the connection's callbacks into the state
 * that the getters report. The constructor either refuses the headers, which leaves the request
 * done with an error and without a delegate, or starts a POST or GET. The WWWOn... callbacks then
 * record response, progress, error and completion, and WaitForCompletion can drive them by pumping
 * the connections itself. Because a refused request has no delegate, the data, URL and lock
 * methods test it for null first.
 */
#include "Runtime/AssetBundles/iPhoneWWW.h"

#include <cmath>

#include "Platform/Host/MonotonicClock.h"
#include "Platform/URLLoading/HTTPHeaderRules.h"
#include "Runtime/Objects/DownloadTimeEstimate.h"
#include "Runtime/Threading/Thread.h"

namespace
{
constexpr double kPumpPollSeconds = 0.001;
}  // namespace

iPhoneWWW::iPhoneWWW(const char* url, const void* body, int32_t bodyLength, const WWWHeaders& headers,
                     const WWWCachedOptions& cachedOptions)
    : WWW(url, cachedOptions), m_StartTime(GetTimeSinceStartup())
{
    std::string refusal = CheckRequestHeaders(headers);
    if (!refusal.empty())
    {
        SetError(std::move(refusal));
        m_Done = true;
        return;
    }
    const char* text = url != nullptr ? url : "";
    if (body != nullptr && bodyLength > 0)
        m_Delegate = WWWConnectionStartPost(this, headers, text, body, bodyLength);
    else
        m_Delegate = WWWConnectionStartGet(this, headers, text);
}

iPhoneWWW::~iPhoneWWW() { WWWConnectionDestroy(m_Delegate); }

void iPhoneWWW::WaitForCompletion()
{
    // Tested again after the pump, so a transfer that finishes during it returns without another
    // sleep. A refused request is done already and skips the loop.
    while (!m_Done)
    {
        WWWConnectionsPerform();
        if (!m_Done)
            Thread::Sleep(kPumpPollSeconds);
    }
}

const uint8_t* iPhoneWWW::GetData() { return m_Delegate != nullptr ? WWWConnectionGetBytes(m_Delegate) : nullptr; }

size_t iPhoneWWW::GetSize() { return m_Delegate != nullptr ? WWWConnectionGetLength(m_Delegate) : 0; }

void iPhoneWWW::LockPartialData()
{
    if (m_Delegate != nullptr)
        WWWConnectionLockBytes(m_Delegate);
}

void iPhoneWWW::UnlockPartialData()
{
    if (m_Delegate != nullptr)
        WWWConnectionUnlockBytes(m_Delegate);
}

void iPhoneWWW::Cancel()
{
    // A finished request keeps its result and its progress of 1.
    if (m_Done || m_Delegate == nullptr)
        return;
    // Set before the abort, so that a completion reported during it already finds the flag and
    // GetProgress keeps the received fraction.
    m_Cancelled = true;
    WWWConnectionRequestAbort(m_Delegate);
}

float iPhoneWWW::ReceivedFraction() const
{
    // An expected length of 0 would divide by zero. With 250 of 1000 bytes received the result is
    // 0.25.
    if (m_ExpectedLength == 0 || m_Delegate == nullptr)
        return 0.0f;
    return static_cast<float>(static_cast<double>(WWWConnectionGetLength(m_Delegate)) /
                              static_cast<double>(m_ExpectedLength));
}

float iPhoneWWW::GetProgress()
{
    // A request that failed without being cancelled also reports 1.
    if (m_Done && !m_Cancelled)
        return 1.0f;
    return ReceivedFraction();
}

float iPhoneWWW::GetUploadProgress() { return m_ResponseReceived ? 1.0f : static_cast<float>(m_UploadProgress); }

std::string iPhoneWWW::GetURL() const
{
    return m_Delegate != nullptr ? WWWConnectionGetURL(m_Delegate) : WWW::GetURL();
}

int iPhoneWWW::GetRetryCount() const { return m_Delegate != nullptr ? WWWConnectionGetRetryCount(m_Delegate) : 0; }

void iPhoneWWW::WWWOnHTTPError(long status, const std::string& phrase)
{
    m_Done = true;
    SetError(std::to_string(status) + ": " + phrase);
}

void iPhoneWWW::WWWOnResponse(long, uint64_t expectedLength, const std::string& headerText)
{
    m_ResponseReceived = true;
    m_ExpectedLength = static_cast<uint32_t>(expectedLength);
    if (!headerText.empty())
        m_ResponseHeaders = headerText;
}

void iPhoneWWW::WWWOnProgress(int32_t receivedLength, int32_t expectedLength)
{
    // Nothing received yet gives no rate to estimate from.
    if (receivedLength <= 0)
        return;
    const DownloadTimeEstimate estimate = EstimateRemainingDownloadTime(receivedLength, expectedLength, m_StartTime);
    // An infinite or NaN estimate is dropped and the last finite one stays.
    if (std::isfinite(estimate.secondsLeft))
        m_EstimatedTimeRemaining = estimate.secondsLeft;
}

void iPhoneWWW::WWWOnUploadProgress(int64_t bytesWritten, int64_t bytesExpected)
{
    if (bytesExpected > 0)
        m_UploadProgress = static_cast<float>(bytesWritten) / static_cast<float>(bytesExpected);
}

void iPhoneWWW::WWWOnFailure(const std::string& description)
{
    m_Done = true;
    SetError(description);
}

void iPhoneWWW::WWWOnFinished() { m_Done = true; }
