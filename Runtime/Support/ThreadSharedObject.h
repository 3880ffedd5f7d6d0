// ThreadSharedObject: the reference-counted base of data shared between
// threads (main and render). The count starts at 1; any thread may add or
// release references, and the one that drops it to 0 destroys the object
// and frees it under the label it was allocated with.
#pragma once

#include <atomic>

#include "Runtime/Memory/MemoryLabels.h"

class ThreadSharedObject
{
public:
    // Allocate with LabelNewObject under the same label.
    explicit ThreadSharedObject(MemLabelIdentifier label) : m_Label(label) {}
    ThreadSharedObject(const ThreadSharedObject&) = delete;
    ThreadSharedObject& operator=(const ThreadSharedObject&) = delete;

    void AddRef() { m_RefCount.fetch_add(1, std::memory_order_seq_cst); }
    void Release();

    int GetRefCount() const { return m_RefCount.load(std::memory_order_seq_cst); }
    MemLabelIdentifier GetMemoryLabel() const { return m_Label; }

protected:
    // Only Release destroys: the count owns the object.
    virtual ~ThreadSharedObject() = default;

private:
    std::atomic<int> m_RefCount{1};
    MemLabelIdentifier m_Label;
};

// The shared block behind weak pointers: it outlives its target, which
// clears the target pointer when it is destroyed.
class WeakPtrSharedData : public ThreadSharedObject
{
public:
    explicit WeakPtrSharedData(MemLabelIdentifier label) : ThreadSharedObject(label) {}

    // The owner stores the target right after construction; the target
    // stores null when it is destroyed.
    void SetTarget(void* target) { m_Target = target; }

    // Each weak-pointer kind returns its target, typed as it needs.
    virtual void* GetTarget() const = 0;

protected:
    ~WeakPtrSharedData() override = default;

    void* m_Target = nullptr;
};
