// The registry of script caches, keyed by the hash of the cache key and
// answering only for the full key, under one mutex shared by the main and
// the loading thread.
#pragma once

#include <cstdint>

#include "Runtime/Mono/MonoScriptCache.h"

class Mutex;

// Held while a cache is looked up and, when missing, built and registered.
Mutex& GetScriptCacheMutex();
// Null when no cache of that key is registered.
MonoScriptCache* FindScriptCache(uint32_t hash, const ScriptCacheKey& key);
// Stores the cache unless one of its key is there; no reference is added.
void RegisterScriptCache(MonoScriptCache& cache);
// Removes the cache's entry when only the registry holds it and releases it
// once more; false when the entry stays (or there is none).
bool ReleaseScriptCacheEntry(MonoScriptCache& cache);
// The number of registered caches.
size_t GetScriptCacheCount();
