// The hidden 16 bytes in front of every script object: its reference count,
// its lifetime state and its weak-reference control block. Runtime-internal.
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
};

struct ObjectPrefix
{
    std::atomic<int32_t> referenceCount;
    std::atomic<uint32_t> state;
    std::atomic<WeakControl*> weak;
};
static_assert(sizeof(ObjectPrefix) == 16, "the prefix keeps objects 16-byte aligned");

inline ObjectPrefix* PrefixOf(const Object* object)
{
    return reinterpret_cast<ObjectPrefix*>(const_cast<char*>(reinterpret_cast<const char*>(object))) - 1;
}

// The last reference is gone: the object is queued for its finalizer or destroyed.
void OnLastReference(Object* object) noexcept;
// Runs the destructor and frees the memory; weak references see null from then on.
void DestroyObject(Object* object) noexcept;

} // namespace ostrac
