// The blitter's half and float path: conversions between 8-bit channels and
// half or float components and between half and float layouts, and bilinear
// scaling of 128-bit float layouts. Integer layouts other than the five byte
// layouts (BGRA32, ARGB32, BGR24, RGB24, Gray8) go through a BGRA32
// intermediate. Conversions cover the overlap of the two surfaces.
#pragma once

#include "Runtime/Images/BlitPixelFormat.h"

// Either surface half or float; reached from BlitSurfaces.
void BlitFloatSurfaces(const BlitSurface& destination, const BlitSurface& source, int mode);

void ConvertIntegerToFloatSurface(const BlitSurface& destination, const BlitSurface& source);
void ConvertFloatToIntegerSurface(const BlitSurface& destination, const BlitSurface& source);

// The source (or destination) is one of the five byte layouts.
void ConvertBytesToFloat(const BlitSurface& destination, const BlitSurface& source);
void ConvertBytesToHalf(const BlitSurface& destination, const BlitSurface& source);
void ConvertFloatToBytes(const BlitSurface& destination, const BlitSurface& source);
void ConvertHalfToBytes(const BlitSurface& destination, const BlitSurface& source);

// Both half or float, any pair of component types.
void ConvertFloatChannels(const BlitSurface& destination, const BlitSurface& source);

// False, with a logged error, when refused: different formats, or a layout
// other than four floats. The half scaler always refuses.
bool BilinearScaleFloatSurface(const BlitSurface& destination, const BlitSurface& source);
bool BilinearScaleHalfSurface(const BlitSurface& destination, const BlitSurface& source);
