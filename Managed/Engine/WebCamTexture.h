// MoxelEngine.WebCamTexture: a texture that shows a camera of the device.
#pragma once

#include "Managed/Engine/Texture.h"

namespace MoxelEngine
{
class WebCamTexture : public Texture
{
public:
    // Opens the camera on first use and starts it; playing even when no
    // camera can be opened (the engine logs why).
    void Play();
    // Whether a new camera frame arrived in this frame; never for a texture
    // whose camera could not be opened.
    bool didUpdateThisFrame() const;
};
}  // namespace MoxelEngine
