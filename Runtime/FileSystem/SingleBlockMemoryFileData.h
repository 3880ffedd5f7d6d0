// SingleBlockMemoryFileData: memory file storage in one contiguous buffer,
// either owned or the caller's memory wrapped without copying. A caller's
// buffer never grows: writes past its capacity are cut.
#pragma once

#include "Runtime/FileSystem/MemoryFileData.h"

class SingleBlockMemoryFileData : public MemoryFileData
{
public:
    // With data and a size the caller's bytes are the content (owned from
    // now on with takeOwnership, freed under the label); with a size alone
    // an owned buffer of that capacity is reserved; otherwise it is empty.
    SingleBlockMemoryFileData(MemLabelIdentifier label, void* data, uint64_t size, bool takeOwnership);

    // The buffer itself.
    bool Lock(void*& data) override;
    void Unlock(void* data) override;
    uint64_t Read(uint64_t position, uint64_t size, void* buffer) override;
    uint64_t Write(uint64_t position, uint64_t size, const void* buffer) override;
    bool SetLength(uint64_t length) override;
    uint64_t Size() override;

protected:
    ~SingleBlockMemoryFileData() override;

private:
    // Moves the content into an owned buffer of the given capacity.
    bool Reallocate(uint64_t capacity);
    // Zeros the bytes between the length and a new, larger end.
    void ClearGap(uint64_t end);

    uint8_t* m_Data = nullptr;
    uint64_t m_Length = 0;
    uint64_t m_Capacity = 0;
    bool m_Owned = true;
};
