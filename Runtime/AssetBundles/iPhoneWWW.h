// iPhoneWWW: the request that runs over the platform's URL connection
// (Platform/URLLoading/WWWConnection). It starts its transfer when made, a
// POST when it has a body of at least one byte and a GET otherwise, and
// keeps what the connection reports: response, progress, errors, done.
// Headers that could inject another header refuse the request before
// anything is sent. Main thread only, like the connection.
#pragma once

#include <string>

#include "Platform/URLLoading/WWWConnection.h"
#include "Runtime/AssetBundles/WWW.h"

class iPhoneWWW : public WWW, private WWWConnectionOwner
{
public:
    iPhoneWWW(const char* url, const void* body, int32_t bodyLength, const WWWHeaders& headers,
              const WWWCachedOptions& cachedOptions);

    bool IsDone() override { return m_Done; }
    void WaitForCompletion() override;
    const uint8_t* GetData() override;
    size_t GetSize() override;
    // The connection's own lock, which its transfer holds around each append.
    void LockPartialData() override;
    void UnlockPartialData() override;
    // Stops the transfer at once: done, with the error "Aborted"; the
    // progress stays where it was.
    void Cancel() override;
    float GetProgress() override;
    float GetUploadProgress() override;
    double GetETA() override { return m_Done ? 0.0 : m_EstimatedTimeRemaining; }
    std::string GetURL() const override;
    std::string GetResponseHeaders() override { return m_ResponseHeaders; }
    int GetType() const override { return kTypePlainDownload; }
    uint64_t GetExpectedLength() const { return m_ExpectedLength; }
    // Authentication challenges the transfer has seen.
    int GetRetryCount() const;

protected:
    ~iPhoneWWW() override;

private:
    void WWWOnHTTPError(long status, const std::string& phrase) override;
    void WWWOnResponse(long status, uint64_t expectedLength, const std::string& headerText) override;
    void WWWOnProgress(int32_t receivedLength, int32_t expectedLength) override;
    void WWWOnUploadProgress(int64_t bytesWritten, int64_t bytesExpected) override;
    void WWWOnFailure(const std::string& description) override;
    void WWWOnFinished() override;
    float ReceivedFraction() const;

    MoxelWWWConnectionDelegate* m_Delegate = nullptr;
    std::string m_ResponseHeaders;
    double m_StartTime = 0.0;
    double m_EstimatedTimeRemaining = 0.0;
    double m_UploadProgress = 0.0;
    uint64_t m_ExpectedLength = 0;
    bool m_Done = false;
    bool m_ResponseReceived = false;
    bool m_Cancelled = false;
};
