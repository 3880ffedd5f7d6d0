// AsymmetricBarrier: a full memory barrier split between a frequent side and
// a rare one. Two threads that each store a word and then read the other's
// need a full barrier on both sides; when one side runs often (a thread
// handing out work) and the other seldom (a worker about to sleep), the
// frequent side takes the light half, which costs nothing but the compiler's
// ordering, and the rare side the heavy half, which makes every thread of the
// process pass a full barrier (the kernel's membarrier). Where the kernel
// lacks it, both halves are plain full barriers.
#pragma once

#include <atomic>

namespace AsymmetricBarrierDetail
{
// Set once the kernel has accepted the process for expedited barriers.
extern std::atomic<bool> g_HeavySideAvailable;
} // namespace AsymmetricBarrierDetail

// Asks the kernel for expedited barriers; idempotent. Called before the
// threads that use the barrier start, since a heavy half that still saw it
// off would not cover a light half that already saw it on. Until then, and
// where it fails, both halves are full barriers.
void EnableAsymmetricBarrier();

inline void AsymmetricLightBarrier()
{
    if (AsymmetricBarrierDetail::g_HeavySideAvailable.load(std::memory_order_relaxed))
        std::atomic_signal_fence(std::memory_order_seq_cst);
    else
        std::atomic_thread_fence(std::memory_order_seq_cst);
}

void AsymmetricHeavyBarrier();
