// GL storage for the texture bound on the active unit: immutable storage
// where the context allows it (levels too small for the format's blocks are
// left out), else level 0 allocated without data.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class GLDispatchGLES;

constexpr int kCubeFaceCount = 6;

// The number of levels the texture has afterwards, at most `levels`: those
// of its storage when it has immutable storage already; `levels` unchanged
// when immutable storage cannot be used (nothing allocated then).
int AllocateTextureStorage(GLDispatchGLES& dispatch, int dimension, uint32_t internalFormat, int width, int height,
                           int depth, int levels);
void AllocateTextureLevels(GLDispatchGLES& dispatch, int dimension, uint32_t internalFormat, int width, int height,
                           int depth, bool withMips, int samples);
// Whether the bound texture of the dimension has immutable storage.
bool IsBoundTextureImmutable(GLDispatchGLES& dispatch, int dimension);
