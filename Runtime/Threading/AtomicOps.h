// Atomic operations on plain words, each a full memory barrier: what the
// command stream buffer's shared words and the lock-free containers of the
// job queue are built on.
#pragma once

#include <cstdint>

// The 128-bit compare-and-swap must be the processor's own instruction, never
// a library lock: the lock-free containers pair a pointer with a tag in it.
#if !defined(__GCC_HAVE_SYNC_COMPARE_AND_SWAP_16)
#error "128-bit compare-and-swap is not lock-free here: build with -mcx16"
#endif

// Two 64-bit words changed together; the object must be 16-byte aligned.
using AtomicWord128 = unsigned __int128;
static_assert(alignof(AtomicWord128) == 16, "128-bit atomics need 16-byte alignment");

inline void AtomicFullBarrier() { __atomic_thread_fence(__ATOMIC_SEQ_CST); }

// Adds delta and returns the new value.
inline int32_t AtomicAdd(volatile int32_t* value, int32_t delta)
{
    return __atomic_add_fetch(value, delta, __ATOMIC_SEQ_CST);
}

// Stores newValue when the word holds expected; answers whether it did.
inline bool AtomicCompareExchange(volatile int32_t* value, int32_t newValue, int32_t expected)
{
    return __atomic_compare_exchange_n(value, &expected, newValue, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
}

// Stores newValue when both halves hold *expected; otherwise copies the value
// found into *expected. Answers whether it stored.
inline bool AtomicCompareExchange128(volatile AtomicWord128* value, AtomicWord128 newValue, AtomicWord128* expected)
{
    const AtomicWord128 found = __sync_val_compare_and_swap(value, *expected, newValue);
    if (found == *expected)
        return true;
    *expected = found;
    return false;
}

// Reads and writes of a word another thread writes or reads.
inline uint32_t AtomicLoad(const volatile uint32_t* value) { return __atomic_load_n(value, __ATOMIC_SEQ_CST); }

inline void AtomicStore(volatile uint32_t* value, uint32_t newValue)
{
    __atomic_store_n(value, newValue, __ATOMIC_SEQ_CST);
}
