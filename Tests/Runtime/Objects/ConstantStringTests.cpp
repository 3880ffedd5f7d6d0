// The common string table and its set, and constant-string handles.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Objects/CommonStringTable.h"
#include "Runtime/Objects/ConstantString.h"

TEST(CommonStringTable, HoldsOneHundredNamesInTheirStoredOrder)
{
    const char* begin = GetCommonStringTableBegin();
    EXPECT_EQ(kCommonStringTableSize, static_cast<size_t>(GetCommonStringTableEnd() - begin));
    std::vector<std::string> names;
    for (const char* text = begin; text < GetCommonStringTableEnd(); text += std::strlen(text) + 1)
        names.push_back(text);
    ASSERT_EQ(static_cast<size_t>(kCommonStringCount), names.size());

    // Offsets are part of the stored format of type trees.
    struct Case
    {
        size_t offset;
        const char* name;
    };
    const Case cases[] = {{0, "AABB"}, {5, "AnimationClip"}, {55, "Base"}, {427, "m_Name"}, {1015, "m_ScriptingClassIdentifier"}};
    for (const Case& c : cases)
        EXPECT_STREQ(c.name, begin + c.offset);
    EXPECT_EQ("", names.back());
    EXPECT_EQ(begin + kCommonStringTableSize - 1, GetCommonEmptyString());
}

TEST(CommonStringSet, FindsEveryEntryByContentAndNothingElse)
{
    const char* begin = GetCommonStringTableBegin();
    for (const char* text = begin; text < GetCommonStringTableEnd(); text += std::strlen(text) + 1)
    {
        const std::string copy(text);
        EXPECT_EQ(text, CommonStringSet::Find(copy.c_str())) << copy;
        EXPECT_EQ(text, CommonStringSet::Find(text));
    }
    EXPECT_EQ(nullptr, CommonStringSet::Find(std::string("transform").c_str()));
    EXPECT_EQ(nullptr, CommonStringSet::Find(std::string("Transform2").c_str()));
    EXPECT_EQ(nullptr, CommonStringSet::Find(std::string("\xE9t\xE9").c_str()));
    EXPECT_EQ(nullptr, CommonStringSet::Find(nullptr));
}

TEST(CommonStringSet, ElfHashTakesBytesAsSigned)
{
    struct Case
    {
        const char* text;
        uint32_t hash;
    };
    const Case cases[] = {
        {"", 0u},
        {"A", 0x41u},
        {"AB", 0x452u},
        {"\xFF", 0x0FFFFF0Fu},  // -1 as a signed byte
        {"ABCDEFGHI", 0x0789EEA9u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.hash, CommonStringHash(c.text)) << c.text;
}

TEST(ConstantString, CommonNamesPointIntoTheTable)
{
    const std::string name = "Transform";
    ConstantString handle(name.c_str(), kMemStringId);
    EXPECT_TRUE(handle.IsCommon());
    EXPECT_EQ(CommonStringSet::Find("Transform"), handle.c_str());
    EXPECT_EQ(0u, handle.GetUseCount());

    ConstantString empty("", kMemStringId);
    EXPECT_EQ(GetCommonEmptyString(), empty.c_str());
    ConstantString defaulted;
    EXPECT_EQ(GetCommonEmptyString(), defaulted.c_str());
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
    EXPECT_EQ(nullptr, third.c_str());
    EXPECT_STREQ("Player Character", first.c_str());
}

TEST(ConstantString, AssigningFromItsOwnTextKeepsTheText)
{
    ConstantString handle("Counter Station", kMemStringId);
    handle.Assign(handle.c_str(), kMemStringId);
    EXPECT_STREQ("Counter Station", handle.c_str());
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
    holders.resize(1);
    EXPECT_EQ(2u, original.GetUseCount());
    original.Release();
    EXPECT_STREQ("Shelf", holders[0].c_str());
    EXPECT_EQ(1u, holders[0].GetUseCount());
}
