// TLSAllocator: the single allocator bound to TempAlloc. It forwards every
// request to the calling thread's own allocator (a StackAllocator), kept in a
// process-wide thread-local slot, and sums all threads' stacks for reports.
// The slot is private to TLSAllocator.cpp: a thread-local reached from other
// translation units would need an initialisation wrapper they cannot see.
#pragma once

#include <atomic>

#include "Runtime/Core/Mutex.h"
#include "Runtime/Memory/BaseAllocator.h"

template <class T>
class TLSAllocator : public BaseAllocator
{
public:
    // Statistics cover at most this many threads.
    static constexpr int kMaxRegisteredThreads = 128;

    explicit TLSAllocator(const char* name);
    ~TLSAllocator() override;

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* pointer, size_t size, size_t alignment) override;
    void Deallocate(void* pointer) override;
    bool TryDeallocate(void* pointer) override;
    bool Contains(const void* pointer) override;
    size_t GetPtrSize(const void* pointer) override;
    bool IsActive() override;
    bool CheckIntegrity() override { return true; }

    size_t GetUsedBytes() const override;
    size_t GetReservedBytes() const override;
    size_t GetOverheadBytes() const override;

    // Attaches the calling thread's stack (taken under label Manager).
    void ThreadInitialize(BaseAllocator* stackAllocator) override;
    // Detaches, destroys and releases the calling thread's stack.
    void ThreadCleanup() override;
    void FrameMaintenance(bool cleanup) override;

    // The calling thread's stack, or null.
    T* GetThreadAllocator() const;

private:
    template <class Getter>
    size_t SumRegistered(Getter getter) const;

    static std::atomic<int> s_InstanceCount;

    mutable Mutex m_RegistryMutex;
    T* m_Registry[kMaxRegisteredThreads] = {};
};
