// The stored form of Vector2f: "Vector2f" with the floats "x" and "y".
#pragma once

#include "Runtime/Numerics/Vector2.h"
#include "Runtime/Serialize/SerializeTraitsBase.h"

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
