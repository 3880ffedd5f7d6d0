// The script cache registry: hash for speed, the full key for the answer.
#include "Runtime/Mono/MonoScriptCacheRegistry.h"

#include <map>

#include "Runtime/Core/Mutex.h"

namespace
{
using Registry = std::multimap<uint32_t, MonoScriptCache*, std::less<uint32_t>,
                               stl_allocator<std::pair<const uint32_t, MonoScriptCache*>, kMemScriptManagerId>>;

// Each function below takes this lock around its registry access. Callers may already hold it
// through GetScriptCacheMutex, so the same thread must be able to lock it again.
Mutex g_Mutex;

Registry& GetRegistry()
{
    static Registry registry;
    return registry;
}

// The caller holds g_Mutex for as long as it uses the iterator. Different keys can share a hash,
// so the full key decides within the equal range.
Registry::iterator FindEntry(uint32_t hash, const ScriptCacheKey& key)
{
    Registry& registry = GetRegistry();
    auto [first, last] = registry.equal_range(hash);
    for (auto it = first; it != last; ++it)
    {
        if (it->second->key == key)
            return it;
    }
    return registry.end();
}
}  // namespace

Mutex& GetScriptCacheMutex() { return g_Mutex; }

MonoScriptCache* FindScriptCache(uint32_t hash, const ScriptCacheKey& key)
{
    Mutex::AutoLock lock(g_Mutex);
    auto it = FindEntry(hash, key);
    return it != GetRegistry().end() ? it->second : nullptr;
}

void RegisterScriptCache(MonoScriptCache& cache)
{
    Mutex::AutoLock lock(g_Mutex);
    if (FindEntry(cache.hash, cache.key) == GetRegistry().end())
        GetRegistry().emplace(cache.hash, &cache);
}

bool ReleaseScriptCacheEntry(MonoScriptCache& cache)
{
    {
        Mutex::AutoLock lock(g_Mutex);
        auto it = FindEntry(cache.hash, cache.key);
        // RegisterScriptCache skips a second cache with an equal key, so the pointer is compared
        // too; otherwise this would erase the other cache's entry.
        if (it == GetRegistry().end() || it->second != &cache || cache.refCount.load() > 1)
            return false;
        GetRegistry().erase(it);
    }
    // Comes after the erase, when no lookup can find the cache any more, and outside the scope of
    // the lock taken above.
    cache.Release();
    return true;
}

size_t GetScriptCacheCount()
{
    Mutex::AutoLock lock(g_Mutex);
    return GetRegistry().size();
}
