// The stored shapes of a packed bit vector, all under the type name
// "PackedBitVector": the float shape with its range and start, the integer
// shape without, the quaternion shape with its count and data only. The
// field of the record holding one decides which is meant.
#pragma once

#include "Runtime/Meshes/PackedBitVector.h"
#include "Runtime/Serialize/SerializeTraits.h"

enum class PackedBitVectorShape
{
    kFloats,
    kInts,
    kQuaternions,
};

// A view that stores one vector in one of its shapes.
template <PackedBitVectorShape kShape> struct StoredPackedBitVector
{
    static const char* GetTypeString() { return "PackedBitVector"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(vector.numItems, "m_NumItems");
        if constexpr (kShape == PackedBitVectorShape::kFloats)
        {
            transfer.Transfer(vector.range, "m_Range");
            transfer.Transfer(vector.start, "m_Start");
        }
        transfer.Transfer(vector.data, "m_Data");
        transfer.Align();
        if constexpr (kShape != PackedBitVectorShape::kQuaternions)
        {
            transfer.Transfer(vector.bitSize, "m_BitSize");
            transfer.Align();
        }
    }
    PackedBitVector& vector;
};

template <PackedBitVectorShape kShape, class TransferFunction>
void TransferPackedBitVector(TransferFunction& transfer, PackedBitVector& vector, const char* name)
{
    StoredPackedBitVector<kShape> stored{vector};
    transfer.Transfer(stored, name);
}
