// The class library's invariant-culture ordering of strings, as sorting
// and prefix tests of script text use it. Letters compare without case
// first (with lower case before upper case only when nothing else differs),
// punctuation and symbols sort before digits and digits before letters;
// characters outside ASCII compare by code unit after all of those. Digits
// are not read as numbers: "a10" sorts before "a2".
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/String.h"

namespace ostrac
{
// Negative, 0 or positive; null sorts before every string, two nulls are equal.
int32_t CompareInvariant(const String* a, const String* b);
// Whether text begins with prefix under the same ordering (case counts);
// false when either is null, true for an empty prefix.
bool StartsWithInvariant(const String* text, const String* prefix);
}  // namespace ostrac
