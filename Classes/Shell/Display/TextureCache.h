// The texture-cache layer the display surfaces and video sampling use. No
// system texture cache exists here: a pixel buffer is a CPU BGRA image, and
// a cache texture is a GL texture the pixel buffer is uploaded into when it
// is made and whenever asked (no zero-copy), or on Metal a texture of the
// device. A cache can be configured not to be creatable ("-no-texture-cache",
// or SetTextureCacheCreatable), so the callers' fall-backs run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class MetalTexture;
struct MoxelDisplaySurfaceBase;

constexpr uint32_t kPixelFormat32BGRA = 0x42475241;
constexpr uint32_t kGLFormatBGRA = 0x80E1;

// A BGRA image in memory, reference counted.
struct PixelBuffer
{
    uint32_t pixelFormat = kPixelFormat32BGRA;
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> bgra;
    int references = 1;
};

struct TextureCache
{
    int api = 0;
    // OpenGL ES: the context the textures belong to; Metal: the device.
    void* owner = nullptr;
    int flushes = 0;
};

struct TextureCacheTexture
{
    int api = 0;
    uint32_t glName = 0;
    MetalTexture* metalTexture = nullptr;
    PixelBuffer* source = nullptr;
};

// What hands a frame to video sampling: its image.
struct SampleBuffer
{
    PixelBuffer* imageBuffer = nullptr;
};

TextureCache* CreateCVTextureCache();
void FlushCVTextureCache(TextureCache* cache);
TextureCacheTexture* CreateTextureFromCVTextureCache(TextureCache* cache, PixelBuffer* image, uint32_t width,
                                                     uint32_t height);
uint32_t GetGLTextureFromCVTextureCache(const TextureCacheTexture* texture);
MetalTexture* GetMetalTextureFromCVTextureCache(const TextureCacheTexture* texture);
// The Metal texture, or the GL name widened to a pointer-sized integer.
intptr_t GetTextureFromCVTextureCache(const TextureCacheTexture* texture);
PixelBuffer* CreatePixelBufferForTextureCache(uint32_t width, uint32_t height);
TextureCacheTexture* CreateTextureWithPixelBuffer(TextureCache* cache, uint32_t width, uint32_t height,
                                                  PixelBuffer** pixelBuffer);
bool IsCVTextureFlipped(const TextureCacheTexture* texture);
// Uploads the pixel buffer's current contents into its GL texture.
bool UploadCVTextureFromPixelBuffer(TextureCacheTexture* texture);

void RetainPixelBuffer(PixelBuffer* buffer);
void ReleasePixelBuffer(PixelBuffer* buffer);
void ReleaseTextureCacheTexture(TextureCacheTexture* texture);
void ReleaseTextureCache(TextureCache* cache);
// Releases a display record's cache texture, pixel buffer and cache when present and clears the three.
void ReleaseTextureCacheObjects(MoxelDisplaySurfaceBase& surface);

// Configuration: whether caches can be made (true unless "-no-texture-cache").
void SetTextureCacheCreatable(bool creatable);
// Objects of this layer alive now (tests check that each is released once).
struct TextureCacheObjectCounts
{
    int caches = 0;
    int textures = 0;
    int pixelBuffers = 0;
};
TextureCacheObjectCounts GetTextureCacheObjectCounts();
