// The image effects of one camera: script components with OnRenderImage
// that post-process what the camera drew, in two chains (after the opaque
// objects, and at the end of the render) kept in their components' order on
// the game object, and the temporary textures the chains render through.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Memory/StlAllocator.h"

class Object;
class RenderTexture;
class RenderSurfaceBase;

// Source and destination are the render textures of the effect (a null
// destination is the camera's target buffers).
using ImageFilterCallback = void (*)(Object* filter, Object* source, Object* destination);

struct ImageFilter
{
    Object* filter = nullptr;
    ImageFilterCallback callback = nullptr;
    bool transformsToLDR = false;
    // Runs after the opaque objects rather than at the end of the render.
    bool opaque = false;
};

class ImageFilters
{
public:
    using FilterList = std::vector<ImageFilter, stl_allocator<ImageFilter, kMemRendererId>>;

    ImageFilters() = default;
    ImageFilters(const ImageFilters&) = delete;
    ImageFilters& operator=(const ImageFilters&) = delete;
    ~ImageFilters() { ReleaseTemporaries(); }

    // Into the opaque or the final list, after the last filter whose
    // component comes no later on the game object.
    void Add(const ImageFilter& filter);
    void Remove(const Object* filter, ImageFilterCallback callback);
    const FilterList& GetFilters(bool opaque) const { return opaque ? m_Opaque : m_Final; }

    // Takes the two temporaries of the camera's size when the camera has
    // filters or draws the scene into a temporary; "can't use image filters
    // (npot-RT are not supported or RT are disabled completely)" once per
    // process when render textures cannot be had.
    void Prepare(bool sceneInTemporary, bool hdr, int antiAliasing);
    RenderTexture* GetFirstTemporary() const { return m_FirstTemporary; }
    RenderTexture* GetSecondTemporary() const { return m_SecondTemporary; }
    RenderTexture* GetLastDestination() const { return m_LastDestination; }
    // The texture the camera goes on drawing into after the opaque chain.
    RenderTexture* GetFinalSource(bool sceneInTemporary, bool grabMode) const;
    // Runs the opaque or the final chain into the target (null: the camera's
    // target buffers). The final chain returns both temporaries to the pool.
    void Run(RenderTexture* target, bool sceneInTemporary, bool opaqueStage, bool grabMode, bool hdr);
    // Returns what the chains still hold to the pool.
    void ReleaseTemporaries();

    // Copies the source into the destination with the blit material, or
    // without a source the current camera's area of the current target.
    static void BlitOrGrab(RenderTexture* source, RenderTexture* destination);

private:
    RenderTexture* ReplaceSpareWithLDR(RenderTexture* spare);
    void ReturnToPool(RenderTexture*& slot);
    bool IsTemporary(const RenderTexture* texture) const
    {
        return texture != nullptr && (texture == m_FirstTemporary || texture == m_SecondTemporary);
    }

    FilterList m_Opaque;
    FilterList m_Final;
    RenderTexture* m_FirstTemporary = nullptr;
    RenderTexture* m_SecondTemporary = nullptr;
    RenderTexture* m_LastDestination = nullptr;
};

// A texture of the current camera's pixel size from the temporary pool,
// named "ImageEffects Temp"; null without render textures.
RenderTexture* GetImageEffectTemporary(bool depth, bool hdr, int antiAliasing);

// The surfaces a blit or a filter draws into for the destination: null
// gives the device's back buffer; otherwise the texture is created on the
// device (false when that fails) and gives its own surfaces, except that the
// final destination of a chain, written inside a filter at the chain
// source's size, takes the source's depth so the image keeps the scene's.
bool GetImageFilterTargetSurfaces(RenderTexture* destination, RenderSurfaceBase** color, RenderSurfaceBase** depth);
