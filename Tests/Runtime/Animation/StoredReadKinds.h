// Reads an object from a value of its stored layout in one of the three read
// kinds a file can ask for: plain, byte-swapped, or converting through the
// stored type tree.
#pragma once

#include <gtest/gtest.h>

#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"

enum class ReadKind
{
    kPlain,
    kSwapped,
    kConverting,
};

template <class Object, class Stored>
void ReadStoredInKind(Object& object, Stored& stored, ReadKind kind)
{
    switch (kind)
    {
        case ReadKind::kPlain:
            EXPECT_FALSE(ReadFromBytes<BinaryReadTransfer>(object, WriteToBytes(stored)).outOfBounds);
            break;
        case ReadKind::kSwapped:
            EXPECT_FALSE(ReadFromBytes<SwappedBinaryReadTransfer>(object, Store(stored, true).bytes).outOfBounds);
            break;
        case ReadKind::kConverting:
            EXPECT_FALSE(ReadConverting(Store(stored, false), object, false).outOfBounds);
            break;
    }
}
