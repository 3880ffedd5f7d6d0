// Reference counting and release of thread-shared objects.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Support/ThreadSharedObject.h"

namespace
{
// Checks that the final Release destroys a shared object exactly once, first on one thread and
// then with eight racing. The protected destructor keeps the tests from deleting a SharedData
// directly, so g_Destroyed moves when the count runs out. Both tests set it back to 0 before they
// allocate.
std::atomic<int> g_Destroyed{0};

// Another base first, so the shared-object part does not start the block.
struct Payload
{
    virtual ~Payload() = default;
    char bytes[24] = {};
};

class SharedData : public Payload, public ThreadSharedObject
{
public:
    explicit SharedData(MemLabelIdentifier label) : ThreadSharedObject(label) {}

protected:
    ~SharedData() override { ++g_Destroyed; }
};

}

TEST(ThreadSharedObject, LastReleaseDestroysAndFreesTheWholeObject)
{
    g_Destroyed = 0;
    // Creation hands over the first reference: AddRef takes the count to 2, the first Release back
    // to 1, and the second to 0.
    SharedData* data = LabelNewObject<SharedData>(kMemVertexDataId, kMemVertexDataId);
    EXPECT_EQ(1, data->GetRefCount());
    EXPECT_EQ(kMemVertexDataId, data->GetMemoryLabel());
    data->AddRef();
    data->Release();
    EXPECT_EQ(0, g_Destroyed.load());
    data->Release();
    EXPECT_EQ(1, g_Destroyed.load());
}

TEST(ThreadSharedObject, ReleasesFromManyThreadsDestroyOnce)
{
    constexpr int kThreads = 8;
    constexpr int kRounds = 100;
    for (int round = 0; round < kRounds; ++round)
    {
        g_Destroyed = 0;
        SharedData* data = LabelNewObject<SharedData>(kMemUtilityId, kMemUtilityId);
        // One reference per thread, 1 + 7 = 8, all taken before a thread starts. Otherwise an
        // early final Release could destroy the object under the others.
        for (int i = 1; i < kThreads; ++i)
            data->AddRef();
        std::atomic<bool> go{false};
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i)
        {
            threads.emplace_back([&] {
                // Waiting for the flag lets the threads count at the same time instead of one
                // after another.
                while (!go.load())
                    std::this_thread::yield();
                for (int j = 0; j < 100; ++j)
                {
                    data->AddRef();
                    data->Release();
                }
                data->Release();
            });
        }
        go = true;
        for (std::thread& thread : threads)
            thread.join();
        ASSERT_EQ(1, g_Destroyed.load()) << "round " << round;
    }
}
