// The OpenGL ES device's record of a texture ID: its GL texture name and the
// barrier epoch of the last compute write into it. Records live in the
// process-wide texture ID map and are created on first use of an ID.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

struct TextureGLES
{
    uint32_t glName = 0;
    uint64_t writeEpoch = 0;
    // The engine made the GL texture (it deletes it when the name is
    // replaced); a name registered from outside belongs to its owner.
    bool owned = false;
};

// The record of the ID, or null.
TextureGLES* FindTextureGLES(TextureID texture);
TextureGLES* FindOrCreateTextureGLES(TextureID texture);
// Erases the ID and frees its record; the GL texture is left alone.
void ReleaseTextureGLES(TextureID texture);

class GLDispatchGLES;
// The record of the ID with a GL texture, made by the engine when it has none.
TextureGLES* FindOrCreateTextureWithNameGLES(GLDispatchGLES& dispatch, TextureID texture, int dimension);
// Gives the ID the GL name; an engine-made texture it held is deleted first.
void RegisterNativeTextureGLES(GLDispatchGLES& dispatch, TextureID texture, uint32_t glName);
// The device's delete of a texture ID: nothing without a record; otherwise the
// record is released and its GL texture deleted (unbound everywhere first).
void DeleteTextureGLES(GLDispatchGLES& dispatch, TextureID texture);
