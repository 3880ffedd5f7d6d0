// Self-relative pointers of the animation constants: an OffsetPtr stores the
// distance from its own address to its target (0 for none), so a constant
// stays valid when all its bytes move together; an OffsetPtrArray is a count
// and an OffsetPtr to that many contiguous elements. Both are plain data.
#pragma once

#include <cstdint>
#include <new>

#include "Runtime/Animation/Kinetra/Allocators.h"

template <class T> class OffsetPtr
{
public:
    OffsetPtr() = default;
    // A copy alone points elsewhere; only whole constants move.
    OffsetPtr(const OffsetPtr&) = delete;
    OffsetPtr& operator=(const OffsetPtr&) = delete;

    OffsetPtr& operator=(T* target)
    {
        m_Offset = target == nullptr ? 0 : reinterpret_cast<intptr_t>(target) - reinterpret_cast<intptr_t>(this);
        m_Cache = target;
        return *this;
    }

    T* Get() const
    {
        return m_Offset == 0 ? nullptr
                             : reinterpret_cast<T*>(reinterpret_cast<intptr_t>(this) + static_cast<intptr_t>(m_Offset));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    bool IsNull() const { return m_Offset == 0; }
    int64_t GetOffset() const { return m_Offset; }

private:
    int64_t m_Offset = 0;
    // The last target assigned, for inspection only; never read to resolve.
    T* m_Cache = nullptr;
};

// A default T in `allocator` at T's alignment; null when the allocator
// refuses.
template <class T> T* NewInArena(kinetra::memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(T), alignof(T));
    return memory == nullptr ? nullptr : new (memory) T();
}

template <class T> struct OffsetPtrArray
{
    uint32_t count = 0;
    OffsetPtr<T> data;

    T* begin() const { return data.Get(); }
    T* end() const { return data.Get() + count; }
    T& operator[](uint32_t index) const { return data.Get()[index]; }
    uint32_t size() const { return count; }

    // `newCount` default elements in `allocator`, the old ones left to the
    // arena; false (the array empty) when the allocator refuses.
    bool Resize(kinetra::memory::Allocator& allocator, uint32_t newCount)
    {
        count = 0;
        data = nullptr;
        if (newCount == 0)
            return true;
        if (uint64_t(newCount) > UINT64_MAX / sizeof(T))
            return false;
        void* memory = allocator.Allocate(uint64_t(newCount) * sizeof(T), alignof(T));
        if (memory == nullptr)
            return false;
        T* elements = static_cast<T*>(memory);
        for (uint32_t i = 0; i < newCount; ++i)
            new (elements + i) T();
        data = elements;
        count = newCount;
        return true;
    }
};
