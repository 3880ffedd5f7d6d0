// The image effects of a camera: objects (script components with
// OnRenderImage) that post-process what the camera rendered, called in the
// order they were added and kept per camera component by its instance ID.
#pragma once

#include <cstdint>
#include <vector>

class Object;

// Source and destination are the render textures of the effect.
using ImageFilterCallback = void (*)(Object* filter, Object* source, Object* destination);

struct ImageFilter
{
    Object* filter = nullptr;
    ImageFilterCallback callback = nullptr;
    bool transformsToLDR = false;
    bool opaque = false;
};

void AddImageFilter(const Object& camera, const ImageFilter& filter);
// Removes the camera's filters of that object and callback.
void RemoveImageFilter(const Object& camera, const Object* filter, ImageFilterCallback callback);
// The camera's filters in order; empty without any.
std::vector<ImageFilter> GetImageFilters(const Object& camera);
