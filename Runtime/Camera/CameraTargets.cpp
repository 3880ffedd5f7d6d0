/*
 * Switches a camera's target texture.
 */
#include "Runtime/Camera/CameraTargets.h"

void CameraTargets::SetTargetTexture(int texture)
{
    targetTexture = texture;
    // A nonzero ID keeps both surface pointers.
    if (texture == 0)
    {
        targetColorSurface = nullptr;
        targetDepthSurface = nullptr;
    }
}
