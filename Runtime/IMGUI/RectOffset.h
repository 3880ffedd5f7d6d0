// RectOffset: the four edge distances of a GUI rectangle (border, margin,
// padding, overflow), stored as "RectOffset" with four "int" members.
#pragma once

#include <cstdint>

#include "Runtime/Serialize/Transfer.h"

struct RectOffset
{
    DECLARE_SERIALIZE(RectOffset)

    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;
};

static_assert(sizeof(RectOffset) == 16, "a RectOffset is four int32");

template <class TransferFunction>
void RectOffset::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(left, "m_Left");
    transfer.Transfer(right, "m_Right");
    transfer.Transfer(top, "m_Top");
    transfer.Transfer(bottom, "m_Bottom");
}
