// RenderBufferManager: the pool of temporary render textures. Temporary
// textures are made on request and destroyed when handed back; the pool
// counts frames and destroys whatever is still out on request.
#pragma once

#include <cstdint>

#include "Runtime/Memory/DynamicArray.h"

class RenderTexture;

class RenderBufferManager
{
public:
    // The device's default colour formats, resolved when a texture is made.
    static constexpr int kFormatDefault = 7;
    static constexpr int kFormatDefaultHDR = 9;

    ~RenderBufferManager();

    // A created render texture of that size and format; null when the
    // device cannot make one. Depth, flags, read/write mode and
    // anti-aliasing are taken as given: the texture holds colour only.
    RenderTexture* GetTempBuffer(int width, int height, int depthBits, int format, uint32_t flags, int readWrite,
                                 int antiAliasing);
    // Destroys a texture GetTempBuffer made; others are ignored.
    void ReleaseTempBuffer(RenderTexture* texture);

    // Advances the frame counter, then frees textures unused for more than that many frames.
    void ReleaseUnusedTemporaryTextures(int frames);
    // Destroys every temporary texture still handed out.
    void ReleaseAllTemporaryTextures();
    int32_t GetCurrentFrame() const { return m_CurrentFrame; }
    int GetTempBufferCount() const { return static_cast<int>(m_Handed.size()); }

private:
    int32_t m_CurrentFrame = 0;
    DynamicArray<RenderTexture*> m_Handed;
};

void CreateRenderBufferManager();
void DestroyRenderBufferManager();
// Null when the pool does not exist.
RenderBufferManager* GetRenderBufferManager();
