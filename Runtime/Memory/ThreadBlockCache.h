// ThreadBlockCache: the small heap blocks of the minimum alignment that a
// thread released, kept by size class (16-byte steps up to 512 bytes) and
// handed out again before the heap is asked, so that taking and releasing a
// small block touches only the calling thread's own lists. Whichever thread
// releases a block keeps it; a thread's blocks go back to the heap when it
// ends. A thread keeps blocks only while it has a counter record, so code
// that found a block or room here may use the record without a check. A kept block's first 16 bytes stay readable and hold the list link
// in their second word (so a header there no longer passes for one), the
// rest is poisoned under the address sanitizer so a use after release is
// still caught.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Memory/ExecutableThreadLocal.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace ThreadBlockCache
{
constexpr size_t kClassStep = 16;
constexpr size_t kLargestCachedBytes = 512;
constexpr int kClassCount = static_cast<int>(kLargestCachedBytes / kClassStep);
constexpr uint32_t kBlocksPerClass = 64;
// The bytes of a kept block that stay readable.
constexpr size_t kReadableBytes = 16;

using ReleaseFunction = void (*)(void* block);

// Requests of 1 to 512 bytes use the cache; their heap blocks are taken at
// the class's size, so any block of a class serves every request of it.
constexpr bool IsCacheable(size_t bytes) { return bytes - 1 < kLargestCachedBytes; }
constexpr size_t ClassBytes(size_t bytes) { return (bytes + kClassStep - 1) & ~(kClassStep - 1); }
constexpr size_t ClassIndex(size_t bytes) { return (bytes - 1) / kClassStep; }

struct FreeBlock
{
    // Left as the block's user had it.
    uint64_t unused;
    // Over the second word, where a header's check word would be.
    FreeBlock* next;
};
static_assert(sizeof(FreeBlock) == kReadableBytes);

enum class Phase : uint8_t
{
    kUnused,
    kKeeping,
    // The thread's exit handling ran: releases go straight to the heap.
    kEnded,
};

struct State
{
    FreeBlock* heads[kClassCount];
    // Blocks each class may still keep: 0 in every class while the thread is
    // not keeping, so one test tells both.
    uint8_t room[kClassCount];
    ReleaseFunction release;
    Phase phase;
};
static_assert(kBlocksPerClass <= UINT8_MAX);

MOXEL_EXECUTABLE_THREAD_LOCAL extern constinit thread_local State t_State;

// Registers the thread's exit handling; false once the thread has ended or
// when it has no counter record, which every keeping thread has. Kept out of
// line so the inline paths stay short.
[[gnu::noinline, gnu::cold]] bool StartKeeping(ReleaseFunction release);
// Gives every kept block back and keeps none from now on: at the thread's
// end, and before its counter record goes.
void EndKeeping();
// Gives half of a full class back to the heap.
[[gnu::noinline]] void ReleaseHalf(int index);

inline void MarkUsable(void* bytes, size_t count)
{
#if defined(__SANITIZE_ADDRESS__)
    ASAN_UNPOISON_MEMORY_REGION(bytes, count);
#else
    (void)bytes;
    (void)count;
#endif
}

inline void MarkUnusable(void* bytes, size_t count)
{
#if defined(__SANITIZE_ADDRESS__)
    ASAN_POISON_MEMORY_REGION(bytes, count);
#else
    (void)bytes;
    (void)count;
#endif
}

// A kept block of the request's class with its first `bytes` usable; null
// when the class is empty. Only for cacheable sizes.
inline void* Take(size_t bytes)
{
    State& state = t_State;
    const size_t index = ClassIndex(bytes);
    FreeBlock* block = state.heads[index];
    if (block == nullptr)
        return nullptr;
    state.heads[index] = block->next;
    ++state.room[index];
    MarkUsable(block, bytes);
    return block;
}

inline void Push(State& state, size_t index, void* block, size_t bytes)
{
    MarkUnusable(static_cast<char*>(block) + kReadableBytes, ClassBytes(bytes) - kReadableBytes);
    FreeBlock* kept = static_cast<FreeBlock*>(block);
    kept->next = state.heads[index];
    state.heads[index] = kept;
    --state.room[index];
}

// Keep with no call: false, with nothing done, while the thread is not
// keeping or the class is full. Only for cacheable sizes.
inline bool KeepIfRoom(void* block, size_t bytes)
{
    State& state = t_State;
    const size_t index = ClassIndex(bytes);
    if (state.room[index] == 0)
        return false;
    Push(state, index, block, bytes);
    return true;
}

// Keeps a block taken for `bytes`; false (the caller releases it to the
// heap) once the thread has ended. Only for cacheable sizes.
inline bool Keep(void* block, size_t bytes, ReleaseFunction release)
{
    State& state = t_State;
    if (state.phase != Phase::kKeeping && !StartKeeping(release))
        return false;
    const size_t index = ClassIndex(bytes);
    if (state.room[index] == 0)
        ReleaseHalf(static_cast<int>(index));
    Push(state, index, block, bytes);
    return true;
}
}
