// The memory hub before start-up, across it, and after shutdown. Each scenario
// runs in a freshly started process (a death test that must exit cleanly), so
// it sees a hub no runtime has touched, and LeakSanitizer checks at its exit
// that blocks released after shutdown went back to the system.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <unistd.h>

#include "Runtime/Memory/BaseAllocator.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Memory/MemoryHub.h"
#include "Runtime/Startup/RuntimeStartup.h"

namespace
{
// Released by its static destructor, after the runtime has stopped.
std::string g_LateString;

constexpr size_t kAbsurdSize = SIZE_MAX / 2 + 1;

template <class Scenario>
void RunInFreshProcess(Scenario scenario)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // Failures are printed on standard output; the parent shows standard error.
            dup2(STDERR_FILENO, STDOUT_FILENO);
            scenario();
            exit(testing::Test::HasFailure() ? 1 : 0);
        },
        testing::ExitedWithCode(0), "");
}
}

TEST(MemoryLifecycle, BeforeStartUpTheFallbackHeapServesEveryLabel)
{
    RunInFreshProcess([] {
        MemoryHub& hub = GetMemoryHub();
        EXPECT_FALSE(hub.IsInitialized());
        for (MemLabelIdentifier label : {kMemDefault, kMemTempAlloc, kMemNewDelete, kMemTexture, kMemTempJobAlloc})
        {
            void* block = LabelAlloc(64, 16, label);
            EXPECT_TRUE(hub.GetFallbackAllocator()->Contains(block)) << label;
            LabelFree(block, label);
        }
        testing::internal::CaptureStdout();
        EXPECT_EQ(LabelAlloc(kAbsurdSize, 16, kMemDefault), nullptr);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "DynamicHeapAllocator out of memory - Could not get memory for large allocation")
            << "the hub itself reports nothing before start-up";

        // Not the fallback heap's: ignored (freeing it here would otherwise be a double free).
        void* foreign = malloc(32);
        LabelFree(foreign, kMemDefault);
        free(foreign);
    });
}

TEST(MemoryLifecycle, BlockTakenBeforeStartUpIsReleasedByTheFallbackHeapAfterIt)
{
    RunInFreshProcess([] {
        MemoryHub& hub = GetMemoryHub();
        BaseAllocator* fallback = hub.GetFallbackAllocator();
        void* early = LabelAlloc(100, 16, kMemDefault);
        void* earlyTemp = LabelAlloc(100, 16, kMemTempAlloc);
        StartRuntime();
        EXPECT_TRUE(hub.IsInitialized());
        EXPECT_EQ(hub.GetRegisteredAllocatorCount(), 6);
        const int32_t before = fallback->GetAllocationCount();
        LabelFree(early, kMemDefault);
        LabelFree(earlyTemp, kMemTempAlloc);
        EXPECT_EQ(fallback->GetAllocationCount(), before - 2);
        StopRuntime();
    });
}

TEST(MemoryLifecycle, AfterShutdownReleasedBlocksStillGoBackToTheSystem)
{
    RunInFreshProcess([] {
        MemoryHub& hub = GetMemoryHub();
        StartRuntime();
        BaseAllocator* defaultAllocator = hub.GetAllocatorForLabel(kMemDefault);
        void* block = LabelAlloc(100, 16, kMemDefault);
        void* texture = LabelAlloc(100, 16, kMemTexture);
        auto* newed = new std::string(500, 'x');
        g_LateString.assign(2000, 'y');
        StopRuntime();

        EXPECT_FALSE(hub.IsInitialized());
        EXPECT_EQ(hub.GetRegisteredAllocatorCount(), 0);
        EXPECT_EQ(hub.GetAllocatorForLabel(kMemDefault), hub.GetFallbackAllocator());
        const int32_t before = defaultAllocator->GetAllocationCount();
        LabelFree(block, kMemDefault);
        EXPECT_EQ(defaultAllocator->GetAllocationCount(), before - 1);
        LabelFree(texture, kMemDefault);
        delete newed;

        void* late = LabelAlloc(100, 16, kMemDefault);
        EXPECT_TRUE(hub.GetFallbackAllocator()->Contains(late));
        void* lateResized = LabelRealloc(late, 5000, 16, kMemDefault);
        EXPECT_TRUE(hub.GetFallbackAllocator()->Contains(lateResized));
        LabelFree(lateResized, kMemDefault);
    });
}

TEST(MemoryLifecycle, StartingAgainAfterShutdownKeepsTheFallbackHeap)
{
    RunInFreshProcess([] {
        MemoryHub& hub = GetMemoryHub();
        StartRuntime();
        StopRuntime();
        StartRuntime();
        EXPECT_FALSE(hub.IsInitialized()) << "the standard allocators are created once";
        void* temp = LabelAlloc(64, 16, kMemTempAlloc);
        EXPECT_TRUE(hub.GetFallbackAllocator()->Contains(temp));
        LabelFree(temp, kMemTempAlloc);
        StopRuntime();
    });
}
