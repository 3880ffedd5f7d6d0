// MultiBlocksMemoryFileData: memory file storage in fixed-size blocks that are
// allocated on first write and never move; unwritten blocks read as zeros.
#pragma once

#include "Runtime/FileSystem/MemoryFileData.h"
#include "Runtime/Memory/DynamicArray.h"

class MultiBlocksMemoryFileData : public MemoryFileData
{
public:
    static constexpr uint64_t kDefaultBlockSize = 4096;

    MultiBlocksMemoryFileData(MemLabelIdentifier label, uint64_t blockSize);

    // A file of up to one block is locked in place; a longer one as a copy,
    // which Unlock frees (writes to the copy are lost). False (logged, the
    // mutex not kept) when there is no memory for the copy.
    bool Lock(void*& data) override;
    void Unlock(void* data) override;
    uint64_t Read(uint64_t position, uint64_t size, void* buffer) override;
    uint64_t Write(uint64_t position, uint64_t size, const void* buffer) override;
    bool SetLength(uint64_t length) override;
    uint64_t Size() override;

protected:
    ~MultiBlocksMemoryFileData() override;

private:
    void FreeBlocksFrom(size_t first);
    // The block, allocated as zeros when it was never written.
    uint8_t* BlockForWriting(size_t index);

    uint64_t m_BlockSize;
    DynamicArray<uint8_t*> m_Blocks;
    uint64_t m_Length = 0;
};
