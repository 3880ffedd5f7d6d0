// ThreadBlockCache: the small heap blocks of the minimum alignment that a
// thread released, kept by size class (16-byte steps up to 512 bytes) and
// handed out again before the heap is asked, so that taking and releasing a
// small block touches only the calling thread's own lists. Whichever thread
// releases a block keeps it; a thread's blocks go back to the heap when it
// ends. A kept block's first 16 bytes stay readable and hold the list link
// and the block's depth in its list (so a header there no longer passes for
// one), the rest is poisoned under the address sanitizer so a use after
// release is still caught.
#pragma once

#include <cstddef>
#include <cstdint>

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
    FreeBlock* next;
    // Blocks in the list from this one down: the class's length travels
    // with its head, so taking a block writes only the head.
    uint64_t depth;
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
    ReleaseFunction release;
    Phase phase;
};

extern constinit thread_local State t_State;

// Registers the thread's exit handling; false once the thread has ended.
// Kept out of line so the inline paths stay short.
[[gnu::noinline, gnu::cold]] bool StartKeeping(ReleaseFunction release);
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
    MarkUsable(block, bytes);
    return block;
}

inline void Push(State& state, size_t index, void* block, size_t bytes, FreeBlock* head)
{
    MarkUnusable(static_cast<char*>(block) + kReadableBytes, ClassBytes(bytes) - kReadableBytes);
    FreeBlock* kept = static_cast<FreeBlock*>(block);
    kept->next = head;
    kept->depth = head != nullptr ? head->depth + 1 : 1;
    state.heads[index] = kept;
}

// Keep with no call: false, with nothing done, while the thread is not
// keeping yet or the class is full. Only for cacheable sizes.
inline bool KeepIfRoom(void* block, size_t bytes)
{
    State& state = t_State;
    const size_t index = ClassIndex(bytes);
    FreeBlock* head = state.heads[index];
    if (state.phase != Phase::kKeeping || (head != nullptr && head->depth == kBlocksPerClass))
        return false;
    Push(state, index, block, bytes, head);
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
    FreeBlock* head = state.heads[index];
    if (head != nullptr && head->depth == kBlocksPerClass)
    {
        ReleaseHalf(static_cast<int>(index));
        head = state.heads[index];
    }
    Push(state, index, block, bytes, head);
    return true;
}
}
