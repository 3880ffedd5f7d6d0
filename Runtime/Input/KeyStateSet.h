// KeyStateSet: one bit per key code (570 bits in 32-bit words). Codes come
// from the shell and from scripts, so every access is bound-checked: a code
// outside 0-569 reads false and writes nothing.
#pragma once

#include <cstdint>

#include "Runtime/Input/KeyNames.h"
#include "Runtime/Memory/DynamicArray.h"

class KeyStateSet
{
public:
    static constexpr int32_t kWordCount = (kKeyCodeCount + 31) / 32;

    KeyStateSet();

    bool Test(int32_t code) const;
    void Set(int32_t code);
    void Reset(int32_t code);
    void Clear();

private:
    DynamicArray<uint32_t> m_Words;
};
