// MemoryCacheReader: a cache reader over a byte array in memory; blocks
// point straight into the array.
#pragma once

#include "Runtime/Serialize/CacheReaderBase.h"
#include "Runtime/Memory/DynamicArray.h"

class MemoryCacheReader : public CacheReaderBase
{
public:
    // Only sets the size of the windows handed out; nothing is buffered, so any number of blocks
    // can be locked at once.
    static constexpr size_t kCacheSize = 256;

    // Keeps a reference, not a copy: the array must outlive the reader, and reallocating it
    // invalidates the pointers handed out.
    explicit MemoryCacheReader(const DynamicArray<uint8_t>& data) : m_Data(data) {}

    bool DirectRead(void* destination, size_t position, size_t size) override;
    void LockCacheBlock(size_t block, const uint8_t*& begin, const uint8_t*& end) override;
    void UnlockCacheBlock(size_t block) override;
    size_t GetCacheSize() const override { return kCacheSize; }
    const char* GetPathName() const override { return "MemoryStream"; }
    size_t GetFileLength() const override { return m_Data.size(); }
    const uint8_t* GetAddressOfMemory() const override { return m_Data.data(); }
    const uint8_t* GetResidentBytes() const override { return m_Data.data(); }

    // Back at 0 once every lock has been paired with an unlock.
    int GetLockCount() const { return m_LockCount; }

private:
    const DynamicArray<uint8_t>& m_Data;
    int m_LockCount = 0;
};
