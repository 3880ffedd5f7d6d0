// Global new and delete through the hub under label NewDelete.
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "MemoryTestSupport.h"
#include "Runtime/Memory/BaseAllocator.h"
#include "Runtime/Memory/MemoryHub.h"

namespace
{
// Read at run time, so the compiler does not reject the request itself.
volatile size_t g_AbsurdSize = SIZE_MAX / 2 + 1;

// An alignment of 128 exceeds what plain operator new guarantees, so new and delete expressions on
// this type pick the overloads taking std::align_val_t. The size is padded from 200 to 256 bytes.
struct alignas(128) OverAligned
{
    char bytes[200];
};
}

TEST(GlobalNewDelete, ZeroBytesAskForFour)
{
    void* block = operator new(0);
    // The owner is looked up from the address alone, which shows that the block came from one of
    // the hub's allocators.
    BaseAllocator* owner = GetMemoryHub().FindOwningAllocator(block);
    ASSERT_NE(owner, nullptr);
    EXPECT_STREQ(owner->GetName(), "IOS new_delete");
    EXPECT_EQ(owner->GetPtrSize(block), 4u);
    operator delete(block);
    // The released address is only looked up here, never read through.
    EXPECT_FALSE(owner->Contains(block));

    void* nothrowBlock = operator new(0, std::nothrow);
    EXPECT_EQ(owner->GetPtrSize(nothrowBlock), 1u) << "passed unchanged, 0 becomes 1";
    operator delete(nothrowBlock, std::nothrow);
}

TEST(GlobalNewDelete, EveryFormIsServedAndReleasedByTheHub)
{
    BaseAllocator* owner = GetMemoryHub().GetAllocatorForLabel(kMemNewDelete);
    int* single = new int(5);
    int* array = new int[10];
    auto* aligned = new OverAligned;
    auto* alignedArray = new OverAligned[3];
    EXPECT_TRUE(owner->Contains(single));
    EXPECT_TRUE(owner->Contains(array));
    EXPECT_TRUE(IsAligned(aligned, 128));
    EXPECT_TRUE(IsAligned(alignedArray, 128));
    delete single;
    delete[] array;
    delete aligned;
    delete[] alignedArray;
    EXPECT_FALSE(owner->Contains(single));
    EXPECT_FALSE(owner->Contains(aligned));
}

TEST(GlobalNewDelete, FailureIsReportedThenThrowsOrReturnsNull)
{
    testing::internal::CaptureStdout();
    void* block = nullptr;
    // The exception leaves before the assignment happens, so block keeps its null.
    EXPECT_THROW(block = operator new(g_AbsurdSize), std::bad_alloc);
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(operator new[](g_AbsurdSize, std::nothrow), nullptr);
    // Capture ends after both failures, so this text holds the report of the throwing form and
    // that of the nothrow array form.
    const std::string text = testing::internal::GetCapturedStdout();
    // The newline after "Overloaded New" matters: without it the search would also accept the
    // array form's report, which continues with "[]".
    EXPECT_NE(text.find("MemoryLabel: NewDelete\nAllocation happend at: Line:0 in Overloaded New\n"),
              std::string::npos);
    EXPECT_NE(text.find("in Overloaded New[]\n"), std::string::npos);
}
