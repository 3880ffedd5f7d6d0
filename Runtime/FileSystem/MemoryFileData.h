// MemoryFileData: the shared, reference-counted storage of a memory file.
// Every operation takes the storage's own mutex; the shared reference count
// lets files on different threads share one storage.
#pragma once

#include <cstdint>

#include "Runtime/Core/Mutex.h"
#include "Runtime/Memory/MemoryLabels.h"
#include "Runtime/Support/ThreadSharedObject.h"

// A memory file never grows past this: a write or length far beyond what
// memory can hold is refused instead of failing inside the allocator.
constexpr uint64_t kMaxMemoryFileLength = uint64_t(1) << 36;

// Allocate it under the label it is given: the last Release frees it there.
class MemoryFileData : public ThreadSharedObject
{
public:
    explicit MemoryFileData(MemLabelIdentifier label) : ThreadSharedObject(label) {}

    // Takes the storage's mutex and keeps it until Unlock, giving the whole
    // content as one contiguous block (null when empty). Pass the same
    // pointer to Unlock and change the storage only through it meanwhile.
    virtual bool Lock(void*& data) = 0;
    virtual void Unlock(void* data) = 0;
    // Bytes copied; nothing at or past the length.
    virtual uint64_t Read(uint64_t position, uint64_t size, void* buffer) = 0;
    // Bytes copied; a gap between the length and position reads as zeros.
    virtual uint64_t Write(uint64_t position, uint64_t size, const void* buffer) = 0;
    // Bytes past a shorter length are gone: extending again shows zeros.
    virtual bool SetLength(uint64_t length) = 0;
    virtual uint64_t Size() = 0;

protected:
    ~MemoryFileData() override = default;

    // Logs and answers false for lengths past kMaxMemoryFileLength.
    static bool CheckLength(uint64_t position, uint64_t size);

    Mutex m_Mutex;
};
