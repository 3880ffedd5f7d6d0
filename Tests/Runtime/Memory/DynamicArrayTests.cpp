/*
 * Exercises DynamicArray through growth, borrowed storage, self-referencing appends, element
 * order, and copy and move. Each test builds its own arrays, so no state passes between them.
 * Capacity is checked only in the first test; the others compare contents, ownership or label.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Memory/DynamicArray.h"

TEST(DynamicArray, GrowthDoublesCapacityFromOne)
{
    DynamicArray<int> array;
    // Entry i is the capacity after i + 1 appends: the fifth finds 4 slots full and gets 8, the
    // ninth gets 16.
    const size_t expected[] = {1, 2, 4, 4, 8, 8, 8, 8, 16};
    for (size_t i = 0; i < sizeof(expected) / sizeof(expected[0]); ++i)
    {
        array.push_back(static_cast<int>(i));
        EXPECT_EQ(expected[i], array.capacity()) << "after " << i + 1 << " elements";
    }
    for (size_t i = 0; i < array.size(); ++i)
        EXPECT_EQ(static_cast<int>(i), array[i]);
}

TEST(DynamicArray, ExternalStorageIsCopiedNotFreedWhenGrowing)
{
    int external[3] = {7, 8, 9};
    DynamicArray<int> array;
    array.assign_external(external, external + 3);
    EXPECT_FALSE(array.owns_data());
    EXPECT_EQ(external, array.data());

    // The borrowed range is full, so this append must move to owned storage; freeing the old stack
    // array would be invalid.
    array.push_back(10);
    EXPECT_TRUE(array.owns_data());
    EXPECT_NE(external, array.data());
    ASSERT_EQ(4u, array.size());
    EXPECT_EQ(7, array[0]);
    EXPECT_EQ(10, array[3]);
    EXPECT_EQ(9, external[2]);
}

TEST(DynamicArray, PushBackOfOwnElementSurvivesGrowth)
{
    DynamicArray<std::string> array;
    array.push_back("first element long enough to live on the heap");
    // The argument refers into the array's own buffer, which is replaced at sizes 1, 2 and 4.
    for (int i = 0; i < 5; ++i)
        array.push_back(array[0]);
    for (const std::string& value : array)
        EXPECT_EQ("first element long enough to live on the heap", value);
}

TEST(DynamicArray, EraseInsertAndResizeKeepOrder)
{
    const int initial[] = {1, 2, 3, 4, 5};
    DynamicArray<int> array;
    array.assign(initial, initial + 5);
    // The end is exclusive: 2 and 3 go, leaving 1, 4, 5.
    array.erase(array.begin() + 1, array.begin() + 3);
    array.insert(array.begin() + 1, 9);
    array.resize_initialized(6, 0);
    const int expected[] = {1, 9, 4, 5, 0, 0};
    ASSERT_EQ(6u, array.size());
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(expected[i], array[i]);
}

TEST(DynamicArray, CopyAndMoveKeepLabelAndContents)
{
    DynamicArray<int> source(kMemFile);
    source.push_back(42);
    DynamicArray<int> copy(source);
    EXPECT_EQ(kMemFile, copy.get_memory_label());
    EXPECT_EQ(42, copy[0]);

    DynamicArray<int> moved(std::move(copy));
    EXPECT_EQ(42, moved[0]);
    EXPECT_TRUE(copy.empty());
}
