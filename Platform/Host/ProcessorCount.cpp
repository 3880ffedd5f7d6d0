// Processor count from the system, with an override for tests.
#include "Platform/Host/ProcessorCount.h"

#include <atomic>
#include <unistd.h>

namespace
{
std::atomic<int> g_Override{0};

int SystemProcessorCount()
{
    // Initialised once, even with several threads calling; processors that go online later are not
    // counted.
    static const int count = [] {
        long online = sysconf(_SC_NPROCESSORS_ONLN);
        // sysconf answers -1 on failure, so the count is at least 1.
        return online > 0 ? static_cast<int>(online) : 1;
    }();
    return count;
}
}

int GetProcessorCount()
{
    // Relaxed order is enough, as no other data depends on this value.
    int count = g_Override.load(std::memory_order_relaxed);
    return count > 0 ? count : SystemProcessorCount();
}

void SetProcessorCountOverride(int count) { g_Override.store(count > 0 ? count : 0, std::memory_order_relaxed); }
