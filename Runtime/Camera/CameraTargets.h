// CameraTargets: what a camera renders into, as the render manager and the
// shell's display glue see it: a target texture, or explicit target buffers
// (up to eight colour surfaces and a depth surface, the back buffer's by
// default, and the render texture they belong to, if any).
#pragma once

class Camera;
class RenderSurfaceBase;

struct CameraTargets
{
    static constexpr int kMaxColorSurfaces = 8;

    // The first colour surface.
    RenderSurfaceBase* targetColorSurface = nullptr;
    RenderSurfaceBase* targetDepthSurface = nullptr;
    // An instance ID of a render texture; 0 renders to the target buffers.
    int targetTexture = 0;
    int targetDisplay = 0;
    // How often the window size changed under the camera.
    int windowSizeChanges = 0;
    // The camera component these targets belong to; null for targets
    // listed on their own.
    Camera* camera = nullptr;
    // Colour surfaces 1 to 7; only the first colorSurfaceCount - 1 are used.
    RenderSurfaceBase* moreColorSurfaces[kMaxColorSurfaces - 1] = {};
    int colorSurfaceCount = 1;
    // The instance ID of the render texture the target buffers belong to.
    int buffersTexture = 0;

    RenderSurfaceBase* GetColorSurface(int index) const
    {
        return index == 0 ? targetColorSurface : moreColorSurfaces[index - 1];
    }
    void SetColorSurface(int index, RenderSurfaceBase* surface)
    {
        (index == 0 ? targetColorSurface : moreColorSurfaces[index - 1]) = surface;
    }

    // None (0) makes the camera render to the back buffer again.
    void SetTargetTexture(int texture);
};
