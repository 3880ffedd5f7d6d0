// The stored colour: four bytes in r, g, b, a order whatever the byte order
// of the stream, and which readers reverse byte order.
#include "Runtime/Numerics/ColorRGBA32.h"

#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
// A reading transfer of another kind: only its flags tell the byte order.
struct FlaggedReader
{
    static constexpr bool kIsReading = true;
    uint32_t flags;
    uint32_t GetFlags() const { return flags; }
};

TEST(ColorRGBA32, StoredBytesAreRGBAInEveryByteOrder)
{
    ColorRGBA32 color(0x11, 0x22, 0x33, 0x44);
    const DynamicArray<uint8_t> bytes = WriteToBytes(color);
    ASSERT_EQ(4u, bytes.size());
    EXPECT_EQ(0x11, bytes[0]);
    EXPECT_EQ(0x44, bytes[3]);

    ColorRGBA32 plain, swapped;
    ReadFromBytes<BinaryReadTransfer>(plain, bytes);
    ReadFromBytes<SwappedBinaryReadTransfer>(swapped, bytes);
    EXPECT_EQ(color, plain);
    EXPECT_EQ(color, swapped);
    EXPECT_EQ(0x44332211u, color.GetPacked());
}

TEST(ColorRGBA32, ReadersThatSwapAreKnownByKindOrByFlag)
{
    BinaryReadTransfer plain(kTransferSwapByteOrder, kMemSerializationId);
    SwappedBinaryReadTransfer swapped(kNoTransferInstructionFlags, kMemSerializationId);
    EXPECT_FALSE(SwapsStoredBytes<BinaryReadTransfer>::Get(plain));
    EXPECT_TRUE(SwapsStoredBytes<SwappedBinaryReadTransfer>::Get(swapped));
    EXPECT_FALSE(SwapsStoredBytes<FlaggedReader>::Get(FlaggedReader{kTransferFileReferences}));
    EXPECT_TRUE(SwapsStoredBytes<FlaggedReader>::Get(FlaggedReader{kTransferSwapByteOrder}));
}
} // namespace
