// Sorting a draw's particles in place by view depth or by age, with their
// render data, through integer keys (value × 40000, saturated).
#pragma once

#include <cstdint>

#include "Runtime/Numerics/ColorRGBA32.h"

class ParticleBuffer;
struct Matrix4x4f;

enum ParticleSortMode : int
{
    kParticleSortNone = 0,
    kParticleSortByDepth = 1,
    kParticleSortOldestInFront = 2,
    kParticleSortYoungestInFront = 3,
};

// (int)(value × 40000) saturated to the 32-bit range, NaN as 0.
int32_t ParticleSortKey(float value);

// Orders the particles (and, when given, their colours, sizes and sheet
// positions) by the mode's key ascending; depth is row 2 of matrix without
// its translation.
void SortParticles(const Matrix4x4f& matrix, ParticleBuffer& particles, int sortMode, ColorRGBA32* colors, float* sizes,
                   float* sheetPositions = nullptr);
