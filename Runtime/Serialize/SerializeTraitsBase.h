// SerializeTraits<T>: how a field of type T is transferred and named in type
// trees. Every transfer kind's Transfer(field, name, metaFlags) calls
// SerializeTraits<T>::Transfer(field, transfer), which calls back the kind's
// operation for basic values and references, or the class's own Transfer
// for anything else. This light part covers classes, basic values and
// Hash128; SerializeTraits.h adds the containers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Serialize/TransferFlags.h"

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

// Meta flags that the type-tree pass gives the node of every field of type T,
// wherever it appears; a type that needs some specialises this.
template <class T>
constexpr TransferMetaFlags kTypeTreeNodeMetaFlags = kNoTransferMetaFlags;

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
