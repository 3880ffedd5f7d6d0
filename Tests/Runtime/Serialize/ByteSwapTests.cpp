// Byte-order reversal: single values, whole arrays in one pass, in place or
// copied (every element size, counts around the vector width) and bulk
// arrays read from data of the other byte order.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Serialize/ByteSwap.h"
#include "Runtime/Serialize/Transfer.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// A plain value with no word size: reversed byte by byte as a whole.
struct Triple
{
    uint8_t bytes[3];
};

// Counts below, at and around the 16-byte step, so both the vector loop and
// the tail meet every element size.
constexpr size_t kCounts[] = {0, 1, 2, 3, 4, 7, 8, 9, 15, 16, 17, 33, 100};

// Each element reversed exactly as the one-value form does it.
template <class T>
void ExpectArrayMatchesValueByValue()
{
    for (size_t count : kCounts)
    {
        std::vector<T> values(count);
        std::vector<uint8_t> raw(count * sizeof(T));
        for (size_t i = 0; i < raw.size(); ++i)
            raw[i] = static_cast<uint8_t>(i * 7 + 1);
        if (count > 0)
            std::memcpy(values.data(), raw.data(), raw.size());
        std::vector<T> expected = values;
        for (T& value : expected)
            SwapByteOrderInPlace(value);

        SwapByteOrderArray(values.data(), values.size());
        ASSERT_EQ(0, count > 0 ? std::memcmp(expected.data(), values.data(), raw.size()) : 0)
            << sizeof(T) << "-byte elements, count " << count;
        // Twice is the identity.
        SwapByteOrderArray(values.data(), values.size());
        ASSERT_EQ(0, count > 0 ? std::memcmp(raw.data(), values.data(), raw.size()) : 0);

        // Copied reversed from stored bytes at an odd address, as reads of
        // the other byte order do: the same values, and not a byte past them.
        std::vector<uint8_t> stored(1 + raw.size());
        if (count > 0)
            std::memcpy(stored.data() + 1, raw.data(), raw.size());
        std::vector<uint8_t> copied((count + 1) * sizeof(T), 0xA5);
        CopyWithSwappedByteOrder(reinterpret_cast<T*>(copied.data()), stored.data() + 1, count);
        ASSERT_EQ(0, count > 0 ? std::memcmp(expected.data(), copied.data(), raw.size()) : 0)
            << sizeof(T) << "-byte elements copied, count " << count;
        for (size_t i = raw.size(); i < copied.size(); ++i)
            ASSERT_EQ(0xA5, copied[i]) << sizeof(T) << "-byte elements copied, count " << count;
    }
}

template <class T>
struct SwappedField
{
    static const char* GetTypeString() { return "Field"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value, "value");
    }
    T value{};
};

// An array stored big-endian: its count, then each element's bytes reversed.
template <class T>
DynamicArray<uint8_t> StoreBigEndian(const std::vector<T>& elements)
{
    DynamicArray<uint8_t> bytes;
    const int32_t count = SwapByteOrder(static_cast<int32_t>(elements.size()));
    bytes.resize_uninitialized(sizeof(count) + elements.size() * sizeof(T));
    std::memcpy(bytes.data(), &count, sizeof(count));
    for (size_t i = 0; i < elements.size(); ++i)
    {
        const T swapped = SwapByteOrder(elements[i]);
        std::memcpy(bytes.data() + sizeof(count) + i * sizeof(T), &swapped, sizeof(T));
    }
    return bytes;
}

template <class T>
void ExpectSwappedArrayReadBack(const std::vector<T>& elements)
{
    const DynamicArray<uint8_t> bytes = StoreBigEndian(elements);
    SwappedField<std::vector<T>> read;
    const ReadResult result = ReadFromBytes<SwappedBinaryReadTransfer>(read, bytes);
    EXPECT_FALSE(result.outOfBounds);
    EXPECT_EQ(bytes.size(), result.consumed);
    EXPECT_EQ(elements, read.value) << sizeof(T) << "-byte elements";
}
}

TEST(ByteSwap, SingleValuesOfEveryWordSizeAreReversed)
{
    EXPECT_EQ(0x0201u, SwapByteOrder(uint16_t(0x0102)));
    EXPECT_EQ(0x04030201u, SwapByteOrder(uint32_t(0x01020304)));
    EXPECT_EQ(0x0807060504030201ull, SwapByteOrder(uint64_t(0x0102030405060708ull)));
    EXPECT_EQ(int8_t(-3), SwapByteOrder(int8_t(-3)));
    const Triple triple = SwapByteOrder(Triple{{1, 2, 3}});
    EXPECT_EQ(3, triple.bytes[0]);
    EXPECT_EQ(2, triple.bytes[1]);
    EXPECT_EQ(1, triple.bytes[2]);
}

TEST(ByteSwap, ArraysOfEveryElementSizeAreReversedLikeSingleValues)
{
    ExpectArrayMatchesValueByValue<uint8_t>();
    ExpectArrayMatchesValueByValue<int16_t>();
    ExpectArrayMatchesValueByValue<uint32_t>();
    ExpectArrayMatchesValueByValue<float>();
    ExpectArrayMatchesValueByValue<int64_t>();
    ExpectArrayMatchesValueByValue<double>();
    ExpectArrayMatchesValueByValue<Triple>();
}

TEST(ByteSwap, ArrayStartingOffItsAlignmentIsReversed)
{
    // Elements inside a byte buffer at an odd address: the one-pass form must
    // not assume aligned words.
    std::vector<uint8_t> buffer(1 + 9 * sizeof(uint32_t));
    for (size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = static_cast<uint8_t>(i);
    uint32_t* words = reinterpret_cast<uint32_t*>(buffer.data() + 1);
    SwapByteOrderArray(words, 9);
    for (size_t i = 0; i < 9; ++i)
    {
        const uint8_t* word = buffer.data() + 1 + i * 4;
        EXPECT_EQ(static_cast<uint8_t>(1 + i * 4 + 3), word[0]) << i;
        EXPECT_EQ(static_cast<uint8_t>(1 + i * 4), word[3]) << i;
    }
    EXPECT_EQ(0, buffer[0]);
}

TEST(SwappedBinaryReadTransfer, BulkArraysOfEveryElementSizeReadBack)
{
    ExpectSwappedArrayReadBack<uint8_t>({1, 2, 3, 250});
    ExpectSwappedArrayReadBack<int16_t>({1, -2, 300, -32768, 32767, 7, 8, 9, 10});
    ExpectSwappedArrayReadBack<uint32_t>({0x01020304u, 0xFFFFFFFEu, 0, 5, 6});
    ExpectSwappedArrayReadBack<float>({1.5f, -2.25f, 0.0f, 1e30f, -1e-30f, 3.0f, 4.0f, 5.0f, 6.0f});
    ExpectSwappedArrayReadBack<int64_t>({-1, 0x0102030405060708ll, 3});
    ExpectSwappedArrayReadBack<double>({0.5, -1e300, 2.0});
    ExpectSwappedArrayReadBack<int32_t>({});
}

TEST(SwappedBinaryReadTransfer, BulkArrayLongerThanItsDataIsRefusedAndKeepsItsContents)
{
    // A count of 1000 floats over 8 bytes of data.
    DynamicArray<uint8_t> bytes = StoreBigEndian(std::vector<float>{1.0f, 2.0f});
    const int32_t count = SwapByteOrder(int32_t(1000));
    std::memcpy(bytes.data(), &count, sizeof(count));
    SwappedField<std::vector<float>> read;
    read.value = {9.0f};
    LogCapture log;
    const ReadResult result = ReadFromBytes<SwappedBinaryReadTransfer>(read, bytes);
    EXPECT_TRUE(result.outOfBounds);
    EXPECT_EQ(std::vector<float>{9.0f}, read.value);
    EXPECT_EQ(1u, log.Count(kCorruptedMemoryStream));
}
