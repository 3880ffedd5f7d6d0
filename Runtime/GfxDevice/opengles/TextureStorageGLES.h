// GL storage for the texture bound on the active unit: immutable storage
// where the context allows it (an uploaded texture leaves out the levels
// too small for the format's blocks; a render target keeps every level),
// else level 0 allocated without data.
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
// A render target's storage: its whole chain when mipmaps are wanted.
void AllocateTextureLevels(GLDispatchGLES& dispatch, int dimension, uint32_t internalFormat, int width, int height,
                           int depth, bool withMips, int samples);
// Whether the bound texture of the dimension has immutable storage.
bool IsBoundTextureImmutable(GLDispatchGLES& dispatch, int dimension);
