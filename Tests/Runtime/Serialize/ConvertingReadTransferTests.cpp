// The converting read: fields found by name in reordered, renamed, absent
// and retyped stored layouts; containers in every shape; versions; byte
// order; references; and stored data that cannot be right.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "Runtime/Serialize/FieldRenames.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/Transfer.h"
#include "Runtime/Support/Hash128.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// True when Transfer is instantiated for the converting read. Storing a value runs the same
// Transfer methods with other transfer types, so calls made under this test sit in "if constexpr"
// and are not compiled for those.
template <class TransferFunction>
constexpr bool kIsConverting = std::is_same_v<TransferFunction, ConvertingReadTransfer>;

// Serves as the target type of PPtr<Shelf> and supplies a type name; it has no fields to transfer.
struct Shelf
{
    static const char* GetTypeString() { return "Shelf"; }
};

// Stored layout: the old order of three fields.
struct OldOrder
{
    // Both layouts answer "Book", so the tests compare two shapes of one type rather than two
    // types.
    static const char* GetTypeString() { return "Book"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_Title);
        TRANSFER(m_Price);
        TRANSFER(m_Pages);
    }
    std::string m_Title;
    float m_Price = 0;
    int32_t m_Pages = 0;
};

// Current layout: reordered, with a new field that old data lacks.
struct NewOrder
{
    static const char* GetTypeString() { return "Book"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_Pages);
        TRANSFER(m_Edition);
        // DidReadLastField answers for the field transferred just before it, so the question has
        // to stay directly behind its TRANSFER; moved below m_Price it would report on the price.
        if constexpr (kIsConverting<TransferFunction>)
            editionWasRead = transfer.DidReadLastField();
        TRANSFER(m_Price);
        if constexpr (kIsConverting<TransferFunction>)
            priceWasRead = transfer.DidReadLastField();
        TRANSFER(m_Title);
    }
    int32_t m_Pages = 0;
    // A default other than zero, so that a field left alone can be told from one that was
    // zero-filled.
    int32_t m_Edition = 77;
    float m_Price = 0;
    std::string m_Title;
    // Both flags start at the opposite of what the test expects, so a flag that was not assigned
    // fails its check.
    bool editionWasRead = true;
    bool priceWasRead = false;
};

// Runs the tests of this fixture twice, with BigEndian() returning false and then true; the
// parameter also gives the readable suffix of the test name.
INSTANTIATE_TEST_SUITE_P(ByteOrders, InstalledConvertersBothOrders, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "BigEndian" : "LittleEndian";
                         });

TEST_P(InstalledConvertersBothOrders, ReorderedFieldsAreFoundAndAbsentOnesKeepTheirValues)
{
    OldOrder stored;
    stored.m_Title = "Moby Dick";
    stored.m_Price = 12.5f;
    stored.m_Pages = 635;
    NewOrder current;
    // The stored order is title, price, pages, while the read asks for pages first. It therefore
    // has to pass over a string of variable length and then come back for the fields in front.
    const ConvertedRead read = Convert(stored, current, BigEndian());
    EXPECT_EQ(635, current.m_Pages);
    EXPECT_EQ(12.5f, current.m_Price);
    EXPECT_EQ("Moby Dick", current.m_Title);
    EXPECT_EQ(77, current.m_Edition);
    EXPECT_FALSE(current.editionWasRead);
    EXPECT_TRUE(current.priceWasRead);
    EXPECT_FALSE(read.outOfBounds);
}

// A Camera as old data stored it: the old name, or both names.
struct StoredCamera
{
    static const char* GetTypeString() { return "Camera"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The stored name contains spaces and differs from the member's name, so it is passed as a
        // string instead of through TRANSFER.
        transfer.Transfer(oldOrthographic, "is ortho graphic");
        // The switch changes the layout itself: the tree and the bytes both come from this method,
        // so withCurrentName has to be set before the value is stored.
        if (withCurrentName)
            transfer.Transfer(orthographic, "orthographic");
        TRANSFER(m_Depth);
    }
    bool withCurrentName = false;
    int32_t oldOrthographic = 0;
    int32_t orthographic = 0;
    int32_t m_Depth = 0;
};

struct Camera
{
    static const char* GetTypeString() { return "Camera"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Chooses the order in which the current side asks for its fields. The stored order does
        // not change, so this decides where the search for "orthographic" starts.
        if (depthFirst)
            TRANSFER(m_Depth);
        TRANSFER(orthographic);
        if (!depthFirst)
            TRANSFER(m_Depth);
    }
    bool depthFirst = false;
    // No test stores -1 here, so a field that was not found shows up as -1 rather than as a
    // plausible 0.
    int32_t orthographic = -1;
    int32_t m_Depth = 0;
};

TEST_P(InstalledConvertersBothOrders, FieldStoredUnderAnOldNameIsFoundThroughTheRenames)
{
    StoredCamera stored;
    stored.oldOrthographic = 1;
    stored.m_Depth = 5;
    Camera current;
    Convert(stored, current, BigEndian());
    // The test registers no rename of its own; it relies on one for "Camera" being in place
    // already.
    EXPECT_EQ(1, current.orthographic);
    EXPECT_EQ(5, current.m_Depth);
}

TEST_P(InstalledConvertersBothOrders, WithBothNamesStoredTheFirstSearchTakesOnlyTheCurrentName)
{
    StoredCamera stored;
    stored.withCurrentName = true;
    stored.oldOrthographic = 1;
    stored.orthographic = 2;
    // The stored fields are now 1 under the old name, 2 under the current name and 5 for the
    // depth, in that order.
    stored.m_Depth = 5;

    Camera inOrder;
    Convert(stored, inOrder, BigEndian());
    EXPECT_EQ(2, inOrder.orthographic);

    // After m_Depth the first search finds nothing; the second one takes
    // whichever of the two names comes first.
    Camera depthFirst;
    depthFirst.depthFirst = true;
    Convert(stored, depthFirst, BigEndian());
    EXPECT_EQ(1, depthFirst.orthographic);
    EXPECT_EQ(5, depthFirst.m_Depth);
}

// One field of a chosen type followed by an integer. Storing it with one T and reading it with
// another retypes "value" alone, and "after" shows whether the read still finds what lies behind
// it.
template <class T>
struct ConvertedField
{
    static const char* GetTypeString() { return "Field"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value, "value");
        if constexpr (kIsConverting<TransferFunction>)
            wasRead = transfer.DidReadLastField();
        transfer.Transfer(after, "after");
    }
    T value{};
    int32_t after = 0;
    bool wasRead = false;
};

// The integer 7 has to arrive as 7.0f. Copying its four bytes unchanged into the float would give
// a tiny number instead.
TEST_P(InstalledConvertersBothOrders, RetypedBasicFieldGoesThroughItsConverter)
{
    ConvertedField<int32_t> stored;
    stored.value = 7;
    stored.after = 3;
    ConvertedField<float> current;
    Convert(stored, current, BigEndian());
    EXPECT_EQ(7.0f, current.value);
    EXPECT_TRUE(current.wasRead);
    EXPECT_EQ(3, current.after);
}

TEST_P(InstalledConvertersBothOrders, RetypedFieldWithoutConverterKeepsItsValue)
{
    // Undoes the registration made by SetUp, so the stored int32 has no way into a float. The
    // field is then skipped, and "after" must still be found at its place.
    ClearConverters();
    ConvertedField<int32_t> stored;
    stored.value = 7;
    stored.after = 3;
    ConvertedField<float> current;
    current.value = 1.5f;
    Convert(stored, current, BigEndian());
    EXPECT_EQ(1.5f, current.value);
    EXPECT_EQ(3, current.after);
}

// A structure with alignment inside, whose stored size is summed child by child.
struct Padded
{
    static const char* GetTypeString() { return "Padded"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_Flag);
        // Puts padding between the one-byte flag and the integer. Adding up the field sizes alone
        // gives 1 + 4 = 5 bytes, which is less than the structure occupies.
        transfer.Align();
        TRANSFER(m_Value);
    }
    bool m_Flag = false;
    int32_t m_Value = 0;
};

struct PaddedThenInt
{
    static const char* GetTypeString() { return "Holder"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Asking for m_After first makes the reader step over m_Padded without reading it, so it
        // has to work out the stored size. Afterwards it goes back for the structure.
        if (readAfterFirst)
            TRANSFER(m_After);
        TRANSFER(m_Padded);
        if (!readAfterFirst)
            TRANSFER(m_After);
    }
    bool readAfterFirst = false;
    Padded m_Padded;
    int32_t m_After = 0;
};

TEST_P(InstalledConvertersBothOrders, SizeOfAStructureWithAlignmentIncludesItsPadding)
{
    PaddedThenInt stored;
    stored.m_Padded.m_Flag = true;
    stored.m_Padded.m_Value = -9;
    // Four different bytes, so a read at a wrong offset or in the wrong byte order cannot give the
    // same value by chance.
    stored.m_After = 0x12345678;
    PaddedThenInt current;
    current.readAfterFirst = true;
    Convert(stored, current, BigEndian());
    EXPECT_EQ(0x12345678, current.m_After);
    EXPECT_TRUE(current.m_Padded.m_Flag);
    EXPECT_EQ(-9, current.m_Padded.m_Value);
}

// Element layouts: a structure whose fields changed between versions.
struct OldEntry
{
    static const char* GetTypeString() { return "Entry"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_Name);
        TRANSFER(m_Count);
    }
    // The container test builds entries with braces, such as OldEntry{"one", 1}, so the order of
    // these members matters there as well as the order in Transfer.
    std::string m_Name;
    int16_t m_Count = 0;
};

struct NewEntry
{
    static const char* GetTypeString() { return "Entry"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_Count);
        TRANSFER(m_Name);
        TRANSFER(m_Extra);
    }
    // Wider than the stored int16_t, so an entry is not just reordered: its count also has to be
    // converted, and -2 must keep its sign.
    int32_t m_Count = 0;
    std::string m_Name;
    // Absent from stored entries; the 4 must survive in elements that the read itself creates when
    // it grows the vector.
    int32_t m_Extra = 4;
};

// The parameters are the two element types that differ between the stored and the current side.
// The remaining members have the same type on both.
template <class Entry, class Short>
struct Containers
{
    static const char* GetTypeString() { return "Containers"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_Ints);
        TRANSFER(m_Shorts);
        TRANSFER(m_Names);
        TRANSFER(m_Entries);
        TRANSFER(m_Bytes);
        // The byte array can end at any offset, as with the three bytes of the test, so the layout
        // is aligned again before the map. Both sides run this same call.
        transfer.Align();
        TRANSFER(m_Map);
        TRANSFER(m_Set);
        TRANSFER(m_Hash);
        TRANSFER(m_Last);
    }
    std::vector<int32_t> m_Ints;
    std::vector<Short> m_Shorts;
    std::vector<std::string> m_Names;
    std::vector<Entry> m_Entries;
    DynamicArray<uint8_t> m_Bytes;
    std::map<int32_t, std::string> m_Map;
    std::set<int16_t> m_Set;
    Hash128 m_Hash;
    // Comes last, so a size misjudged in a container before it would tend to show here.
    int32_t m_Last = 0;
};

TEST_P(InstalledConvertersBothOrders, ContainersOfEveryShapeAreRead)
{
    Containers<OldEntry, int16_t> stored;
    stored.m_Ints = {1, -2, 300000};
    stored.m_Shorts = {-2, 7};
    stored.m_Names = {"a", "", "longer name", "z"};
    stored.m_Entries = {OldEntry{"one", 1}, OldEntry{"two", -2}};
    stored.m_Bytes = {9, 8, 7};
    stored.m_Map = {{3, "three"}, {1, "one"}};
    stored.m_Set = {5, -3};
    // Gives the bytes 0xA0 to 0xAF, each different, so a hash reversed as if it were a number
    // would not compare equal.
    for (int i = 0; i < 16; ++i)
        stored.m_Hash.bytes[i] = static_cast<uint8_t>(0xA0 + i);
    stored.m_Last = 99;

    // Shorts are now ints (element by element through the converter),
    // entries changed their layout (element by element by name).
    Containers<NewEntry, int32_t> current;
    // An entry that the stored map lacks. The map must be replaced, not merged into: key 8 has to
    // be gone and keys 1 and 3 present.
    current.m_Map = {{8, "gone"}};
    const ConvertedRead read = Convert(stored, current, BigEndian());
    EXPECT_EQ(stored.m_Ints, current.m_Ints);
    EXPECT_EQ((std::vector<int32_t>{-2, 7}), current.m_Shorts);
    EXPECT_EQ(stored.m_Names, current.m_Names);
    // An assertion rather than an expectation, because the lines below index the vector and must
    // not run when it is shorter.
    ASSERT_EQ(2u, current.m_Entries.size());
    EXPECT_EQ("two", current.m_Entries[1].m_Name);
    EXPECT_EQ(-2, current.m_Entries[1].m_Count);
    EXPECT_EQ(4, current.m_Entries[1].m_Extra);
    EXPECT_EQ("one", current.m_Entries[0].m_Name);
    EXPECT_EQ((std::vector<uint8_t>{9, 8, 7}), std::vector<uint8_t>(current.m_Bytes.begin(), current.m_Bytes.end()));
    EXPECT_EQ(stored.m_Map, current.m_Map);
    EXPECT_EQ(stored.m_Set, current.m_Set);
    EXPECT_EQ(stored.m_Hash, current.m_Hash);
    EXPECT_EQ(99, current.m_Last);
    EXPECT_FALSE(read.outOfBounds);
}

// Strings read in order: each element lookup skips exactly one stored
// element, so the last one lies where it was written.
TEST_P(InstalledConvertersBothOrders, VariableSizeElementsAreWalkedSequentially)
{
    ConvertedField<std::vector<std::string>> stored;
    // Lengths cycle through 0 to 6 and letters through a to z: element 0 is empty and element 13
    // is "nnnnnn". Neighbours differ in length, so no fixed stride leads to the right element.
    for (int i = 0; i < 200; ++i)
        stored.value.push_back(std::string(static_cast<size_t>(i % 7), char('a' + i % 26)));
    stored.after = -1;
    ConvertedField<std::vector<std::string>> current;
    Convert(stored, current, BigEndian());
    EXPECT_EQ(stored.value, current.value);
    // Found only if the walk over all 200 strings ended at the right byte.
    EXPECT_EQ(-1, current.after);
}

// Stored data without the field at all.
struct OnlyAfter
{
    // The same type name and the same name "after" as in ConvertedField, so the missing "value" is
    // the only difference between the layouts.
    static const char* GetTypeString() { return "Field"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(after);
    }
    int32_t after = 0;
};

TEST_P(InstalledConvertersBothOrders, AbsentArrayKeepsTheContainer)
{
    OnlyAfter stored;
    stored.after = 6;
    ConvertedField<std::vector<int32_t>> current;
    // An absent array is not an empty one: the two elements have to stay, where a stored count of
    // 0 would have removed them.
    current.value = {4, 5};
    Convert(stored, current, BigEndian());
    EXPECT_EQ((std::vector<int32_t>{4, 5}), current.value);
    EXPECT_FALSE(current.wasRead);
    EXPECT_EQ(6, current.after);
}

// Stored trees edited after generation: parts of a container missing.
class MalformedStoredArray : public InstalledConverters
{
protected:
    // Copies the value as the host lays it out, without swapping, so it suits forms stored with
    // bigEndian false. There is no range check: offset + sizeof(T) must not exceed the size of the
    // bytes.
    template <class T>
    static void Patch(DynamicArray<uint8_t>& bytes, size_t offset, T value)
    {
        std::memcpy(bytes.data() + offset, &value, sizeof(T));
    }

    // Changes the tree and leaves the bytes alone, so the two no longer agree, which is what these
    // tests need. One entry of the node list is erased without its children, so the path should
    // name a leaf, as "size" and an integer "data" are.
    static void RemoveNode(StoredForm& form, const char* path)
    {
        const TypeTreeIterator node = FindTypeTreeChildByPath(form.tree.Root(), path);
        // A failed assertion leaves this helper but not the test that called it, which then goes
        // on with the tree unchanged.
        ASSERT_FALSE(node.IsNull());
        DynamicArray<TypeTreeNode>& nodes = form.tree.GetNodes();
        nodes.erase(nodes.begin() + node.GetIndex());
    }
};

// Stored as m_Count in bytes 0 to 3, the array's count in bytes 4 to 7, and the elements from byte
// 8. The patch at offset 4 depends on this order.
struct CountThenValues
{
    static const char* GetTypeString() { return "CountThenValues"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_Count);
        TRANSFER(m_Values);
    }
    int32_t m_Count = 0;
    std::vector<int32_t> m_Values;
};

// The probe for the elements finds nothing and pushes nothing, so nothing
// may be ended: the position stack stays whole and the read ends cleanly.
TEST_F(MalformedStoredArray, ArrayWithoutElementNodeLeavesElementsAsConstructed)
{
    CountThenValues stored;
    stored.m_Count = 3;
    stored.m_Values = {10, 20};
    StoredForm form = Store(stored, false);
    RemoveNode(form, "m_Values.Array.data");

    CountThenValues current;
    current.m_Values = {1, 2, 3};
    LogCapture log;
    ReadConverting(form, current, false);
    EXPECT_EQ(0u, log.Count("m_OldBaseType"));
    EXPECT_EQ(3, current.m_Count);
    // The stored count of 2 still shrinks the vector from three elements to two. These keep their
    // own 1 and 2, since 10 and 20 cannot be reached without the element node.
    EXPECT_EQ((std::vector<int32_t>{1, 2}), current.m_Values);
}

// Found by fuzzing: a count was taken unbounded when the stored array had no
// element node, and the container was sized by it.
TEST_F(MalformedStoredArray, ArrayWithoutElementNodeStillBoundsItsCount)
{
    CountThenValues stored;
    stored.m_Values = {10, 20};
    StoredForm form = Store(stored, false);
    RemoveNode(form, "m_Values.Array.data");
    // Overwrites the count of m_Values, which was 2, with more than two billion. The object is 16
    // bytes long, so the count has to be refused before the vector is resized.
    Patch(form.bytes, 4, int32_t(0x7FFFFFF0));

    CountThenValues current;
    current.m_Values = {1, 2, 3};
    LogCapture log;
    const ConvertedRead read = ReadConverting(form, current, false);
    EXPECT_TRUE(read.outOfBounds);
    // Exactly one report: ReadConverting returns after a first read that went out of bounds and
    // does not repeat it.
    EXPECT_EQ(1u, log.Count(kCorruptedMemoryStream));
    EXPECT_EQ((std::vector<int32_t>{1, 2, 3}), current.m_Values);
}

TEST_F(MalformedStoredArray, ArrayWithoutSizeKeepsTheCurrentCount)
{
    CountThenValues stored;
    stored.m_Values = {10, 20};
    StoredForm form = Store(stored, false);
    RemoveNode(form, "m_Values.Array.size");

    CountThenValues current;
    current.m_Values = {1, 2, 3};
    ReadConverting(form, current, false);
    // Without a stored count the vector keeps its three elements. The check covers the number of
    // elements and leaves their contents open.
    EXPECT_EQ(3u, current.m_Values.size());
}

struct Versioned
{
    static const char* GetTypeString() { return "Versioned"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Version 1 is what a type has when it sets none, so that case leaves the call out. The
        // call stands before the questions because isCurrent compares the stored version with the
        // one set here.
        if (version != 1)
            transfer.SetVersion(version);
        if constexpr (kIsConverting<TransferFunction>)
        {
            storedIs2 = transfer.IsStoredVersion(2);
            storedAtMost1 = transfer.IsStoredVersionAtMost(1);
            isCurrent = transfer.IsCurrentVersion();
        }
        // Stands outside the "if constexpr", unlike the three questions above, because the
        // transfers used for storing offer it too.
        olderThan2 = transfer.IsVersionOlderThan(2);
        TRANSFER(m_Value);
    }
    int16_t version = 1;
    int32_t m_Value = 0;
    bool storedIs2 = false;
    bool storedAtMost1 = false;
    bool isCurrent = false;
    bool olderThan2 = false;
};

TEST_P(InstalledConvertersBothOrders, StoredVersionIsTestedAgainstTheExpectedOne)
{
    // Two versions to set up, then the four answers expected from the read.
    struct Case
    {
        int16_t storedVersion;
        int16_t currentVersion;
        bool storedIs2;
        bool storedAtMost1;
        bool isCurrent;
        bool olderThan2;
    };
    // For {2, 3} the stored version is 2, so storedIs2 holds and both "at most 1" and "older than
    // 2" fail; 2 is not 3, so it is not current. In the last row -3 counts as at most 1, whereas
    // read as unsigned it would be 65533 and give the opposite answers.
    const Case cases[] = {
        {1, 1, false, true, true, true},
        {1, 2, false, true, false, true},
        {2, 2, true, false, true, false},
        {2, 3, true, false, false, false},
        {3, 3, false, false, true, false},
        {-3, 2, false, true, false, true},  // compared as signed 16-bit values
    };
    for (const Case& test : cases)
    {
        Versioned stored;
        stored.version = test.storedVersion;
        stored.m_Value = 12;
        Versioned current;
        current.version = test.currentVersion;
        Convert(stored, current, BigEndian());
        EXPECT_EQ(test.storedIs2, current.storedIs2) << test.storedVersion;
        EXPECT_EQ(test.storedAtMost1, current.storedAtMost1) << test.storedVersion;
        EXPECT_EQ(test.isCurrent, current.isCurrent) << test.storedVersion << " " << test.currentVersion;
        EXPECT_EQ(test.olderThan2, current.olderThan2) << test.storedVersion;
        EXPECT_EQ(12, current.m_Value);
    }
}

// Fields of a script instance: renames registered under its script class apply.
struct ScriptFields
{
    static const char* GetTypeString() { return "MonoBehaviour"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Has to come before the field is transferred, since the renames consulted for it are
        // those of the type name in force at that moment.
        if constexpr (kIsConverting<TransferFunction>)
            transfer.SetCurrentTypeName("BookSeller");
        // The same member is stored as "m_OldStock" and asked for as "m_Stock", so a single type
        // plays both layouts.
        transfer.Transfer(value, kIsConverting<TransferFunction> ? "m_Stock" : "m_OldStock");
    }
    int32_t value = 0;
};

TEST_F(InstalledConverters, CurrentTypeNameSelectsTheRenames)
{
    // The arguments are the class, the old name and the current name. The class differs from the
    // type string "MonoBehaviour", so the rename applies only through SetCurrentTypeName.
    RegisterFieldRename("BookSeller", "m_OldStock", "m_Stock");
    ScriptFields stored;
    stored.value = 31;
    ScriptFields current;
    Convert(stored, current, false);
    EXPECT_EQ(31, current.value);
}

struct Reference
{
    static const char* GetTypeString() { return "Reference"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_Shelf);
    }
    PPtr<Shelf> m_Shelf;
};

// A stored reference whose file ID was stored as a 16-bit value.
struct NarrowReference
{
    static const char* GetTypeString() { return "Reference"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Uses the two field names under which a PPtr looks for its parts, with a file ID that
        // must be widened from 16 bits.
        transfer.Transfer(fileID, "m_FileID");
        transfer.Transfer(pathID, "m_PathID");
    }
    int16_t fileID = 0;
    int64_t pathID = 0;
};

struct NarrowReferenceHolder
{
    static const char* GetTypeString() { return "Reference"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Shelf, "m_Shelf");
    }
    NarrowReference m_Shelf;
};

class ResolvingMapping : public LocalIdentifierMapping
{
public:
    LocalIdentifier InstanceIDToLocalIdentifier(int32_t) override { return LocalIdentifier(); }
    int32_t LocalIdentifierToInstanceID(int32_t fileID, int64_t pathID) override
    {
        // Weights the two IDs differently so that a mix-up is visible: file 2 and path 34 give
        // 2034, while swapped they would give 34002.
        return fileID * 1000 + static_cast<int32_t>(pathID);
    }
};

TEST_P(InstalledConvertersBothOrders, ReferencesResolveTheirFileAndPathIDs)
{
    ResolvingMapping mapping;
    // The installed pointer refers to a local object, so it has to be cleared before the test
    // returns. The checks in between are expectations, which do not leave the test early; an
    // assertion there could skip the clearing.
    SetLocalIdentifierMapping(&mapping);
    NarrowReferenceHolder stored;
    stored.m_Shelf.fileID = 2;
    stored.m_Shelf.pathID = 34;

    Reference withFiles;
    Convert(stored, withFiles, BigEndian(), kTransferFileReferences);
    EXPECT_EQ(2034, withFiles.m_Shelf.GetInstanceID());

    // Without file references the file ID is the instance ID.
    Reference withoutFiles;
    Convert(stored, withoutFiles, BigEndian());
    EXPECT_EQ(2, withoutFiles.m_Shelf.GetInstanceID());
    SetLocalIdentifierMapping(nullptr);
}

struct TypelessStored
{
    static const char* GetTypeString() { return "Typeless"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_Before);
        // The count travels first and the bytes follow in a separate call, which gives a reader
        // the chance to make room in between.
        transfer.TransferTypeless(&count, "m_Data");
        // The resize must come before data.data() is taken below, or the bytes would be written to
        // storage of the old size. When storing, count is not derived from the vector, so the
        // caller has to set both to match.
        if constexpr (TransferFunction::kIsReading)
            data.resize(static_cast<size_t>(count));
        transfer.TransferTypelessData(count, data.data());
        TRANSFER(m_After);
    }
    int16_t m_Before = 0;
    int32_t count = 0;
    std::vector<uint8_t> data;
    int32_t m_After = 0;
};

TEST_P(InstalledConvertersBothOrders, TypelessBytesAreReadUnswapped)
{
    TypelessStored stored;
    // The integers around the bytes have distinct bytes (0x0102 unswapped would read as 0x0201),
    // so the test shows that they are swapped while the block between them is not.
    stored.m_Before = 0x0102;
    stored.data = {1, 2, 3, 4, 5};
    stored.count = 5;
    stored.m_After = 0x0A0B0C0D;
    TypelessStored current;
    Convert(stored, current, BigEndian());
    EXPECT_EQ(0x0102, current.m_Before);
    EXPECT_EQ(5, current.count);
    EXPECT_EQ(stored.data, current.data);
    EXPECT_EQ(0x0A0B0C0D, current.m_After);
}

TEST_F(InstalledConverters, RootNameOtherThanTheStoredOneIsReportedAndRead)
{
    ConvertedField<int32_t> stored;
    stored.value = 5;
    const StoredForm form = Store(stored, false);
    ConvertedField<int32_t> current;
    MemoryCacheReader reader(form.bytes);
    // Built by hand because the shared helpers pass "Base" as the root name, and this test needs
    // another one.
    ConvertingReadTransfer transfer(form.tree.Root(), 0, 0, kMemSerializationId);
    transfer.GetCachedReader().InitRead(reader, 0, form.bytes.size());
    // Must exist before the transfer starts, as the message is logged while the root is being
    // matched.
    LogCapture log;
    transfer.Transfer(current, "Other");
    transfer.GetCachedReader().End();
    EXPECT_EQ(1u, log.Count("name != m_OldBaseType.Name ()"));
    EXPECT_EQ(5, current.value);
}

// Stored counts that cannot fit the object: nothing is resized, the read
// is reported as corrupted and the container keeps its contents.
TEST_P(InstalledConvertersBothOrders, StoredCountBeyondTheObjectIsRejected)
{
    // Three ways to be wrong: far too large, negative, and 100, which looks harmless by itself but
    // is more strings than the few stored bytes can hold.
    for (const int32_t count : {0x7FFFFFFF, -5, 100})
    {
        ConvertedField<std::vector<std::string>> stored;
        stored.value = {"x", "y"};
        StoredForm form = Store(stored, BigEndian());
        // The bytes are already in their final order, so the count has to be swapped before it is
        // patched in: 100 is 0x00000064 and becomes 0x64000000.
        const int32_t storedCount = BigEndian() ? SwapByteOrder(count) : count;
        // "value" is the first field, so its count lies at offset 0.
        std::memcpy(form.bytes.data(), &storedCount, sizeof(storedCount));

        ConvertedField<std::vector<std::string>> current;
        current.value = {"kept"};
        LogCapture log;
        const ConvertedRead read = ReadConverting(form, current, BigEndian());
        EXPECT_EQ(1u, log.Count(kCorruptedMemoryStream)) << count;
        EXPECT_TRUE(read.outOfBounds);
        EXPECT_EQ(std::vector<std::string>{"kept"}, current.value) << count;
    }
}

// A stored tree that promises more bytes than the object holds.
TEST_F(InstalledConverters, ReadingPastTheStoredBytesIsReportedAndZeroFilled)
{
    ConvertedField<int64_t> stored;
    stored.value = 5;
    stored.after = 6;
    StoredForm form = Store(stored, false);
    // The tree describes 12 bytes: "value" in 0 to 7 and "after" in 8 to 11. Ten bytes leave
    // "value" whole and cut "after" in half.
    form.bytes.resize_uninitialized(10);

    ConvertedField<int64_t> current;
    current.after = 3;
    LogCapture log;
    const ConvertedRead read = ReadConverting(form, current, false);
    EXPECT_EQ(5, current.value);
    // Neither the old 3 nor the 6 whose lower half is still there: a value that is only partly
    // stored becomes zero as a whole.
    EXPECT_EQ(0, current.after);
    // The extent counts what was asked for, 8 + 4, and not the 10 bytes that were there.
    EXPECT_EQ(12u, read.extent);
    EXPECT_TRUE(read.outOfBounds);
    EXPECT_LE(1u, log.Count(kCorruptedMemoryStream));
}
}

namespace
{
// Selects stored elements of a fixed-size array by index, as the readers of
// arrays of script objects do, and records what each selection answered.
struct FixedElementProbe
{
    static const char* GetTypeString() { return "Field"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        if constexpr (kIsConverting<TransferFunction>)
        {
            ConversionFunction converter = nullptr;
            // An absent field opens nothing, so returning without EndField keeps the Begin and End
            // calls paired.
            if (transfer.BeginField("value", "vector", &converter, true) == kStoredFieldAbsent)
                return;
            int32_t size = 0;
            if (transfer.BeginArray("Array", "Array", size))
            {
                storedCount = size;
                // Selecting by index needs elements of one known size, so the probe goes on only
                // when the stored element is reported as fixed.
                if (transfer.BeginField("data", "int", nullptr, false) == kStoredFieldFixed)
                {
                    // Taken before any selection, while the position is still that of element 0;
                    // the later selections are all measured from here.
                    const size_t first = transfer.GetCurrentPosition();
                    for (int32_t index : indices)
                    {
                        const bool selected = transfer.SelectFixedArrayElement(first, index);
                        answers.push_back(selected);
                        // A refused index leaves no element to read, so "values" can be shorter
                        // than "answers".
                        if (selected)
                            values.push_back(transfer.template ReadCurrentField<int32_t>());
                    }
                    // The three End calls close the element, the array and the field, in the
                    // reverse order of their opening.
                    transfer.EndField();
                }
                transfer.EndArray();
            }
            transfer.EndField();
        }
    }
    std::vector<int32_t> indices;
    int32_t storedCount = 0;
    std::vector<bool> answers;
    std::vector<int32_t> values;
};

TEST_P(InstalledConvertersBothOrders, FixedArrayElementsAreSelectedOnlyInsideTheObject)
{
    struct SelectionCase
    {
        const char* name;
        int32_t index;
        bool selected;
    };
    // The stored object is 20 bytes: a count, three integers from offset 4, and "after". Index 5
    // would start at 4 + 20 = 24, past the end. Index -1 would start at 0, inside the object but
    // before the array. For 0x7FFFFFFF, the product with 4 cut to 32 bits is -4, which would also
    // land on 0, so the offset must be computed in 64 bits.
    const SelectionCase cases[] = {
        {"first", 0, true},
        {"last", 2, true},
        {"one past the object", 5, false},
        {"negative", -1, false},
        {"far outside, 64-bit arithmetic", 0x7FFFFFFF, false},
    };
    for (const SelectionCase& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        ConvertedField<std::vector<int32_t>> stored;
        stored.value = {10, 20, 30};
        FixedElementProbe probe;
        probe.indices = {testCase.index};
        LogCapture log;
        const ConvertedRead read = Convert(stored, probe, BigEndian());
        EXPECT_EQ(3, probe.storedCount);
        // One answer although a good form is read twice: ReadConverting restores the probe to its
        // starting state before the second read, which empties the lists.
        ASSERT_EQ(1u, probe.answers.size());
        EXPECT_EQ(testCase.selected, probe.answers[0]);
        // A refused selection also marks the whole read as out of bounds, so a caller can notice
        // it without looking at the answer.
        EXPECT_EQ(!testCase.selected, read.outOfBounds);
        if (testCase.selected)
        {
            EXPECT_EQ(stored.value[static_cast<size_t>(testCase.index)], probe.values.at(0));
        }
    }
}
} // namespace
