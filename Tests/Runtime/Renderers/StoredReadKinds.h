// Reads a written object back through every read kind (binary, byte-swapped,
// converting in both byte orders), each into a fresh object of its class,
// and lets the caller check what arrived.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "Tests/Runtime/Objects/ObjectTransferRunner.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"

template <class T, class Check> void ExpectEveryReadKindGivesBack(T& written, Check&& check)
{
    {
        T read(kMemBaseObjectId, kCreateAndRegister);
        const StoredReadResult result = ReadStored(read, WriteStored(written));
        EXPECT_FALSE(result.corrupted);
        EXPECT_TRUE(result.atEnd);
        check(read);
    }
    {
        SCOPED_TRACE("byte-swapped");
        const StoredForm swapped = Store(written, true);
        T read(kMemBaseObjectId, kCreateAndRegister);
        const StoredReadResult result = ReadStored<SwappedBinaryReadTransfer>(
            read, std::vector<uint8_t>(swapped.bytes.begin(), swapped.bytes.end()), kTransferSwapByteOrder);
        EXPECT_FALSE(result.corrupted);
        check(read);
    }
    for (bool bigEndian : {false, true})
    {
        SCOPED_TRACE(bigEndian ? "converting, big-endian" : "converting");
        T read(kMemBaseObjectId, kCreateAndRegister);
        const ConvertedRead result = ReadConverting(Store(written, bigEndian), read, bigEndian);
        EXPECT_FALSE(result.outOfBounds);
        check(read);
    }
}
