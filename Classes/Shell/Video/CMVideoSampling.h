// Turns the frames of a video or camera stream into textures through a
// texture cache: the last frame's image is kept, and its texture replaces
// the previous one.
#pragma once

#include <cstdint>

struct PixelBuffer;
struct SampleBuffer;
struct TextureCache;
struct TextureCacheTexture;

struct CMVideoSampling
{
    TextureCache* cvTextureCache = nullptr;
    TextureCacheTexture* cvTextureCacheTexture = nullptr;
    PixelBuffer* cvImageBuffer = nullptr;
};

void CMVideoSamplingInitialize(CMVideoSampling* sampling);
void CMVideoSamplingUninitialize(CMVideoSampling* sampling);
// The frame's texture (0 when none could be made); writes the frame's size.
intptr_t CMVideoSamplingSampleBuffer(CMVideoSampling* sampling, const SampleBuffer* buffer, int* width, int* height);
// 0 while no frame was sampled.
intptr_t CMVideoSamplingLastSampledTexture(const CMVideoSampling* sampling);
