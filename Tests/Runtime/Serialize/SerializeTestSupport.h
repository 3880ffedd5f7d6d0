// Helpers shared by the serialization tests: a cache reader with small blocks
// and counters, and binary round trips.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/CacheReaderBase.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/StreamedBinaryRead.h"

constexpr const char* kCorruptedMemoryStream =
    "The file 'MemoryStream' is corrupted! Remove it and launch moxel again!\n[Position out of bounds!]";

inline DynamicArray<uint8_t> MakeBytes(std::initializer_list<uint8_t> bytes)
{
    DynamicArray<uint8_t> array;
    array.assign(bytes.begin(), bytes.end());
    return array;
}

// Bytes 0, 1, 2, ... (mod 256).
inline DynamicArray<uint8_t> MakeCountingBytes(size_t size)
{
    DynamicArray<uint8_t> array;
    array.resize_uninitialized(size);
    for (size_t i = 0; i < size; ++i)
        array[i] = static_cast<uint8_t>(i);
    return array;
}

// A stream in blocks of any size, some of which may deliver fewer bytes than
// the stream's length promises; counts direct reads and locks.
class TestBlockCacher : public CacheReaderBase
{
public:
    TestBlockCacher(const DynamicArray<uint8_t>& data, size_t blockSize) : m_Data(data), m_BlockSize(blockSize) {}

    bool DirectRead(void* destination, size_t position, size_t size) override
    {
        ++directReads;
        directBytes += size;
        if (position + size > m_Data.size() || (shortBlock >= 0 && position + size > size_t(shortBlock) * m_BlockSize))
            return false;
        std::memcpy(destination, m_Data.data() + position, size);
        return true;
    }

    void LockCacheBlock(size_t block, const uint8_t*& begin, const uint8_t*& end) override
    {
        ++locks;
        ++lockedNow;
        const size_t start = block * m_BlockSize;
        if (start >= m_Data.size())
        {
            begin = end = nullptr;
            return;
        }
        size_t length = m_Data.size() - start < m_BlockSize ? m_Data.size() - start : m_BlockSize;
        if (static_cast<int>(block) == shortBlock)
            length = shortBlockLength;
        begin = m_Data.data() + start;
        end = begin + length;
    }

    void UnlockCacheBlock(size_t) override { --lockedNow; }
    size_t GetCacheSize() const override { return m_BlockSize; }
    const char* GetPathName() const override { return "MemoryStream"; }
    size_t GetFileLength() const override { return m_Data.size(); }

    int shortBlock = -1;
    size_t shortBlockLength = 0;
    int directReads = 0;
    size_t directBytes = 0;
    int locks = 0;
    int lockedNow = 0;

private:
    const DynamicArray<uint8_t>& m_Data;
    size_t m_BlockSize;
};

template <class T>
DynamicArray<uint8_t> WriteToBytes(T& data, uint32_t flags = kNoTransferInstructionFlags)
{
    DynamicArray<uint8_t> bytes;
    MemoryCacheWriter writer(bytes);
    BinaryWriteTransfer transfer(flags);
    transfer.GetCachedWriter().InitWrite(writer);
    transfer.Transfer(data, "Base");
    EXPECT_TRUE(transfer.GetCachedWriter().CompleteWriting());
    return bytes;
}

struct ReadResult
{
    size_t consumed;
    bool outOfBounds;
};

// Reads the whole array as the object's window.
template <class Transfer, class T>
ReadResult ReadFromBytes(T& data, const DynamicArray<uint8_t>& bytes, uint32_t flags = kNoTransferInstructionFlags)
{
    MemoryCacheReader reader(bytes);
    Transfer transfer(flags, kMemSerializationId);
    transfer.GetCachedReader().InitRead(reader, 0, bytes.size());
    transfer.Transfer(data, "Base");
    const bool outOfBounds = transfer.GetCachedReader().IsOutOfBounds();
    const size_t consumed = transfer.GetCachedReader().End();
    EXPECT_EQ(0, reader.GetLockCount());
    return ReadResult{consumed, outOfBounds};
}
