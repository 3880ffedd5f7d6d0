// The image effects of a camera: objects (script components with
// OnRenderImage) that post-process what the camera rendered, called in the
// order they were added and kept per camera component by its instance ID,
// with the intermediate textures the camera renders into while it has any.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Numerics/Rect.h"

class Object;
class RenderTexture;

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

void AddImageFilter(const Object& camera, const ImageFilter& filter);
// Removes the camera's filters of that object and callback.
void RemoveImageFilter(const Object& camera, const Object* filter, ImageFilterCallback callback);
// The camera's filters in order; empty without any.
std::vector<ImageFilter> GetImageFilters(const Object& camera);
// A destroyed camera's filters and textures go with it.
void RemoveImageFilters(int32_t cameraID);
bool HasImageFilters(int32_t cameraID, bool opaque);

// Takes the camera's intermediate textures from the temporary pool when it
// has filters (or needs an intermediate target), of the camera's size;
// "can't use image filters (npot-RT are not supported or RT are disabled
// completely)" when they cannot be had.
void PrepareImageFilterTextures(int32_t cameraID, bool intermediateTarget, bool hdr, int antiAliasing,
                                const Rectf& cameraRect);
// The texture the camera renders into while it has filters; null otherwise.
RenderTexture* GetImageFilterFirstTexture(int32_t cameraID);
RenderTexture* GetImageFilterAfterOpaqueOutput(int32_t cameraID);
// Copies the texture's content into the filter texture.
void CopyIntoImageFilterTexture(RenderTexture* source, RenderTexture* destination);
// Runs the camera's final (or after-opaque) filters in order from the
// source, the last one writing into the target texture (0: the target
// buffers); without filters nothing happens.
void RenderImageFilters(int32_t cameraID, RenderTexture* source, int32_t targetTexture, bool opaque);
// Returns the camera's intermediate textures to the pool.
void ReleaseImageFilterTextures(int32_t cameraID);
