// Constant-string handles: common names in the table, counted copies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Objects/ConstantString.h"
#include "Runtime/Serialize/CommonStrings.h"

// Checks where a ConstantString's text lives and how long it lasts. Names from the common table
// are pointed to and report a use count of zero, while other texts are held in a copy that handles
// share and count.
TEST(ConstantString, CommonNamesPointIntoTheTable)
{
    // A separate buffer, so the equal pointers below prove a table lookup and not a kept argument.
    const std::string name = "Transform";
    ConstantString handle(name.c_str(), kMemStringId);
    EXPECT_TRUE(handle.IsCommon());
    EXPECT_EQ(FindCommonString("Transform"), handle.c_str());
    EXPECT_EQ(0u, handle.GetUseCount());

    const std::string nothing;
    ConstantString empty(nothing.c_str(), kMemStringId);
    EXPECT_TRUE(empty.IsCommon());
    EXPECT_STREQ("", empty.c_str());
    ConstantString defaulted;
    EXPECT_EQ(empty.c_str(), defaulted.c_str());
}

TEST(ConstantString, CopiesShareOneCountedText)
{
    ConstantString first("Player Character", kMemStringId);
    EXPECT_FALSE(first.IsCommon());
    EXPECT_EQ(1u, first.GetUseCount());
    ConstantString second(first);
    ConstantString third;
    third = first;
    EXPECT_EQ(first.c_str(), third.c_str());
    EXPECT_EQ(3u, first.GetUseCount());
    second.Release();
    third.Release();
    EXPECT_EQ(1u, first.GetUseCount());
    // A released handle holds null, unlike a default one, which holds the empty string.
    EXPECT_EQ(nullptr, third.c_str());
    EXPECT_STREQ("Player Character", first.c_str());
}

TEST(ConstantString, AssigningFromItsOwnTextKeepsTheText)
{
    ConstantString handle("Counter Station", kMemStringId);
    handle.Assign(handle.c_str(), kMemStringId);
    EXPECT_STREQ("Counter Station", handle.c_str());
    // Skips the eight characters of "Counter ". The source lies inside the text being replaced, so
    // that text must outlast the copying.
    handle.Assign(handle.c_str() + 8, kMemStringId);
    EXPECT_STREQ("Station", handle.c_str());
}

// More than 65,535 holders of one copy: the count must neither wrap nor touch
// the label, and the text must live until the last holder lets go.
TEST(ConstantString, ManyHoldersNeverFreeTextInUse)
{
    ConstantString original("Shelf", kMemStringId);
    std::vector<ConstantString> holders(70000, original);
    EXPECT_EQ(70001u, original.GetUseCount());
    // Destroys 69,999 holders, leaving one beside the original.
    holders.resize(1);
    EXPECT_EQ(2u, original.GetUseCount());
    original.Release();
    EXPECT_STREQ("Shelf", holders[0].c_str());
    EXPECT_EQ(1u, holders[0].GetUseCount());
}
