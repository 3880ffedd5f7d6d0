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

    KeyStateSet() : m_Words(kMemDefaultId) { m_Words.resize_initialized(kWordCount, 0u); }

    bool Test(int32_t code) const { return IsValidKeyCode(code) && (m_Words[code / 32] & KeyBit(code)) != 0; }
    void Set(int32_t code)
    {
        if (IsValidKeyCode(code))
            m_Words[code / 32] |= KeyBit(code);
    }
    void Reset(int32_t code)
    {
        if (IsValidKeyCode(code))
            m_Words[code / 32] &= ~KeyBit(code);
    }
    void Clear()
    {
        for (uint32_t& word : m_Words)
            word = 0;
    }

private:
    static uint32_t KeyBit(int32_t code) { return 1u << (code % 32); }

    DynamicArray<uint32_t> m_Words;
};
