// RenderBufferManager: the pool of temporary render textures. A texture
// handed back waits in a free list and goes to the next request with the
// same description; textures unused for more than the collection's age
// are destroyed by the per-frame collection.
#pragma once

#include <cstdint>
#include <set>

#include "Runtime/Support/FixedSizePool.h"

class RenderTexture;

class RenderBufferManager
{
public:
    // Request flags.
    static constexpr uint32_t kFlagCube = 0x1;
    static constexpr uint32_t kFlagDiscardOnReuse = 0x2;
    static constexpr uint32_t kFlagDepthSurfaceVariant = 0x4;
    // The age past which the player loop's collection destroys free textures.
    static constexpr int kDefaultMaxAge = 15;

    RenderBufferManager();
    ~RenderBufferManager();
    RenderBufferManager(const RenderBufferManager&) = delete;
    RenderBufferManager& operator=(const RenderBufferManager&) = delete;

    // A free texture of exactly this description, or a new one (surfaces
    // made when first made active). A size below 1 is taken from the
    // current camera's target (-n: divided by n); null for a cube, without
    // a camera, for a cube that is not square and a power of two, or for
    // anti-aliasing other than 1, 2, 4 or 8. readWrite: 0 default, 1
    // linear, 2 sRGB.
    RenderTexture* GetTempBuffer(int width, int height, int depthFormat, int colorFormat, uint32_t flags, int readWrite,
                                 int antiAliasing);
    // Puts a texture this pool handed out back in the free list; any other
    // texture is refused with an error. Null is ignored.
    void ReleaseTempBuffer(RenderTexture* texture);
    // Advances the frame counter, then destroys free textures older than maxAge frames.
    void GarbageCollect(int maxAge);
    // Destroys every texture of the pool, handed out or free.
    void Cleanup();

    uint32_t GetCurrentFrame() const { return m_CurrentFrame; }
    // Textures handed out and not given back.
    int GetTempBufferCount() const { return static_cast<int>(m_Taken.size()); }
    int GetFreeCount() const { return m_FreeCount; }

private:
    struct FreeEntry
    {
        FreeEntry* previous;
        FreeEntry* next;
        uint32_t releaseFrame;
        int32_t texture;
    };
    void Unlink(FreeEntry* entry);
    RenderTexture* TakeFree(int width, int height, int depthFormat, int colorFormat, int dimension, bool srgb,
                            uint32_t flags, int antiAliasing);

    FreeEntry m_FreeHead;
    int m_FreeCount = 0;
    std::set<int32_t> m_Taken;
    int32_t m_CreatedCount = 0;
    uint32_t m_CurrentFrame = 0;
    FixedSizePool m_EntryPool;
};

void CreateRenderBufferManager();
void DestroyRenderBufferManager();
// Null when the pool does not exist.
RenderBufferManager* GetRenderBufferManager();
