// Strip-to-list conversion with the position's parity deciding the winding.
#include "Runtime/Support/TriangleStrips.h"

namespace
{
bool IsDegenerate(uint16_t a, uint16_t b, uint16_t c) { return a == b || a == c || b == c; }

// Windows of three indices slide by one, so the strip 0, 1, 2, 3 gives (0, 1, 2) at i = 0 and (2,
// 1, 3) at i = 1.
template <class Index> void ConvertStrip(const uint16_t* strip, int count, Index* out)
{
    for (int i = 0; i + 2 < count; ++i)
    {
        const uint16_t a = strip[i], b = strip[i + 1], c = strip[i + 2];
        if (IsDegenerate(a, b, c))
            continue;
        // Parity follows the strip position i, not the number of triangles written.
        const bool odd = (i & 1) != 0;
        *out++ = odd ? b : a;
        *out++ = odd ? a : b;
        *out++ = c;
    }
}
}  // namespace

// Shares its loop bound and degenerate test with ConvertStrip; change them together, or a buffer
// sized from this count no longer matches what is written.
int CountTrianglesInStrip(const uint16_t* strip, int count)
{
    int triangles = 0;
    for (int i = 0; i + 2 < count; ++i)
    {
        if (!IsDegenerate(strip[i], strip[i + 1], strip[i + 2]))
            ++triangles;
    }
    return triangles;
}

void ConvertStripToTriangles(const uint16_t* strip, int count, uint16_t* out) { ConvertStrip(strip, count, out); }

void ConvertStripToTriangles32(const uint16_t* strip, int count, uint32_t* out) { ConvertStrip(strip, count, out); }
