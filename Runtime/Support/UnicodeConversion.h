// Conversions between UTF-8 and UTF-16 by the Unicode standard's rules, in
// the two forms callers need: into a buffer of a given capacity, refusing
// ill-formed UTF-8; and into a buffer of the worst-case size, replacing it.
#pragma once

#include <cstddef>
#include <cstdint>

// An illegal UTF-8 sequence fails: false and unitCount 0. A sequence cut off
// by the end of the input, or a character that no longer fits the output,
// stops the conversion quietly (true). Code points above 0xFFFF become
// surrogate pairs. One unit per input byte is always enough.
bool ConvertUTF8ToUTF16(const uint8_t* bytes, size_t byteCount, char16_t* output, size_t outputCapacity,
                        size_t& unitCount);

// A high surrogate followed by a low one forms one code point (4 bytes); an
// unpaired surrogate is written as its own 3-byte value, so every UTF-16 text
// converts. Stops quietly (true) at a character that no longer fits the
// output; 3 bytes per unit are always enough.
bool ConvertUTF16ToUTF8(const char16_t* units, size_t unitCount, uint8_t* output, size_t outputCapacity,
                        size_t& byteCount);

// Never fails: decodes the encoded surrogates that ConvertUTF16ToUTF8 writes
// back to their unit (so every UTF-16 text round-trips) and turns any other
// ill-formed or cut-off sequence into one U+FFFD for the bytes it covered.
// At most one unit per byte is written; returns the unit count.
size_t ConvertUTF8ToUTF16Replacing(const char* bytes, size_t byteCount, char16_t* output);
