// Persistent references held as pointers, and reference records read in place
// from a resource image.
#include <gtest/gtest.h>

#include <climits>

#include "Tests/Support/LogCapture.h"
#include "ObjectTestClasses.h"
#include "RecordingPersistentManager.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/DirectReference.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Objects/ReferencesInPlace.h"
#include "ObjectTransferRunner.h"

namespace
{
// The single Transfer template serves writing, reading, type trees and remapping, so the order of
// its two calls is the stored layout. The two fields carry different flags so that the tests can
// tell them apart.
struct Holder
{
    DirectReference<TestObject> target;
    // Starts with the default memory label, which a read is expected to replace.
    DynamicArray<DirectReference<TestObject>> list{kMemDefaultId};

    static const char* GetTypeString() { return "Holder"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(target, "target", kMetaParentReference);
        transfer.Transfer(list, "list", kMetaFollowedHierarchyReference);
    }
};

// Takes int literals to spare a cast for each byte. Only the low eight bits of a value are kept.
std::vector<uint8_t> Bytes(std::initializer_list<int> values)
{
    std::vector<uint8_t> bytes;
    for (int value : values)
        bytes.push_back(static_cast<uint8_t>(value));
    return bytes;
}

// Appends the value's bytes as they lie in memory, in the host's byte order, so T must be a plain
// type without pointers or padding.
template <class T>
void Append(std::vector<uint8_t>& bytes, T value)
{
    const uint8_t* begin = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), begin, begin + sizeof(T));
}
}  // namespace

using DirectReferences = PersistentManagerFixture;

TEST_F(DirectReferences, WriteTheInstanceIDAndReadBackTheObject)
{
    ScopedObject a(ProduceObject<TestObject>());
    // An object of a derived class is a valid target for a reference to its base.
    ScopedObject b(ProduceObject<DerivedTestObject>());
    Holder holder;
    holder.target = static_cast<TestObject*>(a.object);
    holder.list.push_back(static_cast<TestObject*>(b.object));
    holder.list.push_back(nullptr);

    const std::vector<uint8_t> written = WriteStored(holder);
    // A reference takes 12 bytes, 4 for the file ID and 8 for the path ID. The list adds a 4-byte
    // count and two references: 12 + 4 + 24 = 40.
    ASSERT_EQ(12u + 4 + 2 * 12, written.size());
    int32_t storedFileID = 0;
    // Starts at -1 because the expected value is 0, so that a copy that did nothing would fail.
    int64_t storedPathID = -1;
    std::memcpy(&storedFileID, written.data(), 4);
    std::memcpy(&storedPathID, written.data() + 4, 8);
    // Without the file reference flag the instance ID itself goes into the file ID field and the
    // path ID stays zero.
    EXPECT_EQ(a.object->GetInstanceID(), storedFileID);
    EXPECT_EQ(0, storedPathID);

    Holder read;
    EXPECT_TRUE(ReadStored(read, written, kNoTransferInstructionFlags, kMemTempAllocId).atEnd);
    EXPECT_EQ(a.object, read.target.Get());
    ASSERT_EQ(2u, read.list.size());
    EXPECT_EQ(b.object, read.list[0].Get());
    // A null reference keeps its place in the list.
    EXPECT_EQ(nullptr, read.list[1].Get());
    // The list took the label handed to the read, not the one it was created with.
    EXPECT_EQ(kMemTempAllocId, read.list.get_memory_label());
}

TEST_F(DirectReferences, FileReferencesResolveThroughThePersistentManager)
{
    // File ID 0 means the file being read, and 1 means the first entry of its list of externals.
    manager.SetFileBeingRead("level0", {"sharedassets0.assets"});
    const int32_t local = manager.AddStoredObject("level0", 5, TestObject::kClassID);
    const int32_t external = manager.AddStoredObject("sharedassets0.assets", 9, TestObject::kClassID);

    // The target is file 0, path 5. Then come a count of 1 and the list's entry, file 1, path 9.
    std::vector<uint8_t> bytes;
    Append<int32_t>(bytes, 0);
    Append<int64_t>(bytes, 5);
    Append<int32_t>(bytes, 1);
    Append<int32_t>(bytes, 1);
    Append<int64_t>(bytes, 9);
    Holder read;
    ReadStored(read, bytes, kTransferFileReferences);
    ASSERT_NE(nullptr, read.target.Get());
    EXPECT_EQ(local, read.target->GetInstanceID());
    ASSERT_EQ(1u, read.list.size());
    ASSERT_NE(nullptr, read.list[0].Get());
    EXPECT_EQ(external, read.list[0]->GetInstanceID());
    // Resolving the references produced these two objects and no ScopedObject holds them, so the
    // test destroys them itself.
    DestroySingleObject(read.target);
    DestroySingleObject(read.list[0]);
}

TEST_F(DirectReferences, AReferenceToAnotherClassIsClearedWithAnError)
{
    ScopedObject other(ProduceObject<TestObject>());
    std::vector<uint8_t> bytes;
    // The ID finds a live object, but it is a TestObject and not the derived class that the
    // reference requires.
    Append<int32_t>(bytes, other.object->GetInstanceID());
    Append<int64_t>(bytes, 0);
    DirectReference<DerivedTestObject> reference;
    LogCapture log;
    ReadStored(reference, bytes);
    EXPECT_EQ(nullptr, reference.Get());
    // The ASSERT guards the access to the first entry below.
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ(kLogModeError, log.Entries()[0].mode);
}

TEST_F(DirectReferences, TypeTreeAndRemap)
{
    // The type name in stored data is PPtr, whatever the C++ template is called.
    EXPECT_STREQ("PPtr<DerivedTestObject>", DirectReference<DerivedTestObject>::GetTypeString());

    Holder holder;
    // Child nodes carry the flags of their field: 0x10001 throughout the target, 0x10041
    // throughout the list.
    const std::vector<std::string> expected = {
        "Base Holder 0",
        " target PPtr<TestObject> 0x10001",
        "  m_FileID int 0x10001",
        "  m_PathID SInt64 0x10001",
        " list vector 0x10041",
        "  Array Array 0x10041",
        "   size int 0x10041",
        "   data PPtr<TestObject> 0x10041",
        "    m_FileID int 0x10041",
        "    m_PathID SInt64 0x10041",
    };
    EXPECT_EQ(expected, DescribeTypeTreeOf(holder));

    ScopedObject from(ProduceObject<TestObject>());
    ScopedObject to(ProduceObject<TestObject>());
    holder.target = static_cast<TestObject*>(from.object);
    holder.list.push_back(static_cast<TestObject*>(from.object));
    std::vector<uint32_t> flagsSeen;
    RemapReferences(holder,
                    [&](int32_t id, TransferMetaFlags flags)
                    {
                        flagsSeen.push_back(MetaFlagBits(flags));
                        // An ID that is not to be replaced is returned as it came.
                        return id == from.object->GetInstanceID() ? to.object->GetInstanceID() : id;
                    });
    EXPECT_EQ(to.object, holder.target.Get());
    EXPECT_EQ(to.object, holder.list[0].Get());
    // One visit for each reference, in transfer order, with the flags of the field it belongs to.
    EXPECT_EQ((std::vector<uint32_t>{0x10001, 0x10041}), flagsSeen);
}

TEST(ReferencesInPlace, RangesMustLieInsideTheImage)
{
    struct Case
    {
        size_t imageSize;
        int64_t offset, count;
        size_t recordSize;
        bool inside;
    };
    // Eight records of 12 bytes take 96, so offset 4 ends at 100 and offset 5 at 101. In the
    // overflow case the product wraps to 2^64 - 16, and adding the offset of 16 gives 0, which
    // would seem to fit. The check must therefore not rely on the wrapped product.
    const Case cases[] = {
        {100, 0, 8, 12, true},
        {100, 4, 8, 12, true},  // ends exactly at the end
        {100, 5, 8, 12, false},
        {100, 100, 0, 12, true},  // empty at the end
        {100, 101, 0, 12, false},
        {100, -1, 1, 12, false},
        {100, 0, -1, 12, false},
        {100, INT32_MAX, INT32_MAX, 16, false},
        {SIZE_MAX, 16, INT64_MAX, 16, false},  // count x size overflows 64 bits
        {0, 0, 0, 16, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.inside, IsRangeInsideImage(c.imageSize, c.offset, c.count, c.recordSize))
            << c.imageSize << " " << c.offset << " " << c.count;
}

TEST(ReferencesInPlace, SwappedRecordsReverseEachValue)
{
    // Big-endian data: the file ID 7 in four bytes, then the path ID in eight.
    const std::vector<uint8_t> record = Bytes({0, 0, 0, 7, 1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(7, ReadStoredReference(record.data(), kTransferSwapByteOrder));
    // The same bytes taken in the order of a little-endian host.
    EXPECT_EQ(0x07000000, ReadStoredReference(record.data(), 0));

    // This test has no fixture, so it installs the mapping itself and clears it again before the
    // local manager goes away.
    RecordingPersistentManager manager;
    SetLocalIdentifierMapping(&manager);
    ReadStoredReference(record.data(), kTransferSwapByteOrder | kTransferFileReferences);
    SetLocalIdentifierMapping(nullptr);
    // The logged call shows both values as the mapping received them, each reversed within its own
    // width. Swapping the 12 bytes as one block would have mixed them.
    EXPECT_EQ((std::vector<std::string>{"LocalIdentifierToInstanceID 7 0x102030405060708"}), manager.calls);
}

TEST(ReferencesInPlace, ARangeOutsideTheImageFailsTheRead)
{
    std::vector<uint8_t> stream;
    // The array is stored as a count of 3 and an offset of 8 into the image.
    Append<int32_t>(stream, 3);
    Append<int32_t>(stream, 8);
    StoredWindow window(stream);
    InPlaceBinaryRead reader;
    window.Attach(reader);
    // Three records of 12 bytes from offset 8 end at 8 + 36 = 44, past this image of 40 bytes.
    reader.ArmArrayInPlace(std::vector<uint8_t>(40, 0));
    int32_t count = 0, offset = 0;
    ASSERT_TRUE(reader.ConsumeArrayInPlace(count, offset));
    EXPECT_FALSE(reader.ConsumeArrayInPlace(count, offset));  // the mode is used up

    LogCapture log;
    int visited = 0;
    EXPECT_FALSE(
        ReadRecordsInPlace(reader, count, offset, kStoredReferenceSize, [&](int32_t, const uint8_t*) { ++visited; }));
    // The first two records would have fitted, yet none is visited: the range is checked as a
    // whole before the first one.
    EXPECT_EQ(0, visited);
    EXPECT_TRUE(reader.GetCachedReader().IsOutOfBounds());
    // The range is refused, then the read reports the file as corrupted.
    EXPECT_EQ(2u, log.Entries().size());
    window.Detach(reader);

    InPlaceBinaryRead fits;
    // At 44 bytes the same range ends exactly at the end of the image and is accepted. The counter
    // is still zero here, so it ends at 3.
    fits.ArmArrayInPlace(std::vector<uint8_t>(44, 0));
    EXPECT_TRUE(ReadRecordsInPlace(fits, 3, 8, kStoredReferenceSize, [&](int32_t, const uint8_t*) { ++visited; }));
    EXPECT_EQ(3, visited);
}
