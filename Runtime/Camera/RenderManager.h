// RenderManager: renders the cameras of a frame. Cameras arrive with their
// own subsystem; until then the lists are empty and rendering draws nothing.
#pragma once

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
    // The cameras that render into a target texture.
    void RenderOffscreenCameras() {}
    // The on-screen cameras in depth order.
    void RenderCameras() {}

    const RenderWindowRect& GetWindowRect() const { return m_WindowRect; }
    void SetWindowRect(const RenderWindowRect& rect) { m_WindowRect = rect; }

private:
    RenderWindowRect m_WindowRect;
};

RenderManager& GetRenderManager();
