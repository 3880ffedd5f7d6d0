// CameraTargets: what a camera renders into, as the render manager and the
// shell's display glue see it (a target texture, or the surfaces of a
// display), and all of a camera the render manager lists.
#pragma once

class Camera;
class RenderSurfaceBase;

struct CameraTargets
{
    RenderSurfaceBase* targetColorSurface = nullptr;
    RenderSurfaceBase* targetDepthSurface = nullptr;
    // An instance ID of a render texture; 0 renders to the back buffer.
    int targetTexture = 0;
    int targetDisplay = 0;
    // How often the window size changed under the camera.
    int windowSizeChanges = 0;
    // The camera component these targets belong to; null for targets
    // listed on their own.
    Camera* camera = nullptr;

    // None (0) makes the camera render to the back buffer again.
    void SetTargetTexture(int texture);
};
