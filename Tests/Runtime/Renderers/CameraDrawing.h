// A camera drawn as the player draws it, with the renderers' render loop
// installed for the one render.
#pragma once

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Renderers/CameraSceneDrawing.h"

inline void RenderThroughCamera(Camera& camera)
{
    CameraServices services;
    services.renderLoop = &DrawVisibleRenderers;
    SetCameraServices(services);
    camera.StandaloneRender(0, nullptr, "");
    SetCameraServices(CameraServices());
}
