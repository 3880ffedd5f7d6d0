// Pixels of the uncompressed texture formats read into and written from
// RGBA floats. Channel layouts: ARGB4444 and RGBA4444 are 16-bit words
// (A in the top nibble for the first, in the bottom one for the second),
// RGB565 a 16-bit word with red on top, ARGB32 the bytes A R G B, BGRA32 the
// bytes B G R A, R16 one 16-bit channel; missing colour channels read 0 and
// a missing alpha 1.
#pragma once

bool IsConvertiblePixelFormat(int format);
// Converts `count` pixels; both formats must be convertible.
void ConvertPixelRow(int sourceFormat, const void* source, int destinationFormat, void* destination, int count);
