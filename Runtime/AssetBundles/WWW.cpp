// The request base: creation and the blocking wait.
#include "Runtime/AssetBundles/WWW.h"

#include <cstring>

#include "Runtime/AssetBundles/iPhoneWWW.h"
#include "Runtime/Threading/Thread.h"

namespace
{
constexpr double kCompletionPollSeconds = 0.001;
constexpr size_t kShortestVersionedURL = 4;
}  // namespace

WWW::WWW(const char* url, const WWWCachedOptions& cachedOptions)
    : m_URL(url != nullptr ? url : ""), m_CachedOptions(cachedOptions)
{
}

WWW* WWW::Create(const char* url, const void* body, int32_t bodyLength, const WWWHeaders& headers,
                 const WWWCachedOptions& cachedOptions)
{
    WWWHeaders sent = headers;
    if (url != nullptr && std::strlen(url) >= kShortestVersionedURL && std::strncmp(url, "http", 4) == 0)
        sent[kVersionHeader] = kEngineVersion;
    return new iPhoneWWW(url, body, bodyLength, sent, cachedOptions);
}

void WWW::WaitForCompletion()
{
    while (!IsDone())
        Thread::Sleep(kCompletionPollSeconds);
}
