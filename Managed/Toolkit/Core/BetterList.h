// BetterList: the toolkit's growable list over a script array. Callers read
// and write its buffer and count directly, so a list can be handed to a mesh
// (ToArray gives the list's own trimmed array) or walked in a tight loop;
// Clear keeps the capacity and the old slots, so a list refilled every frame
// stops allocating once it has reached its working size.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "Managed/Engine/Object.h"
#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Runtime/Core/Assert.h"

namespace toolkit
{
namespace detail
{
template <class T>
struct IsRef : std::false_type
{
};
template <class X>
struct IsRef<ostrac::Ref<X>> : std::true_type
{
    using Target = X;
};

// The default equality of an element: the same object for references (the
// same engine object for engine wrappers), the
// same bytes for values (exact, as a value type's Equals compares).
template <class T>
bool ElementEquals(const T& a, const T& b)
{
    if constexpr (IsRef<T>::value)
    {
        // Two wrappers of one engine object are the same element.
        if constexpr (std::is_base_of_v<MoxelEngine::Object, typename IsRef<T>::Target>)
            return MoxelEngine::Object::CompareBaseObjects(a.Get(), b.Get());
        else
            return a.Get() == b.Get();
    }
    else
        return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace detail

template <class T>
class BetterList
{
public:
    // The walk over the list that reads the count and the buffer afresh at
    // every step: elements appended during the walk are visited.
    class Enumerator
    {
    public:
        explicit Enumerator(const BetterList* list) : m_List(list) {}

        bool MoveNext()
        {
            if (m_State == kNotStarted)
            {
                if (!m_List->buffer)
                {
                    m_State = kFinished;
                    return false;
                }
                m_State = kRunning;
                m_Index = 0;
            }
            else if (m_State == kRunning)
                ++m_Index;
            if (m_State == kRunning && m_Index < m_List->size && m_List->buffer)
            {
                m_Current = m_List->buffer[m_Index];
                return true;
            }
            m_State = kFinished;
            return false;
        }
        const T& Current() const { return m_Current; }
        [[noreturn]] void Reset() { ostrac::Raise<ostrac::NotSupportedException>(); }
        void Dispose() { m_State = kFinished; }

    private:
        static constexpr int32_t kNotStarted = 0;
        static constexpr int32_t kRunning = 1;
        static constexpr int32_t kFinished = -1;

        int32_t m_Index = 0;
        int32_t m_State = kNotStarted;
        T m_Current{};
        const BetterList* m_List;
    };

    // The backing storage, whose length is the capacity; null until the
    // first Add, and after Release or trimming an empty list.
    ostrac::Array<T> buffer;
    // Elements 0 to size - 1 of the buffer are the list.
    int32_t size = 0;

    // The bound is the capacity, not the count.
    T& operator[](int32_t index) const { return buffer[index]; }
    Enumerator GetEnumerator() const { return Enumerator(this); }

    void Add(const T& item)
    {
        if (!buffer || size == buffer.Length())
            AllocateMore();
        // In range: the capacity was checked above.
        buffer.begin()[size++] = item;
    }

    // An index at or past the count appends.
    void Insert(int32_t index, const T& item)
    {
        MOXEL_ASSERT(index >= 0);
        if (!buffer || size == buffer.Length())
            AllocateMore();
        if (index >= size)
        {
            buffer[size++] = item;
            return;
        }
        for (int32_t i = size; i > index; --i)
            buffer[i] = buffer[i - 1];
        buffer[index] = item;
        ++size;
    }

    bool Contains(const T& item) const { return IndexOf(item) >= 0; }

    bool Remove(const T& item)
    {
        const int32_t index = IndexOf(item);
        if (index < 0)
            return false;
        RemoveAt(index);
        return true;
    }

    // An index at or past the count does nothing.
    void RemoveAt(int32_t index)
    {
        MOXEL_ASSERT(index >= 0);
        if (!buffer || index >= size)
            return;
        --size;
        buffer[index] = T{};
        for (int32_t b = index; b < size; ++b)
            buffer[b] = buffer[b + 1];
    }

    void Clear() { size = 0; }
    void Release()
    {
        size = 0;
        buffer = nullptr;
    }

    // Shrinks the buffer to exactly the count; an empty list loses it.
    void Trim()
    {
        if (size <= 0)
        {
            buffer = nullptr;
            return;
        }
        if (size == buffer.Length())
            return;
        ostrac::Array<T> trimmed = ostrac::Array<T>::Create(size);
        for (int32_t i = 0; i < size; ++i)
            trimmed[i] = buffer[i];
        buffer = trimmed;
    }

    // The trimmed buffer itself, shared with the caller; null when empty.
    ostrac::Array<T> ToArray()
    {
        Trim();
        return buffer;
    }

    // Stable: passes of neighbour swaps until one swaps nothing.
    template <class Compare>
    void Sort(Compare compare)
    {
        bool changed = true;
        while (changed)
        {
            changed = false;
            for (int32_t i = 1; i < size; ++i)
            {
                if (compare(buffer[i - 1], buffer[i]) > 0)
                {
                    T temp = buffer[i];
                    buffer[i] = buffer[i - 1];
                    buffer[i - 1] = temp;
                    changed = true;
                }
            }
        }
    }

private:
    int32_t IndexOf(const T& item) const
    {
        if (!buffer)
            return -1;
        for (int32_t i = 0; i < size; ++i)
        {
            if (detail::ElementEquals(buffer[i], item))
                return i;
        }
        return -1;
    }

    void AllocateMore()
    {
        const int32_t capacity = buffer
                                     ? (buffer.Length() * 2 > kMinimumCapacity ? buffer.Length() * 2 : kMinimumCapacity)
                                     : kMinimumCapacity;
        ostrac::Array<T> grown = ostrac::Array<T>::Create(capacity);
        if (buffer && size > 0)
        {
            for (int32_t i = 0; i < buffer.Length(); ++i)
                grown[i] = buffer[i];
        }
        buffer = grown;
    }

    static constexpr int32_t kMinimumCapacity = 32;
};
}  // namespace toolkit
