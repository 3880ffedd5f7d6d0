// MemoryCacheWriter: a cache writer that grows a byte array in memory and
// trims it to the written size at the end.
#pragma once

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Serialize/CachedBlockWriter.h"

class MemoryCacheWriter : public CacheWriterBase
{
public:
    static constexpr size_t kCacheSize = 256;

    explicit MemoryCacheWriter(DynamicArray<uint8_t>& data) : m_Data(data) {}

    bool CompleteWriting(size_t size) override;
    void LockCacheBlock(size_t block, uint8_t*& begin, uint8_t*& end) override;
    void UnlockCacheBlock(size_t block) override;
    size_t GetCacheSize() const override { return kCacheSize; }
    const char* GetPathName() const override { return "MemoryStream"; }
    // Whole blocks while writing, the exact size after CompleteWriting.
    size_t GetFileLength() const override { return m_Data.size(); }

    int GetLockCount() const { return m_LockCount; }

private:
    DynamicArray<uint8_t>& m_Data;
    int m_LockCount = 0;
};
