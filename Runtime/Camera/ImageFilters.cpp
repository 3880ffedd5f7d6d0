// The image filters of every camera in one flat list, and the intermediate
// textures of the cameras that render through them.
#include "Runtime/Camera/ImageFilters.h"

#include <algorithm>

#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Objects/Object.h"

namespace
{
struct CameraImageFilter
{
    int32_t cameraID;
    ImageFilter filter;
};
using CameraImageFilterList = std::vector<CameraImageFilter, stl_allocator<CameraImageFilter, kMemRendererId>>;

struct CameraFilterTextures
{
    int32_t cameraID = 0;
    RenderTexture* first = nullptr;
    RenderTexture* second = nullptr;
};
using CameraFilterTextureList = std::vector<CameraFilterTextures, stl_allocator<CameraFilterTextures, kMemRendererId>>;

CameraImageFilterList& ImageFilterList()
{
    static CameraImageFilterList s_Filters;
    return s_Filters;
}

CameraFilterTextureList& FilterTextures()
{
    static CameraFilterTextureList s_Textures;
    return s_Textures;
}

CameraFilterTextures* FindTextures(int32_t cameraID)
{
    for (CameraFilterTextures& entry : FilterTextures())
        if (entry.cameraID == cameraID)
            return &entry;
    return nullptr;
}

Object* AsObject(RenderTexture* texture)
{
    const CameraServices& services = GetCameraServices();
    if (texture == nullptr || services.textureInstanceID == nullptr)
        return nullptr;
    return Object::IDToPointer(services.textureInstanceID(*texture));
}

void Release(RenderTexture*& texture)
{
    const CameraServices& services = GetCameraServices();
    if (texture != nullptr && services.releaseTemporaryTexture != nullptr)
        services.releaseTemporaryTexture(texture);
    texture = nullptr;
}
}  // namespace

void AddImageFilter(const Object& camera, const ImageFilter& filter)
{
    ImageFilterList().push_back({camera.GetInstanceID(), filter});
}

void RemoveImageFilter(const Object& camera, const Object* filter, ImageFilterCallback callback)
{
    CameraImageFilterList& filters = ImageFilterList();
    const int32_t cameraID = camera.GetInstanceID();
    filters.erase(std::remove_if(filters.begin(), filters.end(),
                                 [&](const CameraImageFilter& entry)
                                 {
                                     return entry.cameraID == cameraID && entry.filter.filter == filter &&
                                            entry.filter.callback == callback;
                                 }),
                  filters.end());
}

std::vector<ImageFilter> GetImageFilters(const Object& camera)
{
    std::vector<ImageFilter> result;
    for (const CameraImageFilter& entry : ImageFilterList())
        if (entry.cameraID == camera.GetInstanceID())
            result.push_back(entry.filter);
    return result;
}

void RemoveImageFilters(int32_t cameraID)
{
    CameraImageFilterList& filters = ImageFilterList();
    filters.erase(std::remove_if(filters.begin(), filters.end(),
                                 [&](const CameraImageFilter& entry) { return entry.cameraID == cameraID; }),
                  filters.end());
    ReleaseImageFilterTextures(cameraID);
}

bool HasImageFilters(int32_t cameraID, bool opaque)
{
    return std::any_of(ImageFilterList().begin(), ImageFilterList().end(), [&](const CameraImageFilter& entry) {
        return entry.cameraID == cameraID && entry.filter.opaque == opaque;
    });
}

void PrepareImageFilterTextures(int32_t cameraID, bool intermediateTarget, bool hdr, int antiAliasing,
                                const Rectf& cameraRect)
{
    ReleaseImageFilterTextures(cameraID);
    if (!intermediateTarget && !HasImageFilters(cameraID, false))
        return;
    const CameraServices& services = GetCameraServices();
    CameraTemporaryTextureDesc desc;
    desc.width = static_cast<int>(cameraRect.width);
    desc.height = static_cast<int>(cameraRect.height);
    desc.depthBits = 2;
    desc.format = hdr ? 2 : 0;
    desc.antiAliasing = antiAliasing;
    desc.name = "ImageEffects Temp";
    CameraFilterTextures textures;
    textures.cameraID = cameraID;
    textures.first = services.getTemporaryTexture != nullptr ? services.getTemporaryTexture(desc) : nullptr;
    if (textures.first == nullptr)
    {
        LogError("can't use image filters (npot-RT are not supported or RT are disabled completely)", 0, cameraID);
        return;
    }
    textures.second = services.getTemporaryTexture(desc);
    FilterTextures().push_back(textures);
}

RenderTexture* GetImageFilterFirstTexture(int32_t cameraID)
{
    const CameraFilterTextures* textures = FindTextures(cameraID);
    return textures != nullptr ? textures->first : nullptr;
}

RenderTexture* GetImageFilterAfterOpaqueOutput(int32_t cameraID)
{
    const CameraFilterTextures* textures = FindTextures(cameraID);
    return textures != nullptr ? textures->second : nullptr;
}

void CopyIntoImageFilterTexture(RenderTexture* source, RenderTexture* destination)
{
    const CameraServices& services = GetCameraServices();
    if (services.blitCopy != nullptr)
        services.blitCopy(source, destination);
}

void RenderImageFilters(int32_t cameraID, RenderTexture* source, int32_t targetTexture, bool opaque)
{
    std::vector<ImageFilter> filters;
    for (const CameraImageFilter& entry : ImageFilterList())
        if (entry.cameraID == cameraID && entry.filter.opaque == opaque)
            filters.push_back(entry.filter);
    CameraFilterTextures* textures = FindTextures(cameraID);
    if (textures == nullptr || source == nullptr)
        return;
    if (filters.empty())
    {
        // A camera drawn into an intermediate texture (a deferred path)
        // without filters still shows its picture in its own target.
        const CameraServices& services = GetCameraServices();
        if (!opaque && services.blitCopy != nullptr && (source == textures->first || source == textures->second))
        {
            RenderTexture* target = services.resolveRenderTexture != nullptr && targetTexture != 0
                                        ? services.resolveRenderTexture(targetTexture)
                                        : nullptr;
            services.blitCopy(source, target);
        }
        return;
    }
    RenderTexture* spare = source == textures->first ? textures->second : textures->first;
    for (size_t i = 0; i < filters.size(); ++i)
    {
        const bool last = i + 1 == filters.size();
        Object* destination = last ? Object::IDToPointer(targetTexture) : AsObject(spare);
        if (filters[i].callback != nullptr)
            filters[i].callback(filters[i].filter, AsObject(source), destination);
        if (!last)
            std::swap(source, spare);
    }
}

void ReleaseImageFilterTextures(int32_t cameraID)
{
    CameraFilterTextureList& list = FilterTextures();
    for (auto it = list.begin(); it != list.end(); ++it)
    {
        if (it->cameraID != cameraID)
            continue;
        Release(it->first);
        Release(it->second);
        list.erase(it);
        return;
    }
}
