// Several engine threads allocating, resizing and releasing under the
// temporary, job and default labels at once, repeated enough to expose races
// in the hub's routing and the allocators' locking.
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>
#include <vector>

#include "MemoryTestSupport.h"
#include "Runtime/Memory/BaseAllocator.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Memory/MemoryHub.h"

// Runs eight threads through 6000 rounds each, every thread working on six slots of its own. A
// round checks the bytes its slot kept from earlier, then either resizes the block or releases it
// and takes another under a random label, and finally writes the slot's pattern again. The threads
// share the hub, the corruption counter and nothing else they write to. After the join, a counter
// of zero means no block was overwritten, and an unchanged default count means none was lost.
TEST(MemoryConcurrency, ThreadsShareTheHubWithoutLosingOrMixingBlocks)
{
    constexpr int kThreads = 8;
    constexpr int kRounds = 6000;
    const MemLabelIdentifier labels[] = {kMemTempAlloc, kMemTempJobAlloc, kMemDefault, kMemNewDelete, kMemTexture};
    BaseAllocator* defaultAllocator = GetMemoryHub().GetAllocatorForLabel(kMemDefault);
    const int32_t defaultBefore = defaultAllocator->GetAllocationCount();

    std::atomic<int> corrupted{0};
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread)
    {
        threads.emplace_back([&, thread] {
            InitializeThreadMemory();
            // A fixed seed per thread repeats each thread's random sequence from run to run; only
            // the interleaving differs.
            std::mt19937 random(thread + 100);
            struct Held
            {
                void* block = nullptr;
                size_t size = 0;
                MemLabelIdentifier label = 0;
            };
            Held held[6];
            for (int round = 0; round < kRounds; ++round)
            {
                Held& slot = held[random() % 6];
                // Depends on thread and slot alone, so a later round can recompute it: thread 2,
                // slot 3 gives 77.
                const uint8_t seed = static_cast<uint8_t>(thread * 37 + (&slot - held));
                if (slot.block != nullptr && !HasPattern(slot.block, slot.size, seed))
                    corrupted.fetch_add(1);
                // Never zero, because a resize to zero would release the block instead. About one
                // size in eight is drawn from the range up to 200000.
                const size_t size = 1 + random() % (random() % 8 == 0 ? 200000 : 2000);
                if (slot.block != nullptr && random() % 3 == 0)
                {
                    void* resized = LabelRealloc(slot.block, size, 16, slot.label);
                    // Only the shorter length survives a resize: going from 500 to 100 bytes or
                    // from 100 to 500 both leave 100 to compare.
                    if (resized != nullptr && !HasPattern(resized, std::min(size, slot.size), seed))
                        corrupted.fetch_add(1);
                    slot.block = resized;
                }
                else
                {
                    LabelFree(slot.block, slot.label);
                    slot.label = labels[random() % 5];
                    slot.block = LabelAlloc(size, 16, slot.label);
                }
                slot.size = size;
                FillPattern(slot.block, size, seed);
            }
            // The slots must be emptied before the thread's memory is cleaned up, and before the
            // default count is compared.
            for (Held& slot : held)
                LabelFree(slot.block, slot.label);
            CleanupThreadMemory();
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(corrupted.load(), 0);
    EXPECT_EQ(defaultAllocator->GetAllocationCount(), defaultBefore);
}
