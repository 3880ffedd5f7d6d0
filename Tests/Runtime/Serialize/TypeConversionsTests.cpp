// The engine's type conversions of the converting read and the registry
// that holds them: widening by the stored type, cutting to the destination,
// bool, the three floating-point pairs, pairs without a converter, and
// values of the other byte order.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"

namespace
{
// The type name is the same for every T, so two instances differ only in the type of their one
// field, and that type decides which conversion applies.
template <class T>
struct Value
{
    static const char* GetTypeString() { return "Value"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value, "value");
    }
    T value{};
};

// The stored value read into a field of the current type that held 0x5A.
template <class Current, class Stored>
Current ConvertValue(Stored storedValue, bool bigEndian)
{
    Value<Stored> stored;
    stored.value = storedValue;
    Value<Current> current;
    // 0x5A is 90, a marker no conversion in these tests produces. Getting it back means that the
    // field was not written. For bool the cast makes it true, so a false result proves a write.
    current.value = static_cast<Current>(0x5A);
    Convert(stored, current, bigEndian);
    return current.value;
}

using TypeConversions = InstalledConvertersBothOrders;

// The parameter is the byte order of the stored bytes, so each TEST_P below runs twice, once for
// each order, with the same expected values.
INSTANTIATE_TEST_SUITE_P(ByteOrders, TypeConversions, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
    return info.param ? "BigEndian" : "LittleEndian";
});

TEST_P(TypeConversions, IntegersAreWidenedByTheStoredTypeThenCut)
{
    const bool big = BigEndian();
    // The stored type decides how the value is widened: int16 -2 is sign-extended to 0xFFFFFFFE,
    // which is 4294967294 as an unsigned value.
    EXPECT_EQ(4294967294u, ConvertValue<uint32_t>(int16_t(-2), big));
    // Cutting keeps the low bits: 0xFFFE becomes 0xFE, which is 254.
    EXPECT_EQ(254u, ConvertValue<uint8_t>(int16_t(-2), big));
    EXPECT_EQ(-2, ConvertValue<int64_t>(int16_t(-2), big));
    EXPECT_EQ(0xFFFFFFFFFFFFFFFEull, ConvertValue<uint64_t>(int8_t(-2), big));
    // 300 is 0x12C, and its low byte 0x2C is 44; the value is not clamped to 255.
    EXPECT_EQ(44, ConvertValue<uint8_t>(int32_t(300), big));
    // An unsigned stored type is widened with zeros, so 65534 stays positive in 64 bits. At equal
    // width, on the next line, the same bits read as -2.
    EXPECT_EQ(65534, ConvertValue<int64_t>(uint16_t(65534), big));
    EXPECT_EQ(-2, ConvertValue<int16_t>(uint16_t(65534), big));
    // The two bytes differ, so a missed or doubled byte swap would give 0x3412.
    EXPECT_EQ(0x1234, ConvertValue<int32_t>(uint16_t(0x1234), big));
    EXPECT_EQ(0xFFFFFFFFu, ConvertValue<uint64_t>(uint32_t(0xFFFFFFFF), big));
    EXPECT_EQ(-1, ConvertValue<int32_t>(uint64_t(0xFFFFFFFFFFFFFFFFull), big));
    EXPECT_EQ(0x89ABCDEFu, ConvertValue<uint32_t>(uint64_t(0x0123456789ABCDEFull), big));
    EXPECT_EQ(200, ConvertValue<int32_t>(uint8_t(200), big));
    EXPECT_EQ(1, ConvertValue<int32_t>(true, big));
}

TEST_P(TypeConversions, AnyNonzeroValueBecomesTrue)
{
    const bool big = BigEndian();
    EXPECT_TRUE(ConvertValue<bool>(int16_t(-2), big));
    // The low 32 bits of this value are zero, so the test for nonzero has to look at the full
    // stored width. The 256 below does the same for a low byte of zero.
    EXPECT_TRUE(ConvertValue<bool>(uint64_t(1) << 40, big));
    EXPECT_TRUE(ConvertValue<bool>(int32_t(256), big));
    EXPECT_FALSE(ConvertValue<bool>(uint8_t(0), big));
    EXPECT_FALSE(ConvertValue<bool>(uint32_t(0), big));
}

TEST_P(TypeConversions, FloatingPointPairs)
{
    const bool big = BigEndian();
    EXPECT_EQ(7.0f, ConvertValue<float>(int32_t(7), big));
    // 16777217 is 2^24 + 1, which a float cannot hold; it rounds to the even neighbour 16777216.
    EXPECT_EQ(16777216.0f, ConvertValue<float>(int32_t(16777217), big));
    EXPECT_EQ(0.1f, ConvertValue<float>(0.1, big));
    // Widening is exact, so the result is the double nearest to nothing but 0.1f itself, which is
    // not the double 0.1.
    EXPECT_EQ(double(0.1f), ConvertValue<double>(0.1f, big));
    const float huge = ConvertValue<float>(1e300, big);
    // 1e300 is beyond the range of a float and becomes positive infinity.
    EXPECT_TRUE(std::isinf(huge) && huge > 0);
}

TEST_P(TypeConversions, PairsWithoutConverterKeepTheCurrentValue)
{
    const bool big = BigEndian();
    // A missing converter is not an error for the caller: the field simply keeps its earlier
    // value. An int converts to float but not to double, and an unsigned int does not convert to
    // float.
    EXPECT_EQ(0x5A, ConvertValue<int32_t>(int64_t(3), big));
    EXPECT_EQ(0x5A, ConvertValue<int32_t>(2.5f, big));
    EXPECT_EQ(0x5A, ConvertValue<int16_t>(2.5, big));
    EXPECT_EQ(double(0x5A), ConvertValue<double>(int32_t(3), big));
    EXPECT_EQ(float(0x5A), ConvertValue<float>(uint32_t(3), big));
}

TEST(TypeConversionRegistry, HoldsEveryIntegerPairAndTheThreeFloatingPointOnes)
{
    const char* const integers[] = {"UInt64", "SInt64", "int", "unsigned int", "UInt16",
                                    "SInt16", "UInt8",  "SInt8", "bool"};
    // These tests use no fixture, so they fill the registry themselves and have to empty it again,
    // as it outlives a single test.
    RegisterAllConverters();
    for (const char* stored : integers)
    {
        for (const char* current : integers)
        {
            // Values stored as SInt64 have no conversion.
            const bool expected = std::strcmp(stored, "SInt64") != 0;
            // Of the 81 ordered pairs, 72 have a converter; the nine without one are those stored
            // as SInt64. SInt64 is still allowed as the destination.
            EXPECT_EQ(expected, FindConverter(stored, current) != nullptr) << stored << " -> " << current;
        }
        EXPECT_EQ(nullptr, FindConverter(stored, "double")) << stored;
        EXPECT_EQ(nullptr, FindConverter("float", stored)) << stored;
    }
    EXPECT_NE(nullptr, FindConverter("float", "double"));
    EXPECT_NE(nullptr, FindConverter("double", "float"));
    EXPECT_NE(nullptr, FindConverter("int", "float"));
    EXPECT_EQ(nullptr, FindConverter("unsigned int", "float"));
    EXPECT_EQ(nullptr, FindConverter("string", "int"));

    ClearConverters();
    EXPECT_EQ(nullptr, FindConverter("int", "float"));
}

// This function and the next serve as two distinct addresses to register and look up; the tests do
// not call them.
bool FirstConverter(void*, ConvertingReadTransfer&)
{
    return true;
}
bool SecondConverter(void*, ConvertingReadTransfer&)
{
    return true;
}

TEST(TypeConversionRegistry, RegisteringAPairAgainReplacesItsConverterAndNamesCompareAsText)
{
    RegisterConverter("Fixed16", "float", &FirstConverter);
    RegisterConverter("Fixed16", "float", &SecondConverter);
    // A local array has another address than the literal used for registering, so the lookup
    // succeeds only if it compares the characters.
    char storedName[] = "Fixed16";
    EXPECT_EQ(&SecondConverter, FindConverter(storedName, "float"));
    // A pair has a direction: registering one way does not provide the way back.
    EXPECT_EQ(nullptr, FindConverter("float", "Fixed16"));
    // Takes the made-up pair out again so that it does not reach later tests.
    ClearConverters();
}
}
