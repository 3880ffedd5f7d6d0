// RenderBufferManager: the pool of temporary render textures, collected when
// unused; it holds none and counts frames.
#pragma once

#include <cstdint>

class RenderBufferManager
{
public:
    // Advances the frame counter, then frees textures unused for more than that many frames.
    void ReleaseUnusedTemporaryTextures(int frames);
    void ReleaseAllTemporaryTextures() {}
    int32_t GetCurrentFrame() const { return m_CurrentFrame; }

private:
    int32_t m_CurrentFrame = 0;
};

void CreateRenderBufferManager();
void DestroyRenderBufferManager();
// Null when the pool does not exist.
RenderBufferManager* GetRenderBufferManager();
