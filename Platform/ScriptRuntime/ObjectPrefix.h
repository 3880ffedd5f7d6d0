// The hidden 32 bytes in front of every script object: its reference count,
// its lifetime state, its weak-reference control block, its place in the
// registry of live objects and the cycle collector's count. Runtime-internal.
#pragma once

#include <atomic>
#include <cstdint>

#include "Platform/ScriptRuntime/Object.h"

namespace ostrac
{
struct WeakControl;

enum ObjectState : uint32_t
{
    kObjectFinalizePending = 1u << 0,
    kObjectFinalized = 1u << 1,
    // Set while the cycle collector considers the object garbage.
    kObjectCollecting = 1u << 2,
};

struct alignas(16) ObjectPrefix
{
    std::atomic<int32_t> referenceCount{1};
    std::atomic<uint32_t> state{0};
    std::atomic<WeakControl*> weak{nullptr};
    // Both are touched under the registry's lock or by the collector on the main thread only.
    uint32_t registryIndex = 0;
    // References the object receives from the script objects the collector considers.
    int32_t collectorCount = 0;
};
static_assert(sizeof(ObjectPrefix) % 16 == 0, "the prefix keeps objects 16-byte aligned");

inline ObjectPrefix* PrefixOf(const Object* object)
{
    return reinterpret_cast<ObjectPrefix*>(const_cast<char*>(reinterpret_cast<const char*>(object))) - 1;
}

// Takes a reference unless the count is already 0: the object is then being
// finalized or destroyed and stays gone.
inline bool RetainIfAlive(const Object* object) noexcept
{
    std::atomic<int32_t>& count = PrefixOf(object)->referenceCount;
    int32_t current = count.load(std::memory_order_relaxed);
    while (current > 0)
    {
        if (count.compare_exchange_weak(current, current + 1, std::memory_order_acq_rel))
            return true;
    }
    return false;
}

// The last reference is gone: the object is queued for its finalizer or destroyed.
void OnLastReference(Object* object) noexcept;
// Runs the destructor and frees the memory; weak references see null from then on.
void DestroyObject(Object* object) noexcept;

} // namespace ostrac
