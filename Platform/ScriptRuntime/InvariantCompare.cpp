/*
 * Orders two strings in one pass over their common length, using a weight per unit that ignores
 * case. The first differing weight decides; after that the shorter string comes first, and only
 * then does the first case difference count. The prefix test runs the same pass over the prefix's
 * length but accepts no case difference.
 */
#include "Platform/ScriptRuntime/InvariantCompare.h"

namespace ostrac
{
namespace
{
// Sort weight of a unit ignoring case: symbols, then digits, then letters,
// then everything beyond ASCII.
int32_t PrimaryWeight(char16_t unit)
{
    // The bases keep the groups apart: symbols stay below 0x80, digits take 0x100 to 0x109 and
    // letters 0x200 to 0x219.
    constexpr int32_t kDigits = 0x100;
    constexpr int32_t kLetters = 0x200;
    constexpr int32_t kBeyondAscii = 0x300;
    if (unit >= u'0' && unit <= u'9')
        return kDigits + (unit - u'0');
    if (unit >= u'a' && unit <= u'z')
        return kLetters + (unit - u'a');
    if (unit >= u'A' && unit <= u'Z')
        return kLetters + (unit - u'A');
    if (unit < 0x80)
        return unit;
    return kBeyondAscii + unit;
}

bool IsUpper(char16_t unit) { return unit >= u'A' && unit <= u'Z'; }

// Compares the first count units of both, with the case difference found
// first kept for a tie.
int32_t CompareUnits(const char16_t* a, const char16_t* b, int32_t count, int32_t& caseOrder)
{
    caseOrder = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        const int32_t wa = PrimaryWeight(a[i]);
        const int32_t wb = PrimaryWeight(b[i]);
        if (wa != wb)
            return wa < wb ? -1 : 1;
        // Equal weights with unequal units means the same letter in two cases. For "ab" and "aB"
        // this stores -1, putting lower case first.
        if (caseOrder == 0 && a[i] != b[i])
            caseOrder = IsUpper(a[i]) ? 1 : -1;
    }
    return 0;
}
}  // namespace

int32_t CompareInvariant(const String* a, const String* b)
{
    if (a == nullptr || b == nullptr)
        return (a == nullptr ? 0 : 1) - (b == nullptr ? 0 : 1);
    const int32_t common = a->GetLength() < b->GetLength() ? a->GetLength() : b->GetLength();
    int32_t caseOrder = 0;
    if (const int32_t order = CompareUnits(a->GetChars(), b->GetChars(), common, caseOrder); order != 0)
        return order;
    // Length outranks case: "AB" sorts before "abc" although its caseOrder is 1.
    if (a->GetLength() != b->GetLength())
        return a->GetLength() < b->GetLength() ? -1 : 1;
    return caseOrder;
}

bool StartsWithInvariant(const String* text, const String* prefix)
{
    if (text == nullptr || prefix == nullptr || prefix->GetLength() > text->GetLength())
        return false;
    int32_t caseOrder = 0;
    return CompareUnits(text->GetChars(), prefix->GetChars(), prefix->GetLength(), caseOrder) == 0 && caseOrder == 0;
}
}  // namespace ostrac
