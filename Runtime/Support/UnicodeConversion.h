// Lenient conversions between UTF-8 and UTF-16 by the Unicode standard's
// rules. Both stop quietly (result true) at a sequence cut off by the end of
// the input or at a character that no longer fits the output.
#pragma once

#include <cstddef>
#include <cstdint>

// An illegal UTF-8 sequence fails: false and unitCount 0. Code points above
// 0xFFFF become surrogate pairs. outputCapacity units are available; one
// per input byte is always enough.
bool ConvertUTF8ToUTF16(const uint8_t* bytes, size_t byteCount, char16_t* output, size_t outputCapacity,
                        size_t& unitCount);

// A high surrogate followed by a low one forms one code point; an unpaired
// surrogate is written as its own value. Four bytes per unit are always enough.
bool ConvertUTF16ToUTF8(const char16_t* units, size_t unitCount, uint8_t* output, size_t outputCapacity,
                        size_t& byteCount);
