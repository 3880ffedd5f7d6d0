// The three binary transfers: stored forms of every kind of field, round
// trips, byte-swapped reads, persistent references, and stored counts that
// cannot be right.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/Transfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Support/Hash128.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Fixes the byte form of each kind of field and checks that the plain and the swapped reader agree
// with it, including when the data is cut short or claims too much. Small structs with a templated
// Transfer serve as the objects: Field wraps one value, Everything mixes them all, and Values and
// Typeless cover byte order and raw blocks. WriteToBytes and ReadFromBytes carry them through
// memory, and a test mapping that is installed globally answers for references. The last tests
// compare whole-object reads with field-by-field reads at each possible window size.
struct Texture2D
{
    static const char* GetTypeString() { return "Texture2D"; }
};

struct Everything
{
    DECLARE_SERIALIZE(Everything)

    bool m_Enabled = false;
    uint8_t m_Byte = 0;
    int16_t m_Short = 0;
    int32_t m_Int = 0;
    uint32_t m_Unsigned = 0;
    int64_t m_Long = 0;
    float m_Float = 0;
    double m_Double = 0;
    std::string m_Name;
    std::vector<int16_t> m_Shorts;
    DynamicArray<uint8_t> m_Bytes;
    std::vector<std::string> m_Names;
    std::map<int32_t, std::string> m_Map;
    std::set<int32_t> m_Set;
    PPtr<Texture2D> m_Texture;
    Hash128 m_Hash;

    // The sizes of m_Bytes are compared before std::equal, which reads the other array for as many
    // elements as this one has and would run past a shorter one.
    bool operator==(const Everything& o) const
    {
        return m_Enabled == o.m_Enabled && m_Byte == o.m_Byte && m_Short == o.m_Short && m_Int == o.m_Int &&
               m_Unsigned == o.m_Unsigned && m_Long == o.m_Long && m_Float == o.m_Float && m_Double == o.m_Double &&
               m_Name == o.m_Name && m_Shorts == o.m_Shorts && m_Bytes.size() == o.m_Bytes.size() &&
               std::equal(m_Bytes.begin(), m_Bytes.end(), o.m_Bytes.begin()) && m_Names == o.m_Names &&
               m_Map == o.m_Map && m_Set == o.m_Set && m_Texture == o.m_Texture &&
               std::memcmp(m_Hash.bytes, o.m_Hash.bytes, 16) == 0;
    }
};

template <class TransferFunction>
void Everything::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Enabled);
    TRANSFER(m_Byte);
    TRANSFER(m_Short);
    // One bool, one byte and one short fill four bytes exactly, so nothing is added here; the call
    // keeps the position aligned if these fields change.
    transfer.Align();
    TRANSFER(m_Int);
    TRANSFER(m_Unsigned);
    TRANSFER(m_Long);
    TRANSFER(m_Float);
    TRANSFER(m_Double);
    TRANSFER(m_Name);
    TRANSFER(m_Shorts);
    // Containers do not pad themselves. Three shorts take 4 + 6 = 10 bytes, so two zero bytes are
    // needed before the next field.
    transfer.Align();
    TRANSFER(m_Bytes);
    // A count and three bytes make 7, so one byte of padding follows.
    transfer.Align();
    TRANSFER(m_Names);
    TRANSFER(m_Map);
    TRANSFER(m_Set);
    TRANSFER(m_Texture);
    TRANSFER(m_Hash);
}

// The values are chosen to expose mistakes: negative numbers for sign extension, an unsigned value
// above the signed range, a name of 9 characters that needs padding, an empty string between
// others, and a map and a set given out of order.
Everything MakeEverything()
{
    Everything value;
    value.m_Enabled = true;
    value.m_Byte = 0xAB;
    value.m_Short = -2;
    value.m_Int = -123456;
    value.m_Unsigned = 0xDEADBEEF;
    value.m_Long = -0x123456789ALL;
    value.m_Float = 1.5f;
    value.m_Double = -2.25;
    value.m_Name = "bookstore";
    value.m_Shorts = {1, -1, 300};
    value.m_Bytes = {9, 8, 7};
    value.m_Names = {"a", "", "shelf"};
    value.m_Map = {{3, "three"}, {1, "one"}};
    value.m_Set = {5, 3};
    value.m_Texture = PPtr<Texture2D>(-12);
    for (int i = 0; i < 16; ++i)
        value.m_Hash.bytes[i] = static_cast<uint8_t>(0xF0 + i);
    return value;
}

// One field of any type, as a structure of its own.
template <class T>
struct Field
{
    static const char* GetTypeString() { return "Field"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value, "value");
    }
    // Value-initialised, so that numbers and bools start at zero instead of an undefined value.
    T value{};
};

struct Typeless
{
    static const char* GetTypeString() { return "Typeless"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.TransferTypeless(&count, "m_Data");
        // The buffer must be sized between the two calls: the first one has just delivered the
        // count, and the second writes into the buffer. A count of zero or less gives an empty
        // one.
        if constexpr (TransferFunction::kIsReading)
            data.resize(count > 0 ? static_cast<size_t>(count) : 0);
        // A null destination makes a read pass over the bytes, so that the field after them is
        // still found.
        transfer.TransferTypelessData(count, skip ? nullptr : data.data());
        TRANSFER(after);
    }
    int32_t count = 0;
    std::vector<uint8_t> data;
    bool skip = false;
    uint8_t after = 0;
};

// Copies the written bytes into a std::vector, so that tests can compare them with a literal list.
template <class T>
std::vector<uint8_t> Stored(T& value, uint32_t flags = kNoTransferInstructionFlags)
{
    DynamicArray<uint8_t> bytes = WriteToBytes(value, flags);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Values whose byte order the swapped reader reverses.
struct Values
{
    static const char* GetTypeString() { return "Values"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_Int);
        TRANSFER(m_Short);
        TRANSFER(m_Byte);
        // Four, two and one bytes make 7, so one byte of padding comes before the float.
        transfer.Align();
        TRANSFER(m_Float);
        TRANSFER(m_Shorts);
        TRANSFER(m_Name);
        TRANSFER(m_Reference);
    }
    int32_t m_Int = 0;
    uint16_t m_Short = 0;
    uint8_t m_Byte = 0;
    float m_Float = 0;
    std::vector<int16_t> m_Shorts;
    std::string m_Name;
    PPtr<Texture2D> m_Reference;
};

// Records translations and answers fixed pairs.
class TestIdentifierMapping : public LocalIdentifierMapping
{
public:
    LocalIdentifier InstanceIDToLocalIdentifier(int32_t instanceID) override
    {
        ++calls;
        LocalIdentifier identifier;
        // Instance 6 is the one ID with an answer, and the reverse lookup accepts just that pair.
        // Other IDs get a default identifier.
        if (instanceID == 6)
        {
            // File and path differ, and both 32-bit halves of the path are nonzero, so a lost or
            // exchanged part would change the stored bytes.
            identifier.m_FileID = 2;
            identifier.m_PathID = 0x0000000100000007LL;
        }
        return identifier;
    }
    int32_t LocalIdentifierToInstanceID(int32_t fileID, int64_t pathID) override
    {
        ++calls;
        return fileID == 2 && pathID == 0x0000000100000007LL ? 6 : 0;
    }
    // Counts lookups in both directions, so that a test can show that the mapping was asked
    // exactly as often as needed, or not at all.
    int calls = 0;
};

class InstalledIdentifierMapping : public testing::Test
{
protected:
    void SetUp() override { SetLocalIdentifierMapping(&m_Mapping); }
    // The mapping is global and points into this fixture, so it has to be removed before the
    // fixture is gone.
    void TearDown() override { SetLocalIdentifierMapping(nullptr); }
    TestIdentifierMapping m_Mapping;
};
}

TEST(BinaryTransfer, StringIsLengthBytesAndPadding)
{
    Field<std::string> empty;
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 0}), Stored(empty));
    Field<std::string> five;
    five.value = "abcde";
    // The count is the real length, 5, and does not include the three zero bytes that round the
    // characters up to 8.
    EXPECT_EQ((std::vector<uint8_t>{5, 0, 0, 0, 'a', 'b', 'c', 'd', 'e', 0, 0, 0}), Stored(five));
}

TEST(BinaryTransfer, ContainersAreCountThenElementsWithoutPadding)
{
    Field<std::vector<int16_t>> shorts;
    shorts.value = {1, -2, 3};
    // The count and three shorts give 10 bytes, and no padding follows.
    EXPECT_EQ((std::vector<uint8_t>{3, 0, 0, 0, 1, 0, 0xFE, 0xFF, 3, 0}), Stored(shorts));
    Field<std::map<int8_t, uint8_t>> map;
    map.value = {{2, 20}, {1, 10}};
    // The pairs are stored in the map's key order, not in the order they were given: 1 and 10 come
    // before 2 and 20.
    EXPECT_EQ((std::vector<uint8_t>{2, 0, 0, 0, 1, 10, 2, 20}), Stored(map));
}

TEST(BinaryTransfer, ReferenceWithoutFileReferencesCarriesTheInstanceID)
{
    Field<PPtr<Texture2D>> reference;
    reference.value = PPtr<Texture2D>(-12);
    const std::vector<uint8_t> stored = Stored(reference);
    // -12 is 0xFFFFFFF4, lowest byte first. The eight bytes after it, where the path ID would be,
    // are zero.
    EXPECT_EQ((std::vector<uint8_t>{0xF4, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}), stored);
    Field<PPtr<Texture2D>> back;
    DynamicArray<uint8_t> bytes;
    bytes.assign(stored.begin(), stored.end());
    ReadFromBytes<BinaryReadTransfer>(back, bytes);
    EXPECT_EQ(-12, back.value.GetInstanceID());
}

TEST_F(InstalledIdentifierMapping, ReferenceWithFileReferencesIsTheFileAndPathID)
{
    Field<PPtr<Texture2D>> reference;
    reference.value = PPtr<Texture2D>(6);
    DynamicArray<uint8_t> bytes = WriteToBytes(reference, kTransferFileReferences);
    // File ID 2, then the path ID 0x0000000100000007 lowest byte first: 7 in its low half and 1 in
    // its high half.
    const std::vector<uint8_t> expected = {2, 0, 0, 0, 7, 0, 0, 0, 1, 0, 0, 0};
    EXPECT_EQ(expected, std::vector<uint8_t>(bytes.begin(), bytes.end()));

    Field<PPtr<Texture2D>> back;
    ReadFromBytes<BinaryReadTransfer>(back, bytes, kTransferFileReferences);
    EXPECT_EQ(6, back.value.GetInstanceID());
    // One lookup for the write and one for the read.
    EXPECT_EQ(2, m_Mapping.calls);
}

TEST_F(InstalledIdentifierMapping, NullReferenceIsStoredAsZerosInBothModes)
{
    for (uint32_t flags : {uint32_t(kNoTransferInstructionFlags), uint32_t(kTransferFileReferences)})
    {
        Field<PPtr<Texture2D>> reference;
        DynamicArray<uint8_t> bytes = WriteToBytes(reference, flags);
        EXPECT_EQ(std::vector<uint8_t>(12, 0), std::vector<uint8_t>(bytes.begin(), bytes.end()));
        Field<PPtr<Texture2D>> back;
        // Starts from another ID, so that the zero checked below must come from the read.
        back.value = PPtr<Texture2D>(99);
        ReadFromBytes<BinaryReadTransfer>(back, bytes, flags);
        EXPECT_EQ(0, back.value.GetInstanceID());
    }
    // A null reference is settled without asking the mapping, even when file references are on.
    EXPECT_EQ(0, m_Mapping.calls);
}

TEST(BinaryTransfer, Hash128IsItsSixteenBytesInOrder)
{
    Field<Hash128> hash;
    for (int i = 0; i < 16; ++i)
        hash.value.bytes[i] = static_cast<uint8_t>(i + 1);
    const std::vector<uint8_t> stored = Stored(hash);
    // The sixteen bytes stand alone, with no count in front.
    ASSERT_EQ(16u, stored.size());
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(i + 1, stored[i]);
}

TEST(BinaryTransfer, TypelessBlockIsCountBytesAndPadding)
{
    Typeless block;
    block.count = 3;
    block.data = {1, 2, 3};
    block.after = 9;
    // Three bytes after the count leave one byte of padding before the field that follows.
    EXPECT_EQ((std::vector<uint8_t>{3, 0, 0, 0, 1, 2, 3, 0, 9}), Stored(block));
    Typeless empty;
    empty.after = 9;
    // With no bytes there is nothing to pad, so the next field comes directly after the count.
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 0, 9}), Stored(empty));
}

TEST(BinaryTransfer, TypelessBlockReadWithoutDestinationSkipsItsBytes)
{
    DynamicArray<uint8_t> bytes = MakeBytes({5, 0, 0, 0, 1, 2, 3, 4, 5, 0, 0, 0, 42});
    Typeless block;
    block.skip = true;
    const ReadResult result = ReadFromBytes<BinaryReadTransfer>(block, bytes);
    EXPECT_EQ(5, block.count);
    EXPECT_EQ(42, block.after);
    // 4 for the count, 5 skipped bytes, 3 of padding and 1 for the last field. The padding is
    // skipped along with the block.
    EXPECT_EQ(13u, result.consumed);
    EXPECT_FALSE(result.outOfBounds);
}

TEST(BinaryTransfer, EveryKindOfFieldSurvivesAWriteAndARead)
{
    Everything written = MakeEverything();
    DynamicArray<uint8_t> bytes = WriteToBytes(written);
    Everything read;
    // An entry that the written object lacks, so a read that merged into the map instead of
    // replacing it would fail the comparison.
    read.m_Map = {{7, "stale"}};
    const ReadResult result = ReadFromBytes<BinaryReadTransfer>(read, bytes);
    EXPECT_TRUE(read == written);
    EXPECT_EQ(bytes.size(), result.consumed);
    EXPECT_FALSE(result.outOfBounds);
}

TEST(BinaryTransfer, ContainersReadFromAStreamStraddlingBlockEdges)
{
    Field<std::vector<std::string>> names;
    // Lengths run from 0 to 12 and start over, so counts and characters meet the block edges at
    // many different offsets.
    for (int i = 0; i < 100; ++i)
        names.value.push_back(std::string(static_cast<size_t>(i % 13), static_cast<char>('a' + i % 26)));
    DynamicArray<uint8_t> bytes = WriteToBytes(names);
    // Guards the test itself: with less data the strings might not cross enough block edges to
    // prove anything.
    ASSERT_GT(bytes.size(), 3 * MemoryCacheReader::kCacheSize);
    Field<std::vector<std::string>> back;
    ReadFromBytes<BinaryReadTransfer>(back, bytes);
    EXPECT_EQ(names.value, back.value);
}

TEST(BinaryTransfer, StoredBoolOtherThanZeroOrOneReadsAsTrue)
{
    DynamicArray<uint8_t> bytes = MakeBytes({2});
    Field<bool> flag;
    ReadFromBytes<BinaryReadTransfer>(flag, bytes);
    // The stored 2 is not a valid representation of a bool, so the read has to turn nonzero into
    // true instead of copying the byte.
    EXPECT_TRUE(flag.value);
}

TEST(BinaryTransfer, SetReadCollapsesEqualElements)
{
    // A count of 3 followed by 5, 3 and 5. The repeated 5 is read but adds no element, and the 1
    // held before is gone.
    DynamicArray<uint8_t> bytes = MakeBytes({3, 0, 0, 0, 5, 0, 0, 0, 3, 0, 0, 0, 5, 0, 0, 0});
    Field<std::set<int32_t>> set;
    set.value = {1};
    ReadFromBytes<BinaryReadTransfer>(set, bytes);
    EXPECT_EQ((std::set<int32_t>{3, 5}), set.value);
}

TEST(BinaryTransfer, EmptyDynamicArrayTakesTheReadersMemoryLabel)
{
    DynamicArray<uint8_t> bytes = MakeBytes({2, 0, 0, 0, 1, 2});
    Field<DynamicArray<uint8_t>> array;
    ReadFromBytes<BinaryReadTransfer>(array, bytes);
    ASSERT_EQ(2u, array.value.size());
    EXPECT_EQ(kMemSerializationId, array.value.get_memory_label());
}

// Objects are read again and again: a container that already holds elements
// ends with exactly the stored ones, whether it held fewer, as many or more.
template <class Container>
void ExpectReadReplacesHeldElements(const Container& stored, typename Container::value_type filler)
{
    Field<Container> written;
    written.value = stored;
    const DynamicArray<uint8_t> bytes = WriteToBytes(written);
    // The stored container must not be empty, since size() - 1 would then wrap round to a huge
    // count. For three elements the held sizes are 0, 2, 3 and 5.
    for (size_t held : {size_t(0), stored.size() - 1, stored.size(), stored.size() + 2})
    {
        Field<Container> read;
        // The filler should differ from the stored elements, or leftovers could pass for values
        // that were read.
        read.value.assign(held, filler);
        const ReadResult result = ReadFromBytes<BinaryReadTransfer>(read, bytes);
        EXPECT_EQ(stored, read.value) << "held " << held;
        EXPECT_EQ(bytes.size(), result.consumed) << "held " << held;
    }
}

TEST(BinaryTransfer, ArraysReplaceTheElementsTheContainersHeld)
{
    ExpectReadReplacesHeldElements(std::vector<int32_t>{4, -5, 6}, 9);
    ExpectReadReplacesHeldElements(std::string("abcdefghi"), 'z');
    ExpectReadReplacesHeldElements(std::vector<double>{0.5, -2.25}, 1.0);
}

TEST(SwappedBinaryReadTransfer, ReversesEveryMultiByteValue)
{
    DynamicArray<uint8_t> bytes = MakeBytes({
        0x01, 0x02, 0x03, 0x04,                                  // m_Int
        0x0A, 0x0B, 0x0C, 0x00,                                  // m_Short, m_Byte, padding
        0x3F, 0xC0, 0x00, 0x00,                                  // 1.5f
        0x00, 0x00, 0x00, 0x02, 0x00, 0x01, 0xFF, 0xFE,          // two shorts
        0x00, 0x00, 0x00, 0x03, 'a', 'b', 'c', 0x00,             // "abc"
        0xFF, 0xFF, 0xFF, 0xF4, 1, 2, 3, 4, 5, 6, 7, 8,          // reference -12
    });
    Values swapped;
    const ReadResult result = ReadFromBytes<SwappedBinaryReadTransfer>(swapped, bytes);
    EXPECT_EQ(0x01020304, swapped.m_Int);
    EXPECT_EQ(0x0A0B, swapped.m_Short);
    EXPECT_EQ(0x0C, swapped.m_Byte);
    EXPECT_EQ(1.5f, swapped.m_Float);
    EXPECT_EQ((std::vector<int16_t>{1, -2}), swapped.m_Shorts);
    EXPECT_EQ("abc", swapped.m_Name);
    // Without file references the instance ID comes from the first four bytes alone; the eight
    // that follow are consumed and have no effect, although they are not zero here.
    EXPECT_EQ(-12, swapped.m_Reference.GetInstanceID());
    EXPECT_EQ(bytes.size(), result.consumed);

    Values plain;
    ReadFromBytes<BinaryReadTransfer>(plain, bytes);
    // Just the first field is checked. Read without swapping, the count of m_Shorts becomes
    // 0x02000000, far beyond the data, so the later fields cannot arrive.
    EXPECT_EQ(0x04030201, plain.m_Int);
}

TEST(SwappedBinaryReadTransfer, PathIDIsReversedAsAWhole)
{
    struct CountingMapping : LocalIdentifierMapping
    {
        LocalIdentifier InstanceIDToLocalIdentifier(int32_t) override { return LocalIdentifier(); }
        int32_t LocalIdentifierToInstanceID(int32_t fileID, int64_t pathID) override
        {
            seenFileID = fileID;
            seenPathID = pathID;
            return 1;
        }
        int32_t seenFileID = 0;
        int64_t seenPathID = 0;
    } mapping;
    SetLocalIdentifierMapping(&mapping);
    DynamicArray<uint8_t> bytes = MakeBytes({0, 0, 0, 3, 1, 2, 3, 4, 5, 6, 7, 8});
    Field<PPtr<Texture2D>> reference;
    ReadFromBytes<SwappedBinaryReadTransfer>(reference, bytes, kTransferFileReferences | kTransferSwapByteOrder);
    // The mapping is a local of this test, so the global pointer must be cleared before it goes
    // out of scope.
    SetLocalIdentifierMapping(nullptr);
    EXPECT_EQ(3, mapping.seenFileID);
    // The eight bytes are reversed together. Reversing each 32-bit half on its own would give
    // 0x0506070801020304.
    EXPECT_EQ(0x0102030405060708LL, mapping.seenPathID);
}

// Counts and lengths that cannot be right stop the read before any resize.
TEST(BinaryTransfer, ImpossibleCountsAreRejectedBeforeResizing)
{
    struct Case
    {
        const char* what;
        std::initializer_list<uint8_t> bytes;
    };
    // The lengths are -1, then 9 with four characters left, then 0x7FFFFFFF with nothing left. The
    // first would turn into a huge size if it were treated as unsigned.
    const Case cases[] = {
        {"negative string length", {0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b', 'c', 'd'}},
        {"string longer than the window", {0x09, 0, 0, 0, 'a', 'b', 'c', 'd'}},
        {"huge string length", {0xFF, 0xFF, 0xFF, 0x7F}},
    };
    for (const Case& c : cases)
    {
        DynamicArray<uint8_t> bytes = MakeBytes(c.bytes);
        Field<std::string> text;
        text.value = "kept";
        LogCapture log;
        const ReadResult result = ReadFromBytes<BinaryReadTransfer>(text, bytes);
        EXPECT_EQ("kept", text.value) << c.what;
        EXPECT_TRUE(result.outOfBounds) << c.what;
        // The count itself has been read, but nothing after it.
        EXPECT_EQ(4u, result.consumed) << c.what;
        EXPECT_EQ(1u, log.Count(kCorruptedMemoryStream)) << c.what;
    }
}

TEST(BinaryTransfer, ElementCountIsCheckedAgainstTheElementsMinimumSize)
{
    // Three int32 elements need 12 bytes; only 8 are left.
    DynamicArray<uint8_t> bytes = MakeBytes({3, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0});
    Field<std::vector<int32_t>> ints;
    ints.value = {7};
    EXPECT_TRUE(ReadFromBytes<BinaryReadTransfer>(ints, bytes).outOfBounds);
    // The rejected count leaves the held element in place, because the check comes before the
    // vector is touched.
    EXPECT_EQ(std::vector<int32_t>{7}, ints.value);

    // Two references need 24 bytes.
    DynamicArray<uint8_t> references = MakeBytes({2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    Field<std::map<int32_t, PPtr<Texture2D>>> map;
    map.value[1] = PPtr<Texture2D>(4);
    EXPECT_TRUE(ReadFromBytes<SwappedBinaryReadTransfer>(map, references).outOfBounds);
    EXPECT_EQ(1u, map.value.size());
}

TEST(BinaryTransfer, CountsAreBoundByTheObjectsWindowNotTheFile)
{
    // The stream continues past the object, but the object's window ends after 6 bytes.
    DynamicArray<uint8_t> bytes = MakeBytes({4, 0, 0, 0, 'a', 'b', 'c', 'd', 0, 0, 0, 0});
    MemoryCacheReader reader(bytes);
    BinaryReadTransfer transfer(kNoTransferInstructionFlags, kMemSerializationId);
    // Six bytes of window leave two after the count, too few for the four characters, although the
    // stream itself holds all of them.
    transfer.GetCachedReader().InitRead(reader, 0, 6);
    Field<std::string> text;
    LogCapture log;
    transfer.Transfer(text, "Base");
    EXPECT_TRUE(text.value.empty());
    EXPECT_TRUE(transfer.GetCachedReader().IsOutOfBounds());
    transfer.GetCachedReader().End();
    EXPECT_EQ(1u, log.Count(kCorruptedMemoryStream));
}

TEST(BinaryTransfer, ImpossibleTypelessCountLeavesTheCountUnchanged)
{
    // A count of -2, and a count of 3 with two bytes left.
    for (std::initializer_list<uint8_t> stored :
         {std::initializer_list<uint8_t>{0xFE, 0xFF, 0xFF, 0xFF, 1, 2}, std::initializer_list<uint8_t>{3, 0, 0, 0, 1, 2}})
    {
        DynamicArray<uint8_t> bytes = MakeBytes(stored);
        Typeless block;
        // Differs from both stored counts and from the default, so finding it unchanged shows that
        // the rejected count was not assigned.
        block.count = 1;
        LogCapture log;
        const ReadResult result = ReadFromBytes<BinaryReadTransfer>(block, bytes);
        EXPECT_EQ(1, block.count);
        EXPECT_TRUE(result.outOfBounds);
        // The stream still has bytes after the count, but once the read has failed they must not
        // end up in later fields.
        EXPECT_EQ(0, block.after);
        EXPECT_EQ(1u, log.Count(kCorruptedMemoryStream));
    }
}

TEST(BinaryTransfer, ReadPastTheObjectYieldsZerosAndStops)
{
    DynamicArray<uint8_t> bytes = MakeBytes({1, 0});
    Field<int32_t> value;
    value.value = 5;
    LogCapture log;
    const ReadResult result = ReadFromBytes<BinaryReadTransfer>(value, bytes);
    // A plain value that does not fit is set to zero and does not keep its old 5, unlike a
    // container whose count is rejected.
    EXPECT_EQ(0, value.value);
    EXPECT_TRUE(result.outOfBounds);
    // The two bytes that were there do not count as consumed, as the value needed four.
    EXPECT_EQ(0u, result.consumed);
    // Past the window and past the stream: both are reported.
    EXPECT_EQ(2u, log.Count(kCorruptedMemoryStream));
}

namespace
{
// Asks the version question the way class code does, after its SetVersion.
struct AsksForOlderVersion
{
    DECLARE_SERIALIZE(AsksForOlderVersion)
    int32_t m_Value = 3;
    int calls = 0;
    bool sawOlder = false;
};

template <class TransferFunction>
void AsksForOlderVersion::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(5);
    ++calls;
    // The class has declared version 5, so a transfer that really compared versions would answer
    // yes to 32767. The result is gathered over all calls, and one yes is enough to fail the test.
    sawOlder = sawOlder || transfer.IsVersionOlderThan(32767);
    TRANSFER(m_Value);
}
}  // namespace

TEST(TransferVersionQuery, OnlyTheConvertingReadMeetsOlderVersions)
{
    AsksForOlderVersion value;
    DynamicArray<uint8_t> bytes = WriteToBytes(value);
    ReadFromBytes<BinaryReadTransfer>(value, bytes);
    ReadFromBytes<SwappedBinaryReadTransfer>(value, bytes);
    TypeTree tree;
    GenerateTypeTree(value, tree, kNoTransferInstructionFlags);
    PPtrRemapTransfer remap(kNoTransferInstructionFlags, false);
    remap.Transfer(value, "Base");
    // The write, the plain read, the swapped read, the type tree and the remap make five calls, so
    // each of these transfers has run the class's Transfer. It has nothing to do with the version
    // number.
    EXPECT_EQ(5, value.calls);
    EXPECT_FALSE(value.sawOlder);
}

namespace
{
// Reads its value as a whole object of its own, the way a class's virtual
// read does, inside the whole-object read of its holder.
struct HoldsAWholeObject
{
    static const char* GetTypeString() { return "HoldsAWholeObject"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_Before);
        // Decided at compile time for each transfer. Those without TransferObject treat the member
        // as an ordinary field, and both ways must cover the same bytes, or the written form could
        // not be read back.
        if constexpr (requires { transfer.TransferObject(m_Held); })
            transfer.TransferObject(m_Held);
        else
            TRANSFER(m_Held);
        TRANSFER(m_After);
    }
    int32_t m_Before = 0;
    Everything m_Held;
    int16_t m_After = 0;

    bool operator==(const HoldsAWholeObject& o) const
    {
        return m_Before == o.m_Before && m_Held == o.m_Held && m_After == o.m_After;
    }
};

struct WindowRead
{
    // What a read leaves behind: the value, the end position, the corruption flag and the number
    // of corruption reports. Two reads are taken as equal when all four agree.
    HoldsAWholeObject value;
    size_t end = 0;
    bool outOfBounds = false;
    size_t reports = 0;
};

// Reads [0, windowSize) of bytes from a stream of the given block size (0:
// resident in memory), field by field or as a whole object.
template <bool kSwap>
WindowRead ReadWindow(const DynamicArray<uint8_t>& bytes, size_t blockSize, size_t windowSize, bool wholeObject)
{
    TestBlockCacher blocks(bytes, blockSize);
    MemoryCacheReader memory(bytes);
    // The cast gives both branches the common base type. A block size of 0 picks the reader that
    // has all bytes in memory.
    CacheReaderBase& cacher = blockSize == 0 ? static_cast<CacheReaderBase&>(memory) : blocks;
    StreamedBinaryRead<kSwap> transfer(kNoTransferInstructionFlags, kMemSerializationId);
    transfer.GetCachedReader().InitRead(cacher, 0, windowSize);
    WindowRead read;
    // The capture has to start before the transfer runs, or its corruption reports would be
    // missed.
    LogCapture log;
    if (wholeObject)
        transfer.TransferObject(read.value);
    else
        transfer.Transfer(read.value, "Base");
    // The flag is taken before End() closes the read.
    read.outOfBounds = transfer.GetCachedReader().IsOutOfBounds();
    read.end = transfer.GetCachedReader().End();
    read.reports = log.Count(kCorruptedMemoryStream);
    // Whatever blocks the read had locked must be released by now, even when the window ended in
    // the middle of a field.
    EXPECT_EQ(0, blocks.lockedNow);
    return read;
}

template <bool kSwap>
void ExpectWholeObjectReadsMatchFieldByField(const DynamicArray<uint8_t>& bytes)
{
    // Blocks of 4, 8 and 12 bytes put edges inside strings, arrays and 8-byte values; 64 leaves
    // longer stretches without one.
    for (size_t blockSize : {size_t(0), size_t(4), size_t(8), size_t(12), size_t(64)})
    {
        // Both ends are included: an empty window, where even the first field fails, and the full
        // one, where nothing does in the plain read.
        for (size_t windowSize = 0; windowSize <= bytes.size(); ++windowSize)
        {
            const WindowRead fields = ReadWindow<kSwap>(bytes, blockSize, windowSize, false);
            const WindowRead whole = ReadWindow<kSwap>(bytes, blockSize, windowSize, true);
            const std::string where =
                "block size " + std::to_string(blockSize) + ", window " + std::to_string(windowSize);
            // The field-by-field read is the yardstick here, not the written object, since a read
            // that was cut short cannot give that back.
            EXPECT_TRUE(whole.value == fields.value) << where;
            EXPECT_EQ(fields.end, whole.end) << where;
            EXPECT_EQ(fields.outOfBounds, whole.outOfBounds) << where;
            EXPECT_EQ(fields.reports, whole.reports) << where;
        }
    }
}
}  // namespace

// The whole-object read keeps its cursor in a copy and runs every slow path
// (block edges, the bulk and element-wise containers, the window end) on
// the transfer it copied: values, end position, the corruption flag and its
// reports must be those of the plain field-by-field read at every cut, in
// blocks of every size, with an object read whole inside another.
TEST(BinaryTransfer, WholeObjectReadMatchesFieldByFieldAtEveryCut)
{
    HoldsAWholeObject written;
    written.m_Before = 77;
    written.m_Held = MakeEverything();
    // 40 characters and 30 shorts, or 60 bytes, are longer than the small blocks, so these
    // containers must be read across several edges.
    written.m_Held.m_Name = std::string(40, 'n');
    written.m_Held.m_Shorts.assign(30, 5);
    written.m_After = -9;
    const DynamicArray<uint8_t> bytes = WriteToBytes(written);

    // A complete read is first compared with the written object. Without this, the comparisons
    // below would also pass if both ways of reading were wrong in the same way.
    const WindowRead whole = ReadWindow<false>(bytes, 8, bytes.size(), true);
    EXPECT_TRUE(whole.value == written);
    EXPECT_EQ(bytes.size(), whole.end);
    EXPECT_FALSE(whole.outOfBounds);

    ExpectWholeObjectReadsMatchFieldByField<false>(bytes);
    // The bytes were not written swapped, so counts such as 40 read as 0x28000000 and are
    // rejected. This takes both ways of reading through the failure path, where they must still
    // agree.
    ExpectWholeObjectReadsMatchFieldByField<true>(bytes);
}
