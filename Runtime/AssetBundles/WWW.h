// WWW: the base of web requests as coroutines see them: shared through a
// reference count and done at some point. The downloads subsystem derives
// its requests from it. Its least form also answers what the asset-bundle
// unloader asks of a download served through the download cache.
#pragma once

#include <atomic>
#include <cstdint>

class AssetBundle;

class WWW
{
public:
    WWW() = default;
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
    virtual bool HasFailed() const { return false; }
    // The bundle the download's data holds, or null.
    virtual AssetBundle* GetAssetBundle() { return nullptr; }

    // The download cache's entry: the instance ID of the bundle it holds for
    // this download (0 for none), and whether the download was served from it.
    int32_t GetCachedAssetBundleInstanceID() const { return m_CachedAssetBundleInstanceID; }
    void SetCachedAssetBundleInstanceID(int32_t instanceID) { m_CachedAssetBundleInstanceID = instanceID; }
    bool IsServedFromCache() const { return m_ServedFromCache; }
    void SetServedFromCache(bool served) { m_ServedFromCache = served; }

protected:
    virtual ~WWW() = default;

private:
    std::atomic<int32_t> m_RefCount{1};
    int32_t m_CachedAssetBundleInstanceID = 0;
    bool m_ServedFromCache = false;
};
