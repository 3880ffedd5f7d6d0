// Lenient conversions between UTF-8 and UTF-16, which never fail:
// UTF-16 to UTF-8 encodes a surrogate pair as one 4-byte sequence and an
// unpaired surrogate as its own 3-byte value; UTF-8 to UTF-16 decodes such
// encoded surrogates back to their unit (so every UTF-16 text round-trips)
// and turns any other ill-formed sequence into U+FFFD.
#pragma once

#include <cstddef>

namespace ostrac
{
// At most 3 bytes per unit are written; returns the byte count.
size_t ConvertUtf16ToUtf8(const char16_t* units, size_t count, char* destination);
// At most one unit per byte is written; returns the unit count.
size_t ConvertUtf8ToUtf16(const char* bytes, size_t count, char16_t* destination);
} // namespace ostrac
