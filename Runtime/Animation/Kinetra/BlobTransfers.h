// How the records of an animation constant store themselves in every
// transfer kind: an OffsetPtr as a node "OffsetPtr" holding its target's
// fields as "data" (a null pointer first gets a default target from the
// transfer's allocator, or is described by a temporary when the transfer
// has none); an OffsetPtrArray as a "vector" whose elements come from that
// allocator; and a fixed-capacity array as a "staticvector" that keeps at
// most its capacity of a stored count and consumes the surplus.
//
// An allocation the allocator refuses leaves the pointer null or the array
// empty; the stored values are still consumed, so the rest of the stream
// keeps its place, and the allocator's owner learns of it through the
// allocator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "Runtime/Animation/Kinetra/OffsetPtr.h"
#include "Runtime/Serialize/SerializeTraits.h"

template <class T> struct SerializeTraits<OffsetPtr<T>>
{
    static constexpr bool kIsBasicType = false;
    // Every pointer stores its target inline, so a count of pointers is
    // checked against the stream as a count of targets.
    static constexpr size_t kMinimumStoredSize = SerializeTraits<T>::kMinimumStoredSize;
    static const char* GetTypeString() { return "OffsetPtr"; }

    template <class TransferFunction> static void Transfer(OffsetPtr<T>& data, TransferFunction& transfer)
    {
        if (data.IsNull())
        {
            if (kinetra::memory::Allocator* allocator = transfer.GetAllocator())
                data = NewInArena<T>(*allocator);
        }
        if (T* target = data.Get())
        {
            transfer.Transfer(*target, "data");
            return;
        }
        T temporary{};
        transfer.Transfer(temporary, "data");
    }
};

// The container view of an OffsetPtrArray that the transfer kinds' array
// operations work on. Elements that cannot be had in the arena are read
// into storage of the view and dropped with it.
template <class T> class OffsetPtrArrayView
{
public:
    using value_type = T;

    OffsetPtrArrayView(OffsetPtrArray<T>& array, kinetra::memory::Allocator* allocator)
        : m_Array(array), m_Allocator(allocator)
    {}

    size_t size() const { return m_Dropped ? m_DroppedCount : m_Array.size(); }
    T* begin() const { return m_Dropped ? m_Dropped.get() : m_Array.begin(); }
    T* end() const { return begin() + size(); }

    void resize(size_t count)
    {
        m_Dropped.reset();
        m_DroppedCount = 0;
        if (count <= UINT32_MAX && m_Allocator != nullptr && m_Array.Resize(*m_Allocator, static_cast<uint32_t>(count)))
            return;
        m_Array.count = 0;
        m_Array.data = nullptr;
        // Elements may hold arrays of their own, which cannot be copied.
        m_Dropped.reset(new T[count]());
        m_DroppedCount = count;
    }

private:
    OffsetPtrArray<T>& m_Array;
    kinetra::memory::Allocator* m_Allocator;
    std::unique_ptr<T[]> m_Dropped;
    size_t m_DroppedCount = 0;
};

template <class T> struct SerializeTraits<OffsetPtrArray<T>> : ContainerSerializeTraits
{
    static const char* GetTypeString() { return "vector"; }

    template <class TransferFunction> static void Transfer(OffsetPtrArray<T>& data, TransferFunction& transfer)
    {
        OffsetPtrArrayView<T> view(data, transfer.GetAllocator());
        transfer.TransferSTLStyleArray(view);
    }
};

// N values inside the owning record, stored with a count.
template <class T, size_t N> struct StaticArray
{
    T values[N]{};

    T& operator[](size_t index) { return values[index]; }
    const T& operator[](size_t index) const { return values[index]; }
    static constexpr size_t capacity() { return N; }
};

// The container view of a StaticArray: a stored count beyond the capacity
// reads the surplus into a scratch value.
template <class T, size_t N> class StaticArrayView
{
public:
    using value_type = T;

    class Iterator
    {
    public:
        Iterator(StaticArrayView& view, size_t index) : m_View(view), m_Index(index) {}
        T& operator*() const { return m_Index < N ? m_View.m_Array.values[m_Index] : m_View.m_Surplus; }
        Iterator& operator++()
        {
            ++m_Index;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return m_Index != other.m_Index; }

    private:
        StaticArrayView& m_View;
        size_t m_Index;
    };

    explicit StaticArrayView(StaticArray<T, N>& array) : m_Array(array) {}

    size_t size() const { return m_Count; }
    void resize(size_t count) { m_Count = count; }
    Iterator begin() { return Iterator(*this, 0); }
    Iterator end() { return Iterator(*this, m_Count); }

private:
    StaticArray<T, N>& m_Array;
    size_t m_Count = N;
    T m_Surplus{};
};

template <class T, size_t N> struct SerializeTraits<StaticArray<T, N>> : ContainerSerializeTraits
{
    static const char* GetTypeString() { return "staticvector"; }

    template <class TransferFunction> static void Transfer(StaticArray<T, N>& data, TransferFunction& transfer)
    {
        StaticArrayView<T, N> view(data);
        transfer.TransferSTLStyleArray(view);
    }
};
