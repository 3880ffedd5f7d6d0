// The sRGB transfer curve per colour component, as shader properties are
// converted when the engine renders in linear space. Values of 1 and above
// follow the plain 2.2 power, so HDR colours keep their ratio.
#pragma once

#include "Runtime/Numerics/ColorRGBA32.h"

// x <= 0.04045: x / 12.92; below 1: ((x + 0.055) / 1.055)^2.4; from 1: x^2.2.
float GammaToLinearSpace(float value);
// x <= 0: 0; x <= 0.0031308: 12.92 x; below 1: 1.055 x^0.41666 - 0.055 (the
// float 0.41666, not 1/2.4); from 1: x^0.45454547.
float LinearToGammaSpace(float value);
// An 8-bit colour's r, g and b through GammaToLinearSpace, alpha kept, as
// effects that write vertex colours do in linear space.
ColorRGBA32 GammaToLinearSpace(const ColorRGBA32& color);
