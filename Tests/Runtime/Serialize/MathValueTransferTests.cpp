// Stored forms of the math values that script fields use: the layer mask's
// version upgrade, members missing from older layouts, and the matrix's
// row-by-row member order.
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"

namespace
{
// A layer mask as version 1 stored it (no SetVersion: version 1).
struct BitFieldVersion1
{
    static const char* GetTypeString() { return "BitField"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Bits, "m_Bits");
    }
    uint32_t m_Bits = 0;
};

template <class T>
struct Holder
{
    static const char* GetTypeString() { return "Holder"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value, "value");
    }
    T value{};
};

TEST_P(InstalledConvertersBothOrders, AVersionOneLayerMaskSetsTheHighLayersWithItsEverythingBit)
{
    const struct
    {
        uint32_t stored;
        uint32_t read;
    } cases[] = {{0x20, 0xFFFF0020}, {0x10, 0x10}, {0x21, 0xFFFF0021}};
    for (const auto& testCase : cases)
    {
        Holder<BitFieldVersion1> stored;
        stored.value.m_Bits = testCase.stored;
        Holder<BitField> current;
        Convert(stored, current, BigEndian());
        EXPECT_EQ(testCase.read, current.value.m_Bits) << testCase.stored;
    }
    Holder<BitField> version2;
    version2.value.m_Bits = 0x20;
    Holder<BitField> current;
    Convert(version2, current, BigEndian());
    EXPECT_EQ(0x20u, current.value.m_Bits);
}

struct Vector4Without
{
    static const char* GetTypeString() { return "Vector4f"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
    }
    float x = 1, y = 2, z = 3;
};

TEST_P(InstalledConvertersBothOrders, AVector4MemberMissingFromTheStoredDataKeepsItsValue)
{
    Holder<Vector4Without> stored;
    Holder<Vector4f> current;
    current.value = Vector4f(0, 0, 0, 9);
    Convert(stored, current, BigEndian());
    EXPECT_EQ(1.0f, current.value.x);
    EXPECT_EQ(3.0f, current.value.z);
    EXPECT_EQ(9.0f, current.value.w);
}

TEST_P(InstalledConvertersBothOrders, MatrixMembersAreStoredRowByRow)
{
    Holder<Matrix4x4f> stored;
    for (int i = 0; i < 16; ++i)
        stored.value.m_Data[i] = float(i);
    Holder<Matrix4x4f> current{};
    Convert(stored, current, BigEndian());
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(float(i), current.value.m_Data[i]);
    TypeTree tree;
    GenerateTypeTree(stored, tree, 0);
    const TypeTreeIterator matrix = tree.Root().Children();
    EXPECT_STREQ("Matrix4x4f", matrix.Type());
    EXPECT_STREQ("e01", matrix.Children().Next().Name());
    // e01 (row 0, column 1, the fifth float in memory) is the second stored.
    const StoredForm form = Store(stored, false);
    float second = 0;
    std::memcpy(&second, form.bytes.data() + sizeof(float), sizeof(float));
    EXPECT_EQ(4.0f, second);
}
} // namespace
