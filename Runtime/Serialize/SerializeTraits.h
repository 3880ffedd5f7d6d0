// The containers' SerializeTraits (std::vector, DynamicArray, strings,
// std::map, std::multimap, std::set, std::pair) and what the transfer kinds' container
// operations need to know about them.
#pragma once

#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Runtime/Serialize/SerializeTraitsBase.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Memory/DynamicArray.h"

// Containers: an int32 count, then the elements. A string aligns after itself.
struct ContainerSerializeTraits
{
    static constexpr bool kIsBasicType = false;
    static constexpr size_t kMinimumStoredSize = 4;
};

template <class T, class Allocator>
struct SerializeTraits<std::vector<T, Allocator>> : ContainerSerializeTraits
{
    static const char* GetTypeString() { return "vector"; }
    template <class TransferFunction>
    [[gnu::always_inline]] static void Transfer(std::vector<T, Allocator>& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(data);
    }
};

template <class T, size_t Alignment>
struct SerializeTraits<DynamicArray<T, Alignment>> : ContainerSerializeTraits
{
    static const char* GetTypeString() { return "vector"; }
    template <class TransferFunction>
    [[gnu::always_inline]] static void Transfer(DynamicArray<T, Alignment>& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(data);
    }
};

template <class Traits, class Allocator>
struct SerializeTraits<std::basic_string<char, Traits, Allocator>> : ContainerSerializeTraits
{
    static const char* GetTypeString() { return "string"; }
    template <class TransferFunction>
    [[gnu::always_inline]] static void Transfer(std::basic_string<char, Traits, Allocator>& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(data, kMetaHidden);
        transfer.Align();
    }
};

template <class Key, class Value, class Compare, class Allocator>
struct SerializeTraits<std::map<Key, Value, Compare, Allocator>> : ContainerSerializeTraits
{
    static const char* GetTypeString() { return "map"; }
    template <class TransferFunction>
    static void Transfer(std::map<Key, Value, Compare, Allocator>& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleMap(data);
    }
};

// Stored like a map; readers insert in stored order, so equal keys keep it.
template <class Key, class Value, class Compare, class Allocator>
struct SerializeTraits<std::multimap<Key, Value, Compare, Allocator>> : ContainerSerializeTraits
{
    static const char* GetTypeString() { return "map"; }
    template <class TransferFunction>
    static void Transfer(std::multimap<Key, Value, Compare, Allocator>& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleMap(data);
    }
};

template <class T, class Compare, class Allocator>
struct SerializeTraits<std::set<T, Compare, Allocator>> : ContainerSerializeTraits
{
    static const char* GetTypeString() { return "set"; }
    template <class TransferFunction>
    static void Transfer(std::set<T, Compare, Allocator>& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleMap(data);
    }
};

// A map element; the key of a stored map element is const.
template <class First, class Second>
struct SerializeTraits<std::pair<First, Second>>
{
    static constexpr bool kIsBasicType = false;
    static constexpr size_t kMinimumStoredSize =
        SerializeTraits<std::remove_const_t<First>>::kMinimumStoredSize + SerializeTraits<Second>::kMinimumStoredSize;
    static const char* GetTypeString() { return "pair"; }
    template <class TransferFunction>
    static void Transfer(std::pair<First, Second>& data, TransferFunction& transfer)
    {
        transfer.Transfer(const_cast<std::remove_const_t<First>&>(data.first), "first");
        transfer.Transfer(data.second, "second");
    }
};

// What the container operations of the transfer kinds need to know.
template <class Container>
struct ContainerElement
{
    using Type = typename Container::value_type;
};
template <class Key, class Value, class Compare, class Allocator>
struct ContainerElement<std::map<Key, Value, Compare, Allocator>>
{
    using Type = std::pair<Key, Value>;
};

template <class Key, class Value, class Compare, class Allocator>
struct ContainerElement<std::multimap<Key, Value, Compare, Allocator>>
{
    using Type = std::pair<Key, Value>;
};

// Elements stored back to back as plain bytes, movable with one copy.
template <class Container>
constexpr bool HasContiguousBasicElements()
{
    using Element = typename ContainerElement<Container>::Type;
    if constexpr (std::is_same_v<Element, bool> || !SerializeTraits<Element>::kIsBasicType)
        return false;
    else
        return requires(Container& container) { container.data(); };
}

// New elements are value-initialised; storage of an empty DynamicArray is
// taken under the transfer's label.
template <class T, size_t Alignment>
void ResizeSTLStyleArray(DynamicArray<T, Alignment>& data, size_t count, MemLabelIdentifier label)
{
    if (data.capacity() == 0)
        data.set_memory_label(label);
    data.resize_initialized(count);
}

template <class Container>
[[gnu::noinline]] void ResizeContainer(Container& data, size_t count)
{
    data.resize(count);
}

// Objects read again and again mostly keep their sizes; std::vector's
// resize is an out-of-line call even when there is nothing to do. The
// resize stays out of line: a whole-object read inlines everything else.
template <class Container>
void ResizeSTLStyleArray(Container& data, size_t count, MemLabelIdentifier)
{
    if (data.size() != count)
        ResizeContainer(data, count);
}
