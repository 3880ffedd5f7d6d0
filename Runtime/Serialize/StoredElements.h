// AssignStoredElements: fills a container of basic elements with count
// elements stored back to back at stored, byte-reversed when the data is of
// the other byte order. A container that keeps its size is copied over in
// place; one whose size changes (every container of a freshly made or reset
// object) is assigned where the library can take the bytes whole, so its new
// elements are not filled with zeros first only to be overwritten.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Memory/MemoryLabels.h"
#include "Runtime/Serialize/ByteSwap.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/SmallCopy.h"

template <class T>
constexpr bool kIsString = false;
template <class Traits, class Allocator>
constexpr bool kIsString<std::basic_string<char, Traits, Allocator>> = true;
template <class T>
constexpr bool kIsStdVector = false;
template <class T, class Allocator>
constexpr bool kIsStdVector<std::vector<T, Allocator>> = true;

// The stored bytes never overlap the container. Emptied and appended, a
// string skips the overlap cases of the library's general assignment.
template <class String>
void AssignStoredCharacters(String& data, const uint8_t* stored, size_t count)
{
    data.clear();
    data.append(reinterpret_cast<const char*>(stored), count);
}

// For reads that inline a whole object: the assignments stay calls, as the
// library's resize does.
template <class String>
[[gnu::noinline]] void AssignStoredCharactersOutOfLine(String& data, const uint8_t* stored, size_t count)
{
    AssignStoredCharacters(data, stored, count);
}

template <class Vector, class Element>
[[gnu::noinline]] void AssignStoredVectorOutOfLine(Vector& data, const Element* first, size_t count)
{
    data.assign(first, first + count);
}

template <bool kAssignOutOfLine = false, class Container>
[[gnu::always_inline]] inline void AssignStoredElements(Container& data, const uint8_t* stored, size_t count,
                                                        bool swapped, MemLabelIdentifier label)
{
    using Element = typename ContainerElement<Container>::Type;
    if (data.size() != count)
    {
        if constexpr (kIsString<Container>)
        {
            if constexpr (kAssignOutOfLine)
                AssignStoredCharactersOutOfLine(data, stored, count);
            else
                AssignStoredCharacters(data, stored, count);
            return;
        }
        else if constexpr (kIsStdVector<Container>)
        {
            // Elements aligned as in memory and in the machine's order.
            if (!swapped && reinterpret_cast<uintptr_t>(stored) % alignof(Element) == 0)
            {
                const Element* first = reinterpret_cast<const Element*>(stored);
                if constexpr (kAssignOutOfLine)
                    AssignStoredVectorOutOfLine(data, first, count);
                else
                    data.assign(first, first + count);
                return;
            }
        }
        ResizeSTLStyleArray(data, count, label);
    }
    if (swapped)
        CopyWithSwappedByteOrder(data.data(), stored, count);
    else
        CopyBytes(data.data(), stored, count * sizeof(Element));
}
