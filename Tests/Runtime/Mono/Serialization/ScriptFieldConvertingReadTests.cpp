// Script fields read from data stored by another layout of the script:
// found by name, converted by type, absent ones kept, arrays matched
// element by element.
#include <gtest/gtest.h>

#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Runtime/Serialize/FieldRenames.h"
#include "Runtime/Serialize/TypeConversions.h"
#include "ScriptFieldFixtures.h"
#include "ScriptFieldStreams.h"
#include "Tests/Runtime/Mono/Glue/LoadedMonoManager.h"
#include "Tests/Support/LogCapture.h"

namespace
{
using namespace fieldfixtures;

class ScriptFieldConvertingRead : public testing::Test
{
protected:
    // The int to float pair stands for the whole set of converters: they are registered only when
    // it is missing, so later tests in the same process skip that step. The rename lets a stored
    // oldA fill the field a of FieldInner.
    void SetUp() override
    {
        if (FindConverter("int", "float") == nullptr)
            RegisterAllConverters();
        RegisterFieldRename("FieldInner", "oldA", "a");
    }

    // Members are constructed in the order declared, so the log already captures while the manager
    // is set up, and it outlives the manager.
    LogCapture log{LogCaptureHooks::kConsole};
    LoadedMonoManager manager{{"MoxelEngine.dll", "Game.dll"}};
};

Ref<StoredLayout> MakeStored()
{
    Ref<StoredLayout> stored = ostrac::New<StoredLayout>();
    stored->kept = 5;
    stored->retyped = 7;
    stored->text = String::Create("words");
    stored->inner = StoredInner{11, 1.5f};
    stored->inners = Array<FieldInner>::Create(2);
    stored->inners[0] = FieldInner{1, 2.0f};
    stored->inners[1] = FieldInner{3, 4.0f};
    stored->holders = Array<Ref<FieldHolder>>::Create(2);
    // Only the first of the two holders gets an object, so the array is read with an element that
    // was left unset.
    stored->holders[0] = ostrac::New<FieldHolder>();
    stored->holders[0]->value = 21;
    stored->widened = Array<int16_t>::Create(3);
    stored->widened[2] = -9;
    return stored;
}

TEST_F(ScriptFieldConvertingRead, FieldsAreFoundByNameConvertedByTypeAndKeptWhenAbsent)
{
    Ref<StoredLayout> stored = MakeStored();
    Ref<CurrentLayout> current = ostrac::New<CurrentLayout>();
    // 42 and 13 occur nowhere in the stored data, so finding them after the read proves the two
    // fields were not written.
    current->added = 42;
    current->text = 13;
    // The read as a whole succeeds even though the stored text cannot be converted; such a field
    // is passed over and those after it are still read.
    ASSERT_TRUE(ConvertScriptFields(*stored, *current));

    EXPECT_EQ(5, current->kept);
    EXPECT_EQ(7.0f, current->retyped) << "an int stored for a float goes through the converter";
    EXPECT_EQ(42, current->added) << "absent from the stored data";
    EXPECT_EQ(13, current->text) << "a string stored for an int has no converter";
    EXPECT_EQ(11, current->inner.a) << "found under its former name";
    EXPECT_EQ(1.5f, current->inner.b);
    ASSERT_TRUE(current->inners);
    ASSERT_EQ(2, current->inners.Length());
    EXPECT_EQ(3, current->inners[1].a);
    EXPECT_EQ(4.0f, current->inners[1].b);
    ASSERT_TRUE(current->holders);
    ASSERT_EQ(2, current->holders.Length());
    EXPECT_EQ(21, current->holders[0]->value);
    ASSERT_TRUE(current->widened);
    ASSERT_EQ(3, current->widened.Length());
    EXPECT_EQ(-9, current->widened[2]) << "elements converted one by one";
}

TEST_F(ScriptFieldConvertingRead, AnImpossibleNestedArrayCountIsRefusedAndTheArrayKept)
{
    Ref<StoredLayout> stored = MakeStored();
    // Written out as bytes, not converted straight from the object, so that the count can be
    // overwritten in place.
    std::vector<uint8_t> bytes = WriteScriptFields(*stored);
    // kept, retyped, text (4 + 5 + 3 padding), inner (8): then the count of inners.
    const size_t countPosition = 4 + 4 + 12 + 8;
    ASSERT_LT(countPosition + 4, bytes.size());
    // 268435456 elements, far more than the buffer holds, yet positive as an int32_t, so a check
    // for negative counts alone would let it through.
    const int32_t impossible = 0x10000000;
    std::memcpy(bytes.data() + countPosition, &impossible, sizeof(impossible));

    Ref<CurrentLayout> current = ostrac::New<CurrentLayout>();
    current->inners = Array<FieldInner>::Create(1);
    current->inners[0] = FieldInner{77, 0.0f};
    // The address is remembered to show that the same array object stays in the field, not a new
    // one with equal contents.
    ostrac::ArrayBase* before = current->inners.GetObject();
    TypeTree tree;
    // The tree describes the stored layout, since that is the layout the bytes follow.
    DescribeScriptFields(stored.Get(), tree);
    EXPECT_FALSE(ConvertScriptFields(tree, bytes, *current));
    EXPECT_TRUE(log.Contains("is corrupted"));
    EXPECT_EQ(before, current->inners.GetObject());
    EXPECT_EQ(77, current->inners[0].a);
}
// Today's entries hold one element, the former ones two: the length tells
// which name the array was read from.
template <class Stored>
bool ReadStoredNames(RenamedFields& current)
{
    Ref<Stored> stored = ostrac::New<Stored>();
    stored->m_After = 3;
    // The branch is compiled only for a Stored type that has the member, so one function serves
    // all four layouts: StoredBothNames takes both branches, StoredNeitherName takes none and
    // stores just m_After.
    if constexpr (requires { stored->m_Count; })
    {
        stored->m_Count = 5;
        stored->m_Entries = Array<FieldInner>::Create(1);
        stored->m_Entries[0] = FieldInner{1, 0.0f};
    }
    if constexpr (requires { stored->m_Tally; })
    {
        stored->m_Tally = 9;
        stored->entries = Array<FieldInner>::Create(2);
        stored->entries[0] = FieldInner{7, 0.0f};
    }
    return ConvertScriptFields(*stored, current);
}

TEST_F(ScriptFieldConvertingRead, ARenamedFieldReadsItsFormerNameOnlyWhenTodaysIsNotStored)
{
    struct Case
    {
        const char* stored;
        bool (*read)(RenamedFields&);
        int32_t count;
        int32_t entryCount;
        int32_t firstEntry;
    };
    // With both names stored, today's wins whatever the order: count 5 and one element starting
    // with 1, not 9 and two starting with 7. In the last row -1 is the count's start value, and an
    // entryCount of -1 means that no array is expected.
    const Case cases[] = {
        {"today's names", &ReadStoredNames<RenamedFields>, 5, 1, 1},
        {"the former names", &ReadStoredNames<StoredFormerNames>, 9, 2, 7},
        {"both, the former first", &ReadStoredNames<StoredBothNames>, 5, 1, 1},
        {"neither", &ReadStoredNames<StoredNeitherName>, -1, -1, 0},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.stored);
        Ref<RenamedFields> current = ostrac::New<RenamedFields>();
        // No layout stores -1, so a count that is still -1 was not read.
        current->m_Count = -1;
        ASSERT_TRUE(test.read(*current));
        EXPECT_EQ(test.count, current->m_Count);
        if (test.entryCount < 0)
            EXPECT_FALSE(current->m_Entries) << "nothing stored: the array is kept";
        else
        {
            ASSERT_TRUE(current->m_Entries);
            ASSERT_EQ(test.entryCount, current->m_Entries.Length());
            EXPECT_EQ(test.firstEntry, current->m_Entries[0].a);
        }
        EXPECT_EQ(3, current->m_After) << "the field after the renamed ones is read in its place";
    }
    // Leaving out the first letter matches both "Error" and "error".
    EXPECT_FALSE(log.Contains("rror"));
}
} // namespace
