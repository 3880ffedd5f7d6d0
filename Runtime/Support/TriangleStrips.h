// Triangle strips of 16-bit indices turned into triangle lists. A position
// whose three indices are not pairwise different is degenerate: it emits
// nothing but still counts for the winding parity, so strips joined by
// repeated indices keep every triangle's winding.
#pragma once

#include <cstdint>

// The non-degenerate triangles of the strip; 0 when count < 3.
int CountTrianglesInStrip(const uint16_t* strip, int count);

// Writes 3 x CountTrianglesInStrip(strip, count) indices from out on: (a, b, c)
// at even positions, (b, a, c) at odd ones.
void ConvertStripToTriangles(const uint16_t* strip, int count, uint16_t* out);
void ConvertStripToTriangles32(const uint16_t* strip, int count, uint32_t* out);
