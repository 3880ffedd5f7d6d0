// StreamedResource's stored form in every transfer kind: the bytes, the type
// tree, the byte-swapped read, an older layout through the converting read,
// and a remap pass with nothing to visit.
#include <gtest/gtest.h>

#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/StreamedResourceTraits.h"
#include "Runtime/Serialize/Transfer.h"
#include "Tests/Runtime/Numerics/TypeTreeLines.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"

namespace
{
// The offset has a bit set in each 32-bit half, so a read that loses a half or exchanges the two
// gives a different value. Tests also call this again to get an untouched expected value.
StreamedResource MakeResource()
{
    StreamedResource resource;
    resource.m_Source = "sharedassets0.resource";
    resource.m_Offset = 0x0000000100000010ull;
    resource.m_Size = 0x20;
    return resource;
}

// What an older layout stored: no offset, and the size in 32 bits.
struct NarrowStreamedResource
{
    // Reports the name of the current type, so the stored and the current layout differ in their
    // fields and not in the name of the root.
    static const char* GetTypeString() { return "StreamedResource"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_Source);
        TRANSFER(m_Size);
    }
    std::string m_Source = "level1.resource";
    // Stored as a 32-bit unsigned value while the current field is a UInt64, so 77 can arrive only
    // by way of a type conversion and not by a plain copy.
    uint32_t m_Size = 77;
};

class NothingToVisit final : public GenerateIDFunctor
{
public:
    int32_t MapInstanceID(int32_t instanceID, TransferMetaFlags) override
    {
        // The ID is returned unchanged, so a visit would leave no trace in the data; this count is
        // what reveals one.
        ++calls;
        return instanceID;
    }
    int calls = 0;
};
}  // namespace

TEST(StreamedResourceTransfer, SourceThenOffsetAndSizeAsEightByteValues)
{
    StreamedResource resource = MakeResource();
    const DynamicArray<uint8_t> bytes = WriteToBytes(resource);
    // 4 + 22 characters + 2 padding, then two 8-byte values.
    ASSERT_EQ(44u, bytes.size());
    // The first four bytes hold the character count with its low byte first, so 22 stands in byte
    // 0 and the text starts at byte 4. It ends before byte 26, the first of the two padding bytes.
    EXPECT_EQ(22, bytes[0]);
    EXPECT_EQ('s', bytes[4]);
    EXPECT_EQ(0, bytes[26]);
    // Bytes 28 to 35 are the offset, low byte first: 0x10 from the lower half, then 1 from the
    // upper half. The last eight bytes are the size, 0x20.
    EXPECT_EQ((std::vector<uint8_t>{0x10, 0, 0, 0, 1, 0, 0, 0, 0x20, 0, 0, 0, 0, 0, 0, 0}),
              std::vector<uint8_t>(bytes.begin() + 28, bytes.end()));

    StreamedResource read;
    EXPECT_EQ(44u, ReadFromBytes<BinaryReadTransfer>(read, bytes).consumed);
    EXPECT_EQ(resource, read);
}

TEST(StreamedResourceTransfer, TypeTreeNamesTheFieldsAndTheirSizes)
{
    StreamedResource resource;
    TypeTree tree;
    GenerateTypeTree(resource, tree, kNoTransferInstructionFlags);
    // The text has no fixed length, so the string and the root have size -1. The array inside the
    // string carries the alignment, which shows as 0x8000 on both nodes above it; the two 8-byte
    // fields add no flags.
    const std::vector<std::string> expected = {
        "0 StreamedResource Base -1 0x8000 v1",
        "1 string m_Source -1 0x8000 v1",
        "2 Array Array -1 0x4001 v1 array",
        "3 int size 4 0x1 v1",
        "3 char data 1 0x1 v1",
        "1 UInt64 m_Offset 8 0x0 v1",
        "1 UInt64 m_Size 8 0x0 v1",
    };
    EXPECT_EQ(expected, TypeTreeLines(tree));
}

TEST(StreamedResourceTransfer, ByteSwappedDataSwapsEachEightByteValue)
{
    StreamedResource resource = MakeResource();
    const StoredForm form = Store(resource, true);
    StreamedResource read;
    // The offset shows that eight bytes are reversed as one value: reversing each 4-byte half by
    // itself would give 0x0000001000000001.
    ReadFromBytes<SwappedBinaryReadTransfer>(read, form.bytes, kTransferSwapByteOrder);
    EXPECT_EQ(resource, read);
}

TEST_F(InstalledConverters, StreamedResourceOfAnOlderLayoutKeepsWhatIsNotStored)
{
    for (bool bigEndian : {false, true})
    {
        NarrowStreamedResource stored;
        // Starts from values other than the defaults, so an offset that was kept can be told from
        // one that was reset to zero.
        StreamedResource read = MakeResource();
        Convert(stored, read, bigEndian);
        EXPECT_EQ("level1.resource", read.m_Source) << bigEndian;
        EXPECT_EQ(0x0000000100000010ull, read.m_Offset) << bigEndian;
        EXPECT_EQ(77u, read.m_Size) << bigEndian;
    }
}

TEST(StreamedResourceTransfer, TheRemapPassHasNothingToVisit)
{
    StreamedResource resource = MakeResource();
    NothingToVisit functor;
    PPtrRemapTransfer transfer(kNoTransferInstructionFlags, true);
    transfer.SetGenerateIDFunctor(&functor);
    transfer.Transfer(resource, "Base");
    EXPECT_EQ(0, functor.calls);
    EXPECT_EQ(MakeResource(), resource);
}
