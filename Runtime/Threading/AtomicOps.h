// Atomic operations on 32-bit words, each a full memory barrier: what the
// command stream buffer's shared words and the job queue's counters are built
// on. The 128-bit word of the lock-free containers is in AtomicOps128.h.
#pragma once

#include <cstdint>

inline void AtomicFullBarrier() { __atomic_thread_fence(__ATOMIC_SEQ_CST); }

// A hint inside a spin loop: lets the sibling hardware thread run and saves
// power while the word spun on is unchanged.
inline void CpuRelax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    __asm__ __volatile__("yield");
#endif
}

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

// Reads and writes of a word another thread writes or reads.
inline uint32_t AtomicLoad(const volatile uint32_t* value) { return __atomic_load_n(value, __ATOMIC_SEQ_CST); }

inline void AtomicStore(volatile uint32_t* value, uint32_t newValue)
{
    __atomic_store_n(value, newValue, __ATOMIC_SEQ_CST);
}
