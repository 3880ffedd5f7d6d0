// RenderManager: renders the cameras of a frame. It lists the on-screen and
// off-screen cameras; until cameras arrive with their own subsystem the lists
// hold their targets only and rendering draws nothing.
#pragma once

#include <vector>

#include "Runtime/Camera/CameraTargets.h"

struct RenderWindowRect
{
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

class RenderManager
{
public:
    using CameraList = std::vector<CameraTargets*>;

    // The cameras that render into a target texture.
    void RenderOffscreenCameras() {}
    // The on-screen cameras in depth order.
    void RenderCameras() {}

    // Not owned; a camera is in one list at a time.
    void AddCamera(CameraTargets* camera, bool offscreen);
    void RemoveCamera(CameraTargets* camera);
    const CameraList& GetOnscreenCameras() const { return m_Onscreen; }
    const CameraList& GetOffscreenCameras() const { return m_Offscreen; }

    const RenderWindowRect& GetWindowRect() const { return m_WindowRect; }
    // Stores the rectangle and tells every camera the window size changed.
    void SetWindowRect(const RenderWindowRect& rect);

private:
    RenderWindowRect m_WindowRect;
    CameraList m_Onscreen;
    CameraList m_Offscreen;
};

RenderManager& GetRenderManager();
