// The memory hub in a started runtime: label routing, alignment rules, the
// temporary label's fall-back, releases under the wrong label, reallocation
// paths, the allocator overview and the out-of-memory report.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "MemoryTestSupport.h"
#include "Runtime/Memory/BaseAllocator.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Memory/MemoryHub.h"
#include "Runtime/Memory/StackAllocator.h"
#include "Runtime/Memory/TLSAllocator.h"

namespace
{
// No allocator accepts this many bytes, so the system is never asked.
constexpr size_t kAbsurdSize = SIZE_MAX / 2 + 1;

// Asks the hub who holds the address instead of trusting the label, so a test sees where a block
// really landed. The answer is "none" once a block has been released, so callers ask while it is
// live.
std::string OwnerName(const void* pointer)
{
    BaseAllocator* owner = GetMemoryHub().FindOwningAllocator(pointer);
    return owner != nullptr ? owner->GetName() : "none";
}

// Compares names one by one over the registered allocators, which do not include the thread's
// temporary one. An unknown name marks the test as failed and yields the fallback heap, so the
// caller still holds a valid reference.
BaseAllocator& AllocatorNamed(const char* name)
{
    MemoryHub& hub = GetMemoryHub();
    for (int index = 0; index < hub.GetRegisteredAllocatorCount(); ++index)
    {
        if (std::string(hub.GetRegisteredAllocator(index)->GetName()) == name)
            return *hub.GetRegisteredAllocator(index);
    }
    ADD_FAILURE() << name;
    return *hub.GetFallbackAllocator();
}
}

TEST(MemoryHub, LabelsAreServedByTheirStandardAllocators)
{
    const std::pair<MemLabelIdentifier, const char*> cases[] = {
        {kMemDefault, "ALLOC_DEFAULT"},          {kMemSTL, "ALLOC_DEFAULT"},
        {kMemTempOverflow, "ALLOC_DEFAULT"},     {kMemTempJobAlloc, "ALLOC_TEMP_JOB"},
        {kMemNewDelete, "IOS new_delete"},       {kMemBaseObject, "ALLOC_GAMEOBJECT"},
        {kMemDynamicGeometry, "ALLOC_GFX"},      {kMemVertexData, "ALLOC_GFX"},
        {kMemImmediateGeometry, "ALLOC_GFX"},    {kMemGeometry, "ALLOC_GFX"},
        {kMemBatchedGeometry, "ALLOC_GFX"},      {kMemTexture, "ALLOC_GFX"},
        {kMemProfiler, "ALLOC_PROFILER"},        {kMemMemoryProfiler, "ALLOC_PROFILER"},
        {kMemMemoryProfilerString, "ALLOC_PROFILER"}, {kMemTempAlloc, "ALLOC_TEMP_THREAD"},
    };
    for (const auto& [label, name] : cases)
    {
        void* block = LabelAlloc(48, 16, label);
        ASSERT_NE(block, nullptr);
        // The owner must be read before the release, since afterwards no allocator would claim the
        // address.
        EXPECT_EQ(OwnerName(block), name) << GetMemoryLabelName(label);
        LabelFree(block, label);
    }
}

TEST(MemoryHub, AlignmentsAreRaisedToPowersOfTwoOfAtLeast16)
{
    // Pairs of requested and served alignment. Anything below 16 becomes 16, and other values go
    // up to the next power of two: 24 is served as 32 and 48 as 64, while 4096 stays as it is.
    const std::pair<size_t, size_t> cases[] = {{0, 16}, {1, 16}, {8, 16}, {16, 16}, {24, 32},
                                               {32, 32}, {48, 64}, {64, 64}, {4096, 4096}};
    for (const auto& [requested, served] : cases)
    {
        for (MemLabelIdentifier label : {kMemDefault, kMemTempAlloc, kMemTempJobAlloc, kMemNewDelete})
        {
            void* block = LabelAlloc(40, requested, label);
            EXPECT_TRUE(IsAligned(block, served)) << requested << " under " << GetMemoryLabelName(label);
            LabelFree(block, label);
        }
    }
}

TEST(MemoryHub, ZeroBytesGiveAValidBlock)
{
    void* block = LabelAlloc(0, 1, kMemDefault);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(IsAligned(block, 16));
    // A request for zero bytes is served as one byte, so the block has an address and an owner of
    // its own.
    EXPECT_EQ(GetMemoryHub().FindOwningAllocator(block)->GetPtrSize(block), 1u);
    LabelFree(block, kMemDefault);
    // Releasing null must be accepted and do nothing.
    LabelFree(nullptr, kMemDefault);
}

TEST(MemoryHub, ReleaseUnderAnotherLabelFindsTheOwner)
{
    BaseAllocator& gfx = AllocatorNamed("ALLOC_GFX");
    const int32_t before = gfx.GetAllocationCount();
    void* block = LabelAlloc(64, 16, kMemTexture);
    LabelFree(block, kMemDefault);
    // The count is back at its start although the release named the default label, so the block
    // reached the graphics allocator that served it.
    EXPECT_EQ(gfx.GetAllocationCount(), before);

    void* stackBlock = LabelAlloc(64, 16, kMemTempAlloc);
    LabelFree(stackBlock, kMemDefault);
    // A stack has no count to compare here; that it no longer claims the address shows the release
    // arrived.
    EXPECT_FALSE(GetMemoryHub().GetAllocatorForLabel(kMemTempAlloc)->Contains(stackBlock));
}

TEST(MemoryHub, TempAllocOnAThreadWithoutStackFallsBackToDefault)
{
    BaseAllocator& defaultAllocator = AllocatorNamed("ALLOC_DEFAULT");
    // This thread never calls InitializeThreadMemory, so it has no temporary stack and the
    // temporary label has to be served elsewhere.
    std::thread thread([&] {
        const int32_t before = defaultAllocator.GetAllocationCount();
        void* block = LabelAlloc(128, 16, kMemTempAlloc);
        // A failed assertion leaves only this lambda, so the join below still runs.
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(OwnerName(block), "ALLOC_DEFAULT");
        // The label still says temporary, but the resize has to follow the block's actual owner
        // and stay in the default allocator.
        void* grown = LabelRealloc(block, 4096, 16, kMemTempAlloc);
        EXPECT_EQ(OwnerName(grown), "ALLOC_DEFAULT");
        LabelFree(grown, kMemTempAlloc);
        EXPECT_EQ(defaultAllocator.GetAllocationCount(), before);
    });
    thread.join();
}

TEST(MemoryHub, TempAllocReleaseOfAnotherAllocatorsBlockReachesItsOwner)
{
    BaseAllocator& defaultAllocator = AllocatorNamed("ALLOC_DEFAULT");
    // A live job overflow block once made the stack claim every default block.
    void* jobOverflow = LabelAlloc(400000, 16, kMemTempJobAlloc);
    // Taken after the job block, so whatever that block adds to the count is already in the
    // baseline. It is released only after the comparison.
    const int32_t before = defaultAllocator.GetAllocationCount();
    void* block = LabelAlloc(64, 16, kMemDefault);
    LabelFree(block, kMemTempAlloc);
    EXPECT_EQ(defaultAllocator.GetAllocationCount(), before);
    LabelFree(jobOverflow, kMemTempJobAlloc);
}

TEST(MemoryHub, InvalidLabelsAreReportedAndServedAsDefault)
{
    // One label below the valid range and two beyond it.
    for (MemLabelIdentifier label : {-3, 110, 700})
    {
        testing::internal::CaptureStdout();
        void* block = LabelAlloc(32, 16, label);
        EXPECT_NE(testing::internal::GetCapturedStdout().find("names no allocator"), std::string::npos) << label;
        EXPECT_EQ(OwnerName(block), "ALLOC_DEFAULT");
        // The release may report the label again; that output is captured and dropped, as only the
        // block's fate is checked.
        testing::internal::CaptureStdout();
        LabelFree(block, label);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(OwnerName(block), "none");
    }
}

TEST(MemoryHub, ReallocationPaths)
{
    void* allocated = LabelRealloc(nullptr, 100, 16, kMemDefault);
    EXPECT_EQ(OwnerName(allocated), "ALLOC_DEFAULT") << "a null pointer allocates";
    FillPattern(allocated, 100, 7);

    // Raises the alignment from 16 to 64 along with the size. Only the first 100 bytes are
    // compared, because the rest was never written.
    void* grown = LabelRealloc(allocated, 10000, 64, kMemDefault);
    EXPECT_TRUE(IsAligned(grown, 64));
    EXPECT_TRUE(HasPattern(grown, 100, 7));

    BaseAllocator& gfx = AllocatorNamed("ALLOC_GFX");
    const int32_t gfxBefore = gfx.GetAllocationCount();
    void* texture = LabelAlloc(300, 16, kMemTexture);
    FillPattern(texture, 300, 9);
    // A shrinking move: of the 300 bytes written, the first 200 must arrive in the default
    // allocator. The graphics count checked below shows that the old block was released as part of
    // the move.
    void* moved = LabelRealloc(texture, 200, 16, kMemDefault);
    EXPECT_EQ(OwnerName(moved), "ALLOC_DEFAULT") << "taken elsewhere: moved under the new label";
    EXPECT_TRUE(HasPattern(moved, 200, 9));
    EXPECT_EQ(gfx.GetAllocationCount(), gfxBefore);

    void* temp = LabelAlloc(64, 16, kMemTempAlloc);
    FillPattern(temp, 64, 1);
    void* tempGrown = LabelRealloc(temp, 128, 16, kMemTempAlloc);
    EXPECT_TRUE(HasPattern(tempGrown, 64, 1));

    // Resizing to zero releases the block and returns null, so these three calls are also the
    // clean-up and no LabelFree follows.
    EXPECT_EQ(LabelRealloc(tempGrown, 0, 16, kMemTempAlloc), nullptr);
    EXPECT_EQ(LabelRealloc(moved, 0, 16, kMemDefault), nullptr);
    EXPECT_EQ(LabelRealloc(grown, 0, 16, kMemDefault), nullptr);
    // Emptying the thread's stack must not retire it; the thread can go on using it.
    EXPECT_TRUE(GetMemoryHub().GetAllocatorForLabel(kMemTempAlloc)->IsActive());
}

TEST(MemoryHub, ReallocationOfABlockNobodyOwnsFailsSafely)
{
    void* foreign = malloc(64);
    FillPattern(foreign, 64, 4);
    testing::internal::CaptureStdout();
    // Without an owner the old size is unknown, so nothing can be copied. The call reports this,
    // returns null and leaves the block with the caller.
    EXPECT_EQ(LabelRealloc(foreign, 128, 16, kMemDefault), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("no allocator owns it"), std::string::npos);
    EXPECT_TRUE(HasPattern(foreign, 64, 4));
    // Nobody owns it: the release hands it to the system.
    LabelFree(foreign, kMemDefault);
}

// A second release of a default block, or an address inside a live one,
// reaches the hub's search for an owner; the system heap must never get it.
TEST(MemoryHub, APointerInsideTheBlockHeapIsRefusedAsForeign)
{
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the thread sanitizer's heap cannot tell an address inside a block from its start";
#endif
    MemoryHub& hub = GetMemoryHub();
    // Every size is tried with both alignments, since either may change how the block heap places
    // a block and therefore how it recognises a start address.
    for (size_t size : {size_t(48), size_t(496), size_t(4096), size_t(1) << 20})
    {
        for (size_t alignment : {size_t(16), size_t(64)})
        {
            SCOPED_TRACE(testing::Message() << size << " bytes aligned to " << alignment);
            void* released = hub.Allocate(size, alignment, kMemDefaultId, kAllocateOptionNone, __FILE__, __LINE__);
            void* live = hub.Allocate(size, alignment, kMemDefaultId, kAllocateOptionNone, __FILE__, __LINE__);
            FillPattern(live, size, 3);
            testing::internal::CaptureStdout();
            // The first release is valid. The second one, and the address 16 bytes into the live
            // block, must each be refused, which makes two messages in the log.
            hub.Deallocate(released, kMemDefaultId);
            hub.Deallocate(released, kMemDefaultId);
            // Still a multiple of 16, so alignment alone cannot give this address away, and inside
            // the block even at the smallest size of 48.
            hub.Deallocate(static_cast<char*>(live) + 16, kMemDefaultId);
            const std::string log = testing::internal::GetCapturedStdout();
            const size_t first = log.find("was not allocated here");
            EXPECT_NE(first, std::string::npos) << log;
            // Searching from one past the first match finds a second message, so a single refusal
            // is not enough.
            EXPECT_NE(log.find("was not allocated here", first + 1), std::string::npos) << log;
            // The refused release must leave the live block intact, and it is still released
            // normally afterwards.
            EXPECT_TRUE(HasPattern(live, size, 3));
            hub.Deallocate(live, kMemDefaultId);
        }
    }
}

TEST(MemoryHub, FailedReallocationKeepsTheOldBlock)
{
    void* block = LabelAlloc(64, 16, kMemDefault);
    FillPattern(block, 64, 2);
    testing::internal::CaptureStdout();
    // The first call fails while resizing within the owner, the second while moving to another
    // label's allocator. In both cases the old block must stay valid, because the caller gets null
    // and still has to release it.
    EXPECT_EQ(LabelRealloc(block, kAbsurdSize, 16, kMemDefault, kAllocateOptionReturnNullIfOutOfMemory), nullptr);
    EXPECT_EQ(LabelRealloc(block, kAbsurdSize, 16, kMemTexture, kAllocateOptionReturnNullIfOutOfMemory), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(HasPattern(block, 64, 2));
    EXPECT_EQ(OwnerName(block), "ALLOC_DEFAULT");
    LabelFree(block, kMemDefault);
}

TEST(MemoryHub, OverviewListsTheSixRegisteredAllocatorsInOrder)
{
    TempString text;
    GetMemoryHub().AppendMemoryOverview(text);
    // The expected text is built from the allocators' own figures, so it matches only while those
    // figures stay the same between the overview and this loop. The names are listed in
    // registration order.
    std::string expected = "Memory overview\n\n";
    for (const char* name : {"ALLOC_DEFAULT", "ALLOC_TEMP_JOB", "IOS new_delete", "ALLOC_GAMEOBJECT", "ALLOC_GFX",
                             "ALLOC_PROFILER"})
    {
        const BaseAllocator& allocator = AllocatorNamed(name);
        char line[256];
        snprintf(line, sizeof(line), "[ %s ] used: %zuB | peak: %zuB | reserved: %zuB \n", name,
                 allocator.GetUsedBytes(), allocator.GetPeakUsedBytes(), allocator.GetReservedBytes());
        expected += line;
    }
    EXPECT_EQ(std::string(text.c_str()), expected);
}

TEST(MemoryHub, OutOfMemoryIsReportedWithTheRequestAndTheOverview)
{
    testing::internal::CaptureStdout();
    // The alignment of 24 appears as 32 in the report, which shows the request as it was served.
    // File and line are passed in by hand to make that part of the text predictable.
    EXPECT_EQ(LabelAlloc(kAbsurdSize, 24, kMemTexture, kAllocateOptionNone, "Renderer.cpp", 42), nullptr);
    const std::string text = testing::internal::GetCapturedStdout();
    const std::string expected = "Could not allocate memory: System out of memory!\n"
                                 "Trying to allocate: " +
                                 std::to_string(kAbsurdSize) +
                                 "B with 32 alignment. MemoryLabel: Texture\n"
                                 "Allocation happend at: Line:42 in Renderer.cpp\n"
                                 "Memory overview\n\n[ ALLOC_DEFAULT ] used: ";
    // Only the beginning is compared, since the byte counts after "used: " vary from run to run.
    EXPECT_EQ(text.substr(0, expected.size()), expected);
    EXPECT_NE(text.find("[ ALLOC_PROFILER ] used: "), std::string::npos);
    // The search starts behind the first copy, so it succeeds only if the whole beginning appears
    // twice.
    EXPECT_NE(text.find(expected, expected.size()), std::string::npos) << "printed, then logged";
}

TEST(MemoryHub, FailedTempAllocIsReportedUnderDefault)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(LabelAlloc(kAbsurdSize, 16, kMemTempAlloc), nullptr);
    // The temporary label first falls back to default, and it is this second attempt that fails
    // and gets reported, hence the name in the message.
    EXPECT_NE(testing::internal::GetCapturedStdout().find("MemoryLabel: Default\n"), std::string::npos);
}

TEST(MemoryHub, AcceptedFailureReturnsNullSilently)
{
    // Covers four labels with different allocators. The temporary one must stay silent through its
    // fall-back to default as well.
    for (MemLabelIdentifier label : {kMemDefault, kMemTempAlloc, kMemBaseObject, kMemNewDelete})
    {
        testing::internal::CaptureStdout();
        EXPECT_EQ(LabelAlloc(kAbsurdSize, 16, label, kAllocateOptionReturnNullIfOutOfMemory), nullptr);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << GetMemoryLabelName(label);
    }
}

TEST(MemoryHub, ThreadTempAllocatorCanBeResizedWhileEmpty)
{
    // A thread of its own keeps the resizing away from the stack of the thread that runs the other
    // tests.
    std::thread thread([] {
        InitializeThreadMemory();
        // The cast is unchecked and relies on the temporary label being served by this exact type.
        // GetThreadAllocator then gives the stack of the calling thread.
        auto& temp = static_cast<TLSAllocator<StackAllocator>&>(*GetMemoryHub().GetAllocatorForLabel(kMemTempAlloc));
        EXPECT_EQ(temp.GetThreadAllocator()->GetBlockSize(), MemoryHub::kThreadStackSize);
        // Done before anything is taken from the stack, as its block can be replaced only while
        // nothing lives in it.
        GetMemoryHub().ResizeThreadTempAllocator(262144);
        EXPECT_EQ(temp.GetThreadAllocator()->GetBlockSize(), 262144u);

        // At 300000 bytes this does not fit the 262144-byte stack. It is released before the
        // maintenance call, so the stack is empty when that call enlarges it to 1048576, four
        // times its size.
        void* overflow = LabelAlloc(300000, 16, kMemTempAlloc);
        LabelFree(overflow, kMemTempAlloc);
        GetMemoryHub().ThreadFrameMaintenance();
        EXPECT_EQ(temp.GetThreadAllocator()->GetBlockSize(), 1048576u) << "grown after the overflow";
        CleanupThreadMemory();
    });
    thread.join();
}
