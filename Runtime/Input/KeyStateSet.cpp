// Bound-checked key bits.
#include "Runtime/Input/KeyStateSet.h"

namespace
{
// Callers check the code first, so it is not negative and the shift stays within 0-31; code 323 is
// bit 3 of word 10.
uint32_t KeyBit(int32_t code) { return 1u << (code % 32); }
}  // namespace

KeyStateSet::KeyStateSet() : m_Words(kMemDefaultId)
{
    m_Words.resize_initialized(kWordCount, 0u);
}

bool KeyStateSet::Test(int32_t code) const
{
    // The range test comes first, so a bad code never indexes the array.
    return IsValidKeyCode(code) && (m_Words[code / 32] & KeyBit(code)) != 0;
}

void KeyStateSet::Set(int32_t code)
{
    if (IsValidKeyCode(code))
        m_Words[code / 32] |= KeyBit(code);
}

void KeyStateSet::Reset(int32_t code)
{
    if (IsValidKeyCode(code))
        m_Words[code / 32] &= ~KeyBit(code);
}

void KeyStateSet::Clear()
{
    for (uint32_t& word : m_Words)
        word = 0;
}
