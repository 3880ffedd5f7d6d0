/*
 * Converts an element count to whole primitives: lists divide and drop an incomplete remainder, so
 * 7 triangle indices give 2, while a strip of 7 gives 5.
 */
#include "Runtime/GfxDevice/DrawBuffersRange.h"

int GetPrimitiveCount(int topology, int elements)
{
    switch (topology)
    {
        case kPrimitiveTriangles:
            return elements / 3;
        case kPrimitiveTriangleStrip:
            // Without the guard, one element would give -1.
            return elements > 2 ? elements - 2 : 0;
        case kPrimitiveQuads:
            return elements / 4;
        case kPrimitiveLines:
            return elements / 2;
        case kPrimitiveLineStrip:
            return elements > 1 ? elements - 1 : 0;
        case kPrimitivePoints:
            return elements;
        default:
            return 0;
    }
}
