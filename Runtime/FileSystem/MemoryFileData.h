// MemoryFileData: the shared, reference-counted storage of a memory file.
// Every operation takes the storage's own mutex; the reference count changes
// atomically so files on different threads can share one storage.
#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Memory/MemoryLabels.h"
#include "Runtime/Threading/Mutex.h"

// A memory file never grows past this: a write or length far beyond what
// memory can hold is refused instead of failing inside the allocator.
constexpr uint64_t kMaxMemoryFileLength = uint64_t(1) << 36;

class MemoryFileData
{
public:
    // The count starts at 1, held by the creator.
    explicit MemoryFileData(MemLabelIdentifier label) : m_Label(label) {}
    virtual ~MemoryFileData() = default;
    MemoryFileData(const MemoryFileData&) = delete;
    MemoryFileData& operator=(const MemoryFileData&) = delete;

    void AddRef() { m_RefCount.fetch_add(1, std::memory_order_seq_cst); }
    // The last release destroys the storage and frees it under its label.
    void Release();
    int GetRefCount() const { return m_RefCount.load(std::memory_order_seq_cst); }
    MemLabelIdentifier GetLabel() const { return m_Label; }

    // Bytes copied; nothing at or past the length.
    virtual uint64_t Read(uint64_t position, uint64_t size, void* buffer) = 0;
    // Bytes copied; a gap between the length and position reads as zeros.
    virtual uint64_t Write(uint64_t position, uint64_t size, const void* buffer) = 0;
    // Bytes past a shorter length are gone: extending again shows zeros.
    virtual bool SetLength(uint64_t length) = 0;
    virtual uint64_t Size() = 0;

protected:
    // Logs and answers false for lengths past kMaxMemoryFileLength.
    static bool CheckLength(uint64_t position, uint64_t size);

    Mutex m_Mutex;

private:
    std::atomic<int> m_RefCount{1};
    MemLabelIdentifier m_Label;
};
