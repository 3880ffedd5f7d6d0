// BitField: a 32-bit mask (a layer mask). Stored as "BitField" version 2
// with one "unsigned int" member "m_Bits"; its transfer is defined with the
// math serialization traits (Serialize/MathSerializeTraits.h).
#pragma once

#include <cstdint>

struct BitField
{
    static const char* GetTypeString() { return "BitField"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    uint32_t m_Bits = 0;
};

static_assert(sizeof(BitField) == 4, "a BitField is one 32-bit word");
