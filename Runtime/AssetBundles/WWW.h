// WWW: the base of web requests: shared through a reference count, made by
// WWW::Create with the URL, an optional body, headers and the options of a
// cached download, and done at some point with data, headers and perhaps
// an error. The platform's request (iPhoneWWW) supplies the transfer; the
// base answers for the parts every request shares, and what the asset-bundle
// unloader asks of a download served through the download cache.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

class AssetBundle;
class AudioClip;

// The options of a download through the download cache.
struct WWWCachedOptions
{
    bool cached = false;
    int32_t version = 0;
    uint32_t crc = 0;
};

using WWWHeaders = std::map<std::string, std::string>;

class WWW
{
public:
    // The engine version every request to an "http…" URL announces.
    static constexpr const char* kVersionHeader = "X-Moxel-Version";
    static constexpr const char* kEngineVersion = "5.1.1f1";
    // Answers of GetSecurityPolicy and GetType.
    static constexpr int kSecurityPolicyAllowed = 1;
    static constexpr int kTypePlainDownload = 1;
    static constexpr int kTypeCachedBundle = 2;
    static constexpr int kDefaultThreadPriority = 2;

    // A new request with one reference, held by the caller. A URL of more
    // than three characters beginning with "http" gets the version header,
    // replacing a given value. A body of length -1 (or none) makes a GET.
    static WWW* Create(const char* url, const void* body, int32_t bodyLength, const WWWHeaders& headers,
                       const WWWCachedOptions& cachedOptions = {});

    WWW() = default;
    WWW(const char* url, const WWWCachedOptions& cachedOptions);
    WWW(const WWW&) = delete;
    WWW& operator=(const WWW&) = delete;

    // Starts at 1: the creator's reference.
    void Retain() { m_RefCount.fetch_add(1); }
    // The last reference deletes the request.
    void Release()
    {
        if (m_RefCount.fetch_sub(1) == 1)
            delete this;
    }
    int32_t GetRefCount() const { return m_RefCount.load(); }

    virtual bool IsDone() = 0;
    // Returns once the download is done.
    virtual void WaitForCompletion();
    // The download that fetched the data for this one, or null.
    virtual WWW* GetInnerDownload() { return nullptr; }
    virtual bool HasFailed() const { return !m_Error.empty(); }
    // The bundle the download's data holds, or null (always null until done).
    virtual AssetBundle* GetAssetBundle() { return nullptr; }

    // The body received so far (null when none) and its length.
    virtual const uint8_t* GetData() { return nullptr; }
    virtual size_t GetSize() { return 0; }
    // The partial data: the bytes received so far and their count, read
    // while the transfer may append on another thread. Every read is
    // bracketed by the lock, which the transfer holds around each append.
    virtual void LockPartialData() { m_PartialDataMutex.lock(); }
    virtual void UnlockPartialData() { m_PartialDataMutex.unlock(); }
    virtual const uint8_t* GetPartialData() { return GetData(); }
    virtual size_t GetPartialSize() { return GetSize(); }
    // Asks a running request to stop.
    virtual void Cancel() {}
    // 0 to 1.
    virtual float GetProgress() { return IsDone() ? 1.0f : 0.0f; }
    virtual float GetUploadProgress() { return IsDone() ? 1.0f : 0.0f; }
    // Seconds left by the transfer's rate so far; 0 once done.
    virtual double GetETA() { return 0.0; }
    // The error text, or null when there is none.
    virtual const char* GetError() const { return m_Error.empty() ? nullptr : m_Error.c_str(); }
    virtual std::string GetURL() const { return m_URL; }
    virtual std::string GetResponseHeaders() { return ""; }
    virtual int GetSecurityPolicy() const { return kSecurityPolicyAllowed; }
    virtual int GetType() const { return m_CachedOptions.cached ? kTypeCachedBundle : kTypePlainDownload; }

    const WWWCachedOptions& GetCachedOptions() const { return m_CachedOptions; }
    int GetThreadPriority() const { return m_ThreadPriority; }
    void SetThreadPriority(int priority) { m_ThreadPriority = priority; }

    // The download cache's entry: the instance ID of the bundle it holds for
    // this download (0 for none), and whether the download was served from it.
    int32_t GetCachedAssetBundleInstanceID() const { return m_CachedAssetBundleInstanceID; }
    void SetCachedAssetBundleInstanceID(int32_t instanceID) { m_CachedAssetBundleInstanceID = instanceID; }
    bool IsServedFromCache() const { return m_ServedFromCache; }
    void SetServedFromCache(bool served) { m_ServedFromCache = served; }
    // The instance ID of the bundle made from this download's data (0 for
    // none), so that asking again gives the same bundle.
    int32_t& MadeAssetBundleInstanceID() { return m_MadeAssetBundleInstanceID; }
    // The audio clip that reads this download while it arrives; null for none.
    AudioClip* GetAudioClip() const { return m_AudioClip; }
    void SetAudioClip(AudioClip* clip) { m_AudioClip = clip; }

protected:
    virtual ~WWW() = default;
    void SetError(std::string error) { m_Error = std::move(error); }

private:
    std::atomic<int32_t> m_RefCount{1};
    std::string m_URL;
    WWWCachedOptions m_CachedOptions;
    int m_ThreadPriority = kDefaultThreadPriority;
    std::string m_Error;
    int32_t m_CachedAssetBundleInstanceID = 0;
    bool m_ServedFromCache = false;
    int32_t m_MadeAssetBundleInstanceID = 0;
    AudioClip* m_AudioClip = nullptr;
    std::mutex m_PartialDataMutex;
};
