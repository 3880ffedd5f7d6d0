// The image filters of every camera in one flat list.
#include "Runtime/Camera/ImageFilters.h"

#include <algorithm>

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

CameraImageFilterList& ImageFilterList()
{
    static CameraImageFilterList s_Filters;
    return s_Filters;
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
