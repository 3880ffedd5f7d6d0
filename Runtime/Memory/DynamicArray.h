// DynamicArray: the engine's growable array. Storage is taken under the
// array's memory label; the top bit of the capacity marks storage the array
// does not own (memory of the caller), which is copied into owned storage,
// never reallocated or freed, when the array must grow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <new>
#include <type_traits>
#include <utility>

#include "Runtime/Memory/LabelAllocation.h"

// Holds the live elements in the slots from 0 up to the size, with spare room up to the capacity.
// Methods that need more room reach Reallocate through reserve or Grow, so anything that grows the
// array may invalidate pointers and iterators into it. Elements are built by placement new and
// ended by explicit destructor calls. Release brings back the empty, owning state from which
// assign_external and move assignment start. Moves and swap carry the label along with the
// pointer, because storage is freed under the array's current label.
template <class T, size_t Alignment = (alignof(T) > 16 ? alignof(T) : 16)>
class DynamicArray
{
public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    explicit DynamicArray(MemLabelIdentifier label = kMemDynamicArrayId) : m_Label(label) {}

    DynamicArray(const DynamicArray& other) : m_Label(other.m_Label) { assign(other.begin(), other.end()); }

    DynamicArray(DynamicArray&& other) noexcept
        : m_Data(other.m_Data), m_Label(other.m_Label), m_Size(other.m_Size), m_Capacity(other.m_Capacity)
    {
        // Leaves the source empty and owning, so its destructor cannot free the storage that moved
        // here. A not-owned bit travels inside the capacity.
        other.m_Data = nullptr;
        other.m_Size = 0;
        other.m_Capacity = 0;
    }

    ~DynamicArray() { Release(); }

    DynamicArray& operator=(const DynamicArray& other)
    {
        // Self-assignment would clear the elements before they could be copied. The array keeps
        // its own label and reuses owned storage that is large enough.
        if (this != &other)
            assign(other.begin(), other.end());
        return *this;
    }

    // No initializer-list constructor: DynamicArray<int>{label} must mean the label.
    DynamicArray& operator=(std::initializer_list<T> values)
    {
        assign(values.begin(), values.end());
        return *this;
    }

    DynamicArray& operator=(DynamicArray&& other) noexcept
    {
        if (this != &other)
        {
            Release();
            m_Data = other.m_Data;
            m_Label = other.m_Label;
            m_Size = other.m_Size;
            m_Capacity = other.m_Capacity;
            other.m_Data = nullptr;
            other.m_Size = 0;
            other.m_Capacity = 0;
        }
        return *this;
    }

    // Uses the caller's memory as storage without owning it.
    void assign_external(T* begin, T* end)
    {
        static_assert(std::is_trivially_destructible_v<T>, "external storage holds plain elements only");
        Release();
        m_Data = begin;
        m_Size = static_cast<size_t>(end - begin);
        // Three elements give size 3 and capacity 3 plus the top bit, so the next push_back finds
        // the array full and moves to owned storage. Until then the caller's memory must stay
        // valid.
        m_Capacity = m_Size | kNotOwnedBit;
    }

    template <class Iterator>
    void assign(Iterator first, Iterator last)
    {
        // With the elements gone first, a reallocation in reserve has nothing to move. The range
        // must therefore not lie inside this array, and its iterators must support subtraction.
        clear();
        reserve(static_cast<size_t>(last - first));
        for (; first != last; ++first)
            new (m_Data + m_Size++) T(*first);
    }

    MemLabelIdentifier get_memory_label() const { return m_Label; }
    void set_memory_label(MemLabelIdentifier label) { m_Label = label; }

    bool owns_data() const { return (m_Capacity & kNotOwnedBit) == 0; }
    size_t size() const { return m_Size; }
    size_t capacity() const { return m_Capacity & ~kNotOwnedBit; }
    bool empty() const { return m_Size == 0; }

    T* data() { return m_Data; }
    const T* data() const { return m_Data; }
    T* begin() { return m_Data; }
    T* end() { return m_Data + m_Size; }
    const T* begin() const { return m_Data; }
    const T* end() const { return m_Data + m_Size; }
    T& operator[](size_t index) { return m_Data[index]; }
    const T& operator[](size_t index) const { return m_Data[index]; }
    T& front() { return m_Data[0]; }
    T& back() { return m_Data[m_Size - 1]; }
    const T& back() const { return m_Data[m_Size - 1]; }

    void push_back(const T& value)
    {
        if (m_Size == capacity())
        {
            // The value may live inside this array: copy it before growing.
            T copy(value);
            Grow(m_Size + 1);
            new (m_Data + m_Size++) T(std::move(copy));
            return;
        }
        new (m_Data + m_Size++) T(value);
    }

    template <class... Args>
    T& emplace_back(Args&&... args)
    {
        if (m_Size == capacity())
            Grow(m_Size + 1);
        return *new (m_Data + m_Size++) T(std::forward<Args>(args)...);
    }

    void pop_back()
    {
        // Needs a non-empty array, as an unsigned size of 0 would wrap around. The lowered size is
        // the index of the element to destroy.
        --m_Size;
        m_Data[m_Size].~T();
    }

    void reserve(size_t count)
    {
        // External storage is given up even when it is large enough: after clearing 8 external
        // elements, reserve(5) sees 5 > 0 and takes an owned block. This keeps assign from writing
        // over the caller's memory.
        if (count > capacity() || (!owns_data() && count > m_Size))
            Reallocate(count);
    }

    // New elements are value-initialised.
    void resize_initialized(size_t count, const T& value = T())
    {
        if (count > capacity())
            Grow(count);
        while (m_Size < count)
            new (m_Data + m_Size++) T(value);
        while (m_Size > count)
            pop_back();
    }

    // New elements of trivial types keep whatever bytes the storage holds.
    void resize_uninitialized(size_t count)
    {
        static_assert(std::is_trivially_copyable_v<T>, "uninitialised elements need a trivial type");
        if (count > capacity())
            Grow(count);
        m_Size = count;
    }

    iterator insert(const_iterator position, const T& value)
    {
        // Kept as an index because push_back may replace the block that position points into. The
        // new element is then swapped down from the end: X at index 1 turns A B C X into A B X C,
        // then A X B C.
        size_t index = static_cast<size_t>(position - m_Data);
        push_back(value);
        for (size_t i = m_Size - 1; i > index; --i)
            std::swap(m_Data[i], m_Data[i - 1]);
        return m_Data + index;
    }

    iterator erase(iterator position) { return erase(position, position + 1); }

    iterator erase(iterator first, iterator last)
    {
        // Erasing B and C from A B C D E moves D and E down to indexes 1 and 2, then pops the last
        // two slots. Storage stays in place, so first remains valid and now refers to D.
        size_t removed = static_cast<size_t>(last - first);
        T* out = first;
        for (T* in = last; in != end(); ++in, ++out)
            *out = std::move(*in);
        for (size_t i = 0; i < removed; ++i)
            pop_back();
        return first;
    }

    void clear()
    {
        while (m_Size > 0)
            pop_back();
    }

    void swap(DynamicArray& other) noexcept
    {
        std::swap(m_Data, other.m_Data);
        std::swap(m_Label, other.m_Label);
        std::swap(m_Size, other.m_Size);
        std::swap(m_Capacity, other.m_Capacity);
    }

private:
    static constexpr size_t kNotOwnedBit = size_t(1) << (sizeof(size_t) * 8 - 1);

    // Growth doubles the capacity (at least 1).
    void Grow(size_t needed)
    {
        size_t doubled = capacity() * 2;
        if (doubled == 0)
            doubled = 1;
        Reallocate(needed > doubled ? needed : doubled);
    }

    void Reallocate(size_t newCapacity)
    {
        // newCapacity must be no smaller than m_Size; the conditions in reserve and the callers of
        // Grow see to that.
        T* fresh = static_cast<T*>(LabelAlloc(newCapacity * sizeof(T), Alignment, m_Label));
        for (size_t i = 0; i < m_Size; ++i)
        {
            new (fresh + i) T(std::move(m_Data[i]));
            m_Data[i].~T();
        }
        if (owns_data())
            LabelFree(m_Data, m_Label);
        m_Data = fresh;
        // Stored without the top bit, so storage that was external counts as owned from here on.
        m_Capacity = newCapacity;
    }

    void Release()
    {
        clear();
        if (owns_data())
            LabelFree(m_Data, m_Label);
        m_Data = nullptr;
        m_Capacity = 0;
    }

    T* m_Data = nullptr;
    MemLabelIdentifier m_Label;
    size_t m_Size = 0;
    size_t m_Capacity = 0;
};
