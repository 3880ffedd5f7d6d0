/*
 * Makes reference-counted BGRA images and the GL or Metal textures that go with them, and releases
 * them again. A cache records the API and the owner, CreateTextureFromCVTextureCache follows that
 * API, and on OpenGL ES the image is converted to RGBA and uploaded. A texture holds its own
 * reference to its image, so the two may be released in either order. Creation and release keep
 * g_Counts in step, which is why objects must go through the functions here and not be deleted
 * directly.
 */
#include "Classes/Shell/Display/TextureCache.h"

#include <optional>

#include "Classes/Shell/App/FrameDriver.h"
#include "Classes/Shell/App/ShellProcess.h"
#include "Classes/Shell/Display/ContextGlueGLES.h"
#include "Classes/Shell/Display/ContextScopeGLES.h"
#include "Classes/Shell/Display/DisplayManager.h"
#include "Classes/Shell/Display/DisplaySurface.h"
#include "Platform/EGLContext/EGLContextGLES.h"
#include "Runtime/Core/ConsoleOutput.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/metal/MetalObjects.h"
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Support/CommandLine.h"

namespace
{
// The status the layer answers when it cannot make what was asked.
constexpr int kTextureCacheError = -6660;
constexpr size_t kCacheBytesPerPixel = 4;

// Empty until SetTextureCacheCreatable is called; from then on the stored value wins over the
// command line.
std::optional<bool> g_Creatable;
TextureCacheObjectCounts g_Counts;

bool Creatable()
{
    if (g_Creatable.has_value())
        return *g_Creatable;
    return !HasCommandLineArgument("no-texture-cache");
}

bool CacheApiIsMetal() { return MoxelSelectedRenderingAPI() == kRenderingAPIMetal; }

// BGRA rows into RGBA: ES has no BGRA upload without an extension.
std::vector<uint8_t> ToRGBA(const PixelBuffer& buffer)
{
    std::vector<uint8_t> rgba(buffer.bgra.size());
    // Steps by whole pixels, so a trailing partial pixel would stay zero and never be read past
    // the end.
    for (size_t at = 0; at + kCacheBytesPerPixel <= buffer.bgra.size(); at += kCacheBytesPerPixel)
    {
        // Swaps blue and red and keeps green and alpha: the bytes 10, 20, 30, 255 become 30, 20,
        // 10, 255.
        rgba[at] = buffer.bgra[at + 2];
        rgba[at + 1] = buffer.bgra[at + 1];
        rgba[at + 2] = buffer.bgra[at];
        rgba[at + 3] = buffer.bgra[at + 3];
    }
    return rgba;
}

// Leaves bytes untouched when it answers false.
bool CheckedPixelBytes(uint32_t width, uint32_t height, size_t& bytes)
{
    // Divides instead of multiplying, so the test itself cannot overflow, and checks height for
    // zero before dividing by it. With a 32-bit size_t, 65536 x 65536 fails because the largest
    // width for that height is 16383.
    if (width == 0 || height == 0 || static_cast<size_t>(width) > SIZE_MAX / kCacheBytesPerPixel / height)
        return false;
    bytes = static_cast<size_t>(width) * height * kCacheBytesPerPixel;
    return true;
}
}  // namespace

void SetTextureCacheCreatable(bool creatable) { g_Creatable = creatable; }

TextureCacheObjectCounts GetTextureCacheObjectCounts() { return g_Counts; }

TextureCache* CreateCVTextureCache()
{
    void* mainContext = MoxelMainDisplayContextGLES();
    // Without a main display context, the context current on this thread becomes the owner.
    if (mainContext == nullptr)
        mainContext = CurrentContextGLES();
    void* owner = CacheApiIsMetal() ? static_cast<void*>(GetMetalDevice()) : mainContext;
    if (!Creatable() || owner == nullptr)
    {
        PrintConsole("Error at CVOpenGLESTextureCacheCreate: %d\n", kTextureCacheError);
        return nullptr;
    }
    auto* cache = LabelNewObject<TextureCache>(kMemTextureCacheId);
    // Textures later follow this stored API and not the selected one.
    cache->api = MoxelSelectedRenderingAPI();
    cache->owner = owner;
    ++g_Counts.caches;
    return cache;
}

// Only counts the call; no texture is changed or uploaded again.
void FlushCVTextureCache(TextureCache* cache)
{
    if (cache != nullptr)
        ++cache->flushes;
}

TextureCacheTexture* CreateTextureFromCVTextureCache(TextureCache* cache, PixelBuffer* image, uint32_t width,
                                                     uint32_t height)
{
    // The size must equal the image's exactly; nothing is scaled or cropped.
    const bool usable = cache != nullptr && image != nullptr && image->width == width && image->height == height;
    if (!usable)
    {
        PrintConsole("Error at CVOpenGLESTextureCacheCreateTextureFromImage: %d\n", kTextureCacheError);
        return nullptr;
    }
    auto* texture = LabelNewObject<TextureCacheTexture>(kMemTextureCacheId);
    texture->api = cache->api;
    texture->source = image;
    // The texture's own reference, dropped in ReleaseTextureCacheTexture; the caller keeps the one
    // it already had.
    RetainPixelBuffer(image);
    ++g_Counts.textures;
    if (cache->api == kRenderingAPIMetal)
    {
        // The owner is the Metal device, never null because CreateCVTextureCache refuses a null
        // owner. The image's bytes are not copied into the texture here.
        texture->metalTexture = static_cast<MetalDevice*>(cache->owner)->NewTexture(
            MetalTextureDescriptor::Texture2D(kMetalPixelFormatBGRA8Unorm, width, height, false));
        return texture;
    }
    GLDispatchGLES* dispatch = SurfaceDispatchGLES();
    if (dispatch != nullptr)
    {
        dispatch->gl.glGenTextures(1, &texture->glName);
        CHECK_GLES();
    }
    // Also the way out when there was no dispatch: glName is still 0 and the upload refuses it.
    if (!UploadCVTextureFromPixelBuffer(texture))
    {
        // Undoes the GL name, the image reference and the count together, so a failed call leaves
        // nothing behind.
        ReleaseTextureCacheTexture(texture);
        PrintConsole("Error at CVOpenGLESTextureCacheCreateTextureFromImage: %d\n", kTextureCacheError);
        return nullptr;
    }
    return texture;
}

bool UploadCVTextureFromPixelBuffer(TextureCacheTexture* texture)
{
    GLDispatchGLES* dispatch = SurfaceDispatchGLES();
    if (texture == nullptr || texture->glName == 0 || texture->source == nullptr || dispatch == nullptr)
        return false;
    const GLEntryPoints& gl = dispatch->gl;
    // glTexImage2D writes to whatever texture is bound, so this scope must stay alive until the
    // upload is done.
    TextureBindingScopeGLES binding(*dispatch, texture->glName);
    const std::vector<uint8_t> rgba = ToRGBA(*texture->source);
    // Defines the whole image again, so repeating it after the pixels change is fine. Rows are
    // width * 4 bytes, which suits GL's default unpack alignment of 4.
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(texture->source->width),
                    static_cast<GLsizei>(texture->source->height), 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    CHECK_GLES();
    return true;
}

uint32_t GetGLTextureFromCVTextureCache(const TextureCacheTexture* texture)
{
    // Asking for a GL name while Metal is selected is a caller's mistake: it fails the assertion
    // and yields 0.
    if (CacheApiIsMetal())
    {
        ShellAssertionFailure("MoxelSelectedRenderingAPI() != apiMetal");
        return 0;
    }
    return texture != nullptr ? texture->glName : 0;
}

MetalTexture* GetMetalTextureFromCVTextureCache(const TextureCacheTexture* texture)
{
    if (!CacheApiIsMetal())
    {
        ShellAssertionFailure("MoxelSelectedRenderingAPI() == apiMetal");
        return nullptr;
    }
    return texture != nullptr ? texture->metalTexture : nullptr;
}

intptr_t GetTextureFromCVTextureCache(const TextureCacheTexture* texture)
{
    // Tested before the API, so a null texture gives 0 without reaching either getter.
    if (texture == nullptr)
        return 0;
    if (CacheApiIsMetal())
        return reinterpret_cast<intptr_t>(GetMetalTextureFromCVTextureCache(texture));
    return static_cast<intptr_t>(GetGLTextureFromCVTextureCache(texture));
}

// Answers null for a zero or overflowing size. Otherwise the caller owns the single reference, and
// the pixels start as zeros, which is transparent black.
PixelBuffer* CreatePixelBufferForTextureCache(uint32_t width, uint32_t height)
{
    size_t bytes = 0;
    if (!CheckedPixelBytes(width, height, bytes))
        return nullptr;
    auto* buffer = LabelNewObject<PixelBuffer>(kMemTextureCacheId);
    buffer->width = width;
    buffer->height = height;
    buffer->bgra.assign(bytes, 0);
    ++g_Counts.pixelBuffers;
    return buffer;
}

TextureCacheTexture* CreateTextureWithPixelBuffer(TextureCache* cache, uint32_t width, uint32_t height,
                                                  PixelBuffer** pixelBuffer)
{
    *pixelBuffer = CreatePixelBufferForTextureCache(width, height);
    // A null buffer from a bad size is refused there, so both results are null. If only the
    // texture fails, the caller still owns the pixel buffer and must release it.
    return CreateTextureFromCVTextureCache(cache, *pixelBuffer, width, height);
}

// The layer's images are stored top row first, as GL reads them.
bool IsCVTextureFlipped(const TextureCacheTexture*) { return false; }

void RetainPixelBuffer(PixelBuffer* buffer)
{
    if (buffer != nullptr)
        ++buffer->references;
}

void ReleasePixelBuffer(PixelBuffer* buffer)
{
    // The count drops inside the condition, and only the last release goes on. A buffer from
    // CreateTextureWithPixelBuffer starts with 2 references, the caller's and the texture's, so it
    // takes both releases to delete it.
    if (buffer == nullptr || --buffer->references > 0)
        return;
    --g_Counts.pixelBuffers;
    LabelDeleteObject(buffer, kMemTextureCacheId);
}

void ReleaseTextureCacheTexture(TextureCacheTexture* texture)
{
    if (texture == nullptr)
        return;
    if (texture->glName != 0)
    {
        if (GLDispatchGLES* dispatch = SurfaceDispatchGLES())
        {
            dispatch->gl.glDeleteTextures(1, &texture->glName);
            CHECK_GLES();
        }
    }
    // Drops one reference only: a display that retained the texture as its target colour keeps it
    // alive.
    MetalRelease(texture->metalTexture);
    ReleasePixelBuffer(texture->source);
    --g_Counts.textures;
    LabelDeleteObject(texture, kMemTextureCacheId);
}

void ReleaseTextureCache(TextureCache* cache)
{
    // The cache keeps no list of its textures and does not release them; each has to be released
    // on its own.
    if (cache == nullptr)
        return;
    --g_Counts.caches;
    LabelDeleteObject(cache, kMemTextureCacheId);
}

void ReleaseTextureCacheObjects(MoxelDisplaySurfaceBase& surface)
{
    ReleaseTextureCacheTexture(surface.cvTextureCacheTexture);
    ReleasePixelBuffer(surface.cvPixelBuffer);
    ReleaseTextureCache(surface.cvTextureCache);
    // Cleared so that a second call finds nulls and does nothing, as when a target is destroyed
    // and then created again.
    surface.cvTextureCacheTexture = nullptr;
    surface.cvPixelBuffer = nullptr;
    surface.cvTextureCache = nullptr;
}
