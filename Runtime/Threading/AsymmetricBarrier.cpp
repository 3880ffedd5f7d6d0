// The heavy half through Linux's membarrier.
#include "Runtime/Threading/AsymmetricBarrier.h"

#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <mutex>

#include "Runtime/Core/LogMessage.h"

std::atomic<bool> AsymmetricBarrierDetail::g_HeavySideAvailable{false};

namespace
{
long Membarrier(int command) { return syscall(__NR_membarrier, command, 0, 0); }
} // namespace

void EnableAsymmetricBarrier()
{
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       const long supported = Membarrier(MEMBARRIER_CMD_QUERY);
                       if (supported < 0 || (supported & MEMBARRIER_CMD_PRIVATE_EXPEDITED) == 0 ||
                           Membarrier(MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED) != 0)
                       {
                           LogWarning("The kernel offers no expedited membarrier; job scheduling uses full barriers",
                                      __LINE__);
                           return;
                       }
                       AsymmetricBarrierDetail::g_HeavySideAvailable.store(true);
                   });
}

void AsymmetricHeavyBarrier()
{
    // A light side that read the flag as clear runs full barriers itself.
    if (!AsymmetricBarrierDetail::g_HeavySideAvailable.load(std::memory_order_relaxed) ||
        Membarrier(MEMBARRIER_CMD_PRIVATE_EXPEDITED) != 0)
        std::atomic_thread_fence(std::memory_order_seq_cst);
}
