// The stored forms of the math values that transforms hold: "Quaternionf"
// (x, y, z, w), "Vector3f" (x, y, z) and "Vector2f" (x, y), each component a
// "float". Their type-tree nodes carry kMetaCompoundMathType.
#pragma once

#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/Numerics/Vector2.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Serialize/SerializeTraitsBase.h"

template <>
struct SerializeTraits<Quaternionf>
{
    static constexpr bool kIsBasicType = false;
    static constexpr size_t kMinimumStoredSize = 16;
    static const char* GetTypeString() { return "Quaternionf"; }

    template <class TransferFunction>
    static void Transfer(Quaternionf& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
        transfer.Transfer(data.z, "z");
        transfer.Transfer(data.w, "w");
    }
};

template <>
struct SerializeTraits<Vector3f>
{
    static constexpr bool kIsBasicType = false;
    static constexpr size_t kMinimumStoredSize = 12;
    static const char* GetTypeString() { return "Vector3f"; }

    template <class TransferFunction>
    static void Transfer(Vector3f& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
        transfer.Transfer(data.z, "z");
    }
};

template <>
struct SerializeTraits<Vector2f>
{
    static constexpr bool kIsBasicType = false;
    static constexpr size_t kMinimumStoredSize = 8;
    static const char* GetTypeString() { return "Vector2f"; }

    template <class TransferFunction>
    static void Transfer(Vector2f& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
    }
};

template <>
constexpr TransferMetaFlags kTypeTreeNodeMetaFlags<Quaternionf> = kMetaCompoundMathType;
template <>
constexpr TransferMetaFlags kTypeTreeNodeMetaFlags<Vector3f> = kMetaCompoundMathType;
template <>
constexpr TransferMetaFlags kTypeTreeNodeMetaFlags<Vector2f> = kMetaCompoundMathType;
