// Helpers of the converting-read tests: store a value of one layout (its
// bytes and its type tree, in either byte order) and read it back through
// the converting read into a value of another layout.
#pragma once

#include <type_traits>

#include "Runtime/Serialize/ConversionPlan.h"
#include "Runtime/Serialize/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TypeConversions.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Serialize/Writer/StoredByteOrder.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"

// A value's stored form: bytes in the chosen byte order and the tree.
struct StoredForm
{
    TypeTree tree;
    DynamicArray<uint8_t> bytes;
};

template <class T>
StoredForm Store(T& value, bool bigEndian, uint32_t flags = kNoTransferInstructionFlags)
{
    StoredForm form;
    GenerateTypeTree(value, form.tree, kNoTransferInstructionFlags);
    form.bytes = WriteToBytes(value, flags);
    if (bigEndian)
    {
        EXPECT_TRUE(ReverseStoredByteOrder(form.tree.Root(), form.bytes.data(), form.bytes.size()));
    }
    return form;
}

struct ConvertedRead
{
    size_t extent;  // one past the furthest byte asked for
    bool outOfBounds;
};

template <class T>
ConvertedRead ReadConvertingWith(ConversionPlan& plan, const StoredForm& form, T& value, bool bigEndian,
                                 uint32_t flags)
{
    MemoryCacheReader reader(form.bytes);
    ConvertingReadTransfer transfer(form.tree.Root(), 0, flags | (bigEndian ? uint32_t(kTransferSwapByteOrder) : 0u),
                                    kMemSerializationId, &plan);
    transfer.GetCachedReader().InitRead(reader, 0, form.bytes.size());
    transfer.Transfer(value, "Base");
    const bool outOfBounds = transfer.GetCachedReader().IsOutOfBounds();
    transfer.GetCachedReader().End();
    EXPECT_EQ(0, reader.GetLockCount());
    return ConvertedRead{transfer.GetReadExtent(), outOfBounds};
}

// Through a plan of the stored tree, as files read. A whole object's read
// compiles the plan's requests: it is read again from the same start, and
// what the compiled read gives is returned (a faulty read stays the only one).
template <class T>
ConvertedRead ReadConverting(const StoredForm& form, T& value, bool bigEndian,
                             uint32_t flags = kNoTransferInstructionFlags)
{
    ConversionPlan plan(form.tree);
    if constexpr (std::is_copy_constructible_v<T> && std::is_copy_assignable_v<T>)
    {
        const T start = value;
        const ConvertedRead first = ReadConvertingWith(plan, form, value, bigEndian, flags);
        if (first.outOfBounds)
            return first;
        value = start;
        const ConvertedRead compiled = ReadConvertingWith(plan, form, value, bigEndian, flags);
        EXPECT_EQ(first.extent, compiled.extent);
        EXPECT_FALSE(compiled.outOfBounds);
        return compiled;
    }
    else
        return ReadConvertingWith(plan, form, value, bigEndian, flags);
}

// Stores the value of one layout and reads it into a value of another.
template <class Stored, class Current>
ConvertedRead Convert(Stored& stored, Current& current, bool bigEndian, uint32_t flags = kNoTransferInstructionFlags)
{
    const StoredForm form = Store(stored, bigEndian, flags);
    return ReadConverting(form, current, bigEndian, flags);
}

// The converting read of `form` into `value`, allocating from `allocator`.
template <class T>
void ReadConvertingWithAllocator(const StoredForm& form, T& value, kinetra::memory::Allocator& allocator,
                                 bool bigEndian)
{
    MemoryCacheReader reader(form.bytes);
    ConvertingReadTransfer transfer(form.tree.Root(), 0,
                                    bigEndian ? uint32_t(kTransferSwapByteOrder) : kNoTransferInstructionFlags,
                                    kMemSerializationId);
    transfer.SetAllocator(&allocator);
    transfer.GetCachedReader().InitRead(reader, 0, form.bytes.size());
    transfer.Transfer(value, "Base");
    transfer.GetCachedReader().End();
}

// The engine's converters for the tests of one fixture.
class InstalledConverters : public testing::Test
{
protected:
    void SetUp() override { RegisterAllConverters(); }
    void TearDown() override { ClearConverters(); }
};

// The same, for tests run in both byte orders.
class InstalledConvertersBothOrders : public testing::TestWithParam<bool>
{
protected:
    void SetUp() override { RegisterAllConverters(); }
    void TearDown() override { ClearConverters(); }
    bool BigEndian() const { return GetParam(); }
};
