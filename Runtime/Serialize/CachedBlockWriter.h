// CachedBlockWriter: writes a stream into a block-cached destination. Small
// values are stored inline while they end strictly before the block end;
// everything else goes through WriteAcrossBlocks, which moves on to the
// next block, so the cursor always lies inside the locked block.
// CacheWriterBase: the growable destination it writes to, handed out in
// fixed-size blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

class CacheWriterBase
{
public:
    virtual ~CacheWriterBase() = default;

    // Called once at the end with the total number of bytes written.
    virtual bool CompleteWriting(size_t size) = 0;
    // Makes a block writable, growing the storage as needed; end - begin is
    // the block size, or 0 when no storage could be had.
    virtual void LockCacheBlock(size_t block, uint8_t*& begin, uint8_t*& end) = 0;
    virtual void UnlockCacheBlock(size_t block) = 0;
    virtual size_t GetCacheSize() const = 0;
    virtual const char* GetPathName() const = 0;
    virtual size_t GetFileLength() const = 0;
    virtual const uint8_t* GetAddressOfMemory() const;
};

class CachedBlockWriter
{
public:
    void InitWrite(CacheWriterBase& cacher);
    // Unlocks the block and tells the cacher the total size; false when the
    // cacher fails or a block could not be had during the write.
    bool CompleteWriting();

    size_t GetPosition() const { return m_BlockStart + m_Offset; }

    template <class T>
    void Write(const T& value)
    {
        if (m_Offset + sizeof(T) < m_Length)
        {
            std::memcpy(m_Block + m_Offset, &value, sizeof(T));
            m_Offset += sizeof(T);
        }
        else
            WriteAcrossBlocks(&value, sizeof(T));
    }
    void WriteByte(uint8_t value) { Write(value); }
    void WriteChar(char value) { Write(value); }

    void WriteBytes(const void* source, size_t size);
    void WriteAcrossBlocks(const void* source, size_t size);
    // Zero bytes up to the next multiple of 4 of the stream position.
    void Align();

private:
    void LockBlock(size_t block);

    uint8_t* m_Block = nullptr;
    size_t m_Offset = 0;
    size_t m_Length = 0;
    int64_t m_BlockIndex = -1;
    size_t m_BlockStart = 0;
    size_t m_BlockSize = 0;
    CacheWriterBase* m_Cacher = nullptr;
    bool m_Failed = false;
};
