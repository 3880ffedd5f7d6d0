// The process-wide map from texture ID to the render texture that owns it,
// with the render texture's format number, which the graphics device reads
// (random-write support) without knowing the render texture class. Main
// thread only.
#pragma once

class RenderTexture;

struct RenderTextureEntry
{
    RenderTexture* owner = nullptr;
    // The render-texture format enumeration of the graphics device.
    int format = 0;
};

// Adds or replaces the entry of the ID.
void SetRenderTextureForID(int textureID, RenderTexture* owner, int format);
void RemoveRenderTextureForID(int textureID);
// Null when no render texture owns the ID.
const RenderTextureEntry* FindRenderTextureForID(int textureID);
