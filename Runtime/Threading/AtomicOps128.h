// The 128-bit word of the job queue's lock-free containers: a pointer and a
// tag changed together by one compare-and-swap. Only code built with
// -mcx16 (the Moxel::LockFree128 build target) may include this.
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

// A 128-bit word as two 64-bit halves: the lock-free containers keep a
// pointer in the low half and a tag or version in the high half.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the low half of a 128-bit word is its first 8 bytes");

inline AtomicWord128 MakeAtomicWord128(uint64_t low, uint64_t high)
{
    return (static_cast<AtomicWord128>(high) << 64) | low;
}
inline uint64_t LowHalf(AtomicWord128 value) { return static_cast<uint64_t>(value); }
inline uint64_t HighHalf(AtomicWord128 value) { return static_cast<uint64_t>(value >> 64); }

// One half of a 128-bit word, read or written on its own without a lock.
#if defined(__SANITIZE_THREAD__)
// ThreadSanitizer orders accesses per address, so it would not see that a
// half read after a 128-bit swap is ordered after it: read the whole word.
inline uint64_t AtomicLoadLowHalf(const volatile AtomicWord128* value)
{
    return LowHalf(__sync_val_compare_and_swap(const_cast<volatile AtomicWord128*>(value), 0, 0));
}
inline uint64_t AtomicLoadHighHalf(const volatile AtomicWord128* value)
{
    return HighHalf(__sync_val_compare_and_swap(const_cast<volatile AtomicWord128*>(value), 0, 0));
}
// Stored through a swap of the whole word, for the same reason.
inline void AtomicStoreHalf(volatile AtomicWord128* value, uint64_t half, bool high)
{
    AtomicWord128 expected = __sync_val_compare_and_swap(value, 0, 0);
    while (!AtomicCompareExchange128(
        value, high ? MakeAtomicWord128(LowHalf(expected), half) : MakeAtomicWord128(half, HighHalf(expected)),
        &expected))
    {
    }
}
#else
inline uint64_t AtomicLoadLowHalf(const volatile AtomicWord128* value)
{
    return __atomic_load_n(reinterpret_cast<const volatile uint64_t*>(value), __ATOMIC_ACQUIRE);
}
inline uint64_t AtomicLoadHighHalf(const volatile AtomicWord128* value)
{
    return __atomic_load_n(reinterpret_cast<const volatile uint64_t*>(value) + 1, __ATOMIC_ACQUIRE);
}
inline void AtomicStoreHalf(volatile AtomicWord128* value, uint64_t half, bool high)
{
    __atomic_store_n(reinterpret_cast<volatile uint64_t*>(value) + (high ? 1 : 0), half, __ATOMIC_RELEASE);
}
#endif
// Only while no other thread may change the word: unlike a swap, the store
// does not wait for the word's cache line, nor for earlier stores.
inline void AtomicStoreLowHalf(volatile AtomicWord128* value, uint64_t low) { AtomicStoreHalf(value, low, false); }
inline void AtomicStoreHighHalf(volatile AtomicWord128* value, uint64_t high) { AtomicStoreHalf(value, high, true); }

// Both halves read one after the other: they may come from two moments, so
// the result is only fit to be the expected value of a compare-and-swap,
// which then fails and hands back the true value.
inline AtomicWord128 AtomicLoadHalves(const volatile AtomicWord128* value)
{
    const uint64_t high = AtomicLoadHighHalf(value);
    return MakeAtomicWord128(AtomicLoadLowHalf(value), high);
}
