// SerializeTraits<T>: how a field of type T is transferred and named in type
// trees. Every transfer kind's Transfer(field, name, metaFlags) calls
// SerializeTraits<T>::Transfer(field, transfer), which calls back the kind's
// operation for basic values, containers and references, or the class's own
// Transfer for anything else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Support/DynamicArray.h"

// A class with its own Transfer template and static GetTypeString.
template <class T>
struct SerializeTraits
{
    static constexpr bool kIsBasicType = false;
    // What one value needs at least in the stream; counts read from a stream
    // are checked against it before a container is resized.
    static constexpr size_t kMinimumStoredSize = 1;
    static const char* GetTypeString() { return T::GetTypeString(); }

    template <class TransferFunction>
    static void Transfer(T& data, TransferFunction& transfer)
    {
        data.Transfer(transfer);
    }
};

template <class T>
struct BasicSerializeTraits
{
    static constexpr bool kIsBasicType = true;
    static constexpr size_t kMinimumStoredSize = sizeof(T);

    template <class TransferFunction>
    static void Transfer(T& data, TransferFunction& transfer)
    {
        transfer.TransferBasicData(data);
    }
};

#define MOXEL_BASIC_SERIALIZE_TYPE(Type, Name)                                                                       \
    template <>                                                                                                      \
    struct SerializeTraits<Type> : BasicSerializeTraits<Type>                                                        \
    {                                                                                                                \
        static const char* GetTypeString() { return Name; }                                                          \
    };

MOXEL_BASIC_SERIALIZE_TYPE(bool, "bool")
MOXEL_BASIC_SERIALIZE_TYPE(char, "char")
MOXEL_BASIC_SERIALIZE_TYPE(int8_t, "SInt8")
MOXEL_BASIC_SERIALIZE_TYPE(uint8_t, "UInt8")
MOXEL_BASIC_SERIALIZE_TYPE(int16_t, "SInt16")
MOXEL_BASIC_SERIALIZE_TYPE(uint16_t, "UInt16")
MOXEL_BASIC_SERIALIZE_TYPE(int32_t, "int")
MOXEL_BASIC_SERIALIZE_TYPE(uint32_t, "unsigned int")
MOXEL_BASIC_SERIALIZE_TYPE(int64_t, "SInt64")
MOXEL_BASIC_SERIALIZE_TYPE(uint64_t, "UInt64")
MOXEL_BASIC_SERIALIZE_TYPE(float, "float")
MOXEL_BASIC_SERIALIZE_TYPE(double, "double")

#undef MOXEL_BASIC_SERIALIZE_TYPE

// Containers: an int32 count, then the elements. A string aligns after itself.
template <class Container>
struct ContainerSerializeTraits
{
    static constexpr bool kIsBasicType = false;
    static constexpr size_t kMinimumStoredSize = 4;
};

template <class T, class Allocator>
struct SerializeTraits<std::vector<T, Allocator>> : ContainerSerializeTraits<std::vector<T, Allocator>>
{
    static const char* GetTypeString() { return "vector"; }
    template <class TransferFunction>
    static void Transfer(std::vector<T, Allocator>& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(data);
    }
};

template <class T, size_t Alignment>
struct SerializeTraits<DynamicArray<T, Alignment>> : ContainerSerializeTraits<DynamicArray<T, Alignment>>
{
    static const char* GetTypeString() { return "vector"; }
    template <class TransferFunction>
    static void Transfer(DynamicArray<T, Alignment>& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(data);
    }
};

template <class Traits, class Allocator>
struct SerializeTraits<std::basic_string<char, Traits, Allocator>>
    : ContainerSerializeTraits<std::basic_string<char, Traits, Allocator>>
{
    static const char* GetTypeString() { return "string"; }
    template <class TransferFunction>
    static void Transfer(std::basic_string<char, Traits, Allocator>& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(data, kMetaHidden);
        transfer.Align();
    }
};

template <class Key, class Value, class Compare, class Allocator>
struct SerializeTraits<std::map<Key, Value, Compare, Allocator>>
    : ContainerSerializeTraits<std::map<Key, Value, Compare, Allocator>>
{
    static const char* GetTypeString() { return "map"; }
    template <class TransferFunction>
    static void Transfer(std::map<Key, Value, Compare, Allocator>& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleMap(data);
    }
};

template <class T, class Compare, class Allocator>
struct SerializeTraits<std::set<T, Compare, Allocator>> : ContainerSerializeTraits<std::set<T, Compare, Allocator>>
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

// Hash128 belongs to the hashing area: 16 bytes, stored as 16 one-byte values.
struct Hash128;

template <>
struct SerializeTraits<Hash128>
{
    static constexpr bool kIsBasicType = false;
    static constexpr size_t kMinimumStoredSize = 16;
    static const char* GetTypeString() { return "Hash128"; }

    // A template over the hash type, so that its size is checked only where
    // the complete type is known.
    template <class Hash, class TransferFunction>
    static void Transfer(Hash& data, TransferFunction& transfer)
    {
        static_assert(sizeof(Hash) == 16, "a Hash128 is 16 bytes");
        static const char* const kNames[16] = {"bytes[0]",  "bytes[1]",  "bytes[2]",  "bytes[3]",
                                               "bytes[4]",  "bytes[5]",  "bytes[6]",  "bytes[7]",
                                               "bytes[8]",  "bytes[9]",  "bytes[10]", "bytes[11]",
                                               "bytes[12]", "bytes[13]", "bytes[14]", "bytes[15]"};
        uint8_t* bytes = reinterpret_cast<uint8_t*>(&data);
        for (int i = 0; i < 16; ++i)
            transfer.Transfer(bytes[i], kNames[i]);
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
void ResizeSTLStyleArray(Container& data, size_t count, MemLabelIdentifier)
{
    data.resize(count);
}
