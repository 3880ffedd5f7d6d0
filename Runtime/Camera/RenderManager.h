// RenderManager: the on-screen and off-screen cameras of a frame, listed by
// their targets, and the script components with OnRenderObject, which it
// calls. Each on-screen camera is drawn, in depth order, through the drawing
// the renderers install.
#pragma once

#include <vector>

#include "Runtime/Camera/CameraTargets.h"
#include "Runtime/Objects/LinkedList.h"

class Camera;
class MonoBehaviour;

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
    // The on-screen cameras in depth order (cameras of equal depth in
    // joining order), each made current while the installed call draws it.
    void RenderCameras();
    using CameraRenderCall = void (*)(Camera& camera);
    // Null draws nothing.
    static void SetCameraRenderCall(CameraRenderCall call);

    // Not owned; a camera is in one list at a time.
    void AddCamera(CameraTargets* camera, bool offscreen);
    void RemoveCamera(CameraTargets* camera);
    const CameraList& GetOnscreenCameras() const { return m_Onscreen; }
    const CameraList& GetOffscreenCameras() const { return m_Offscreen; }

    // The camera rendering now; null between cameras.
    Camera* GetCurrentCamera() const { return m_CurrentCamera; }
    void SetCurrentCamera(Camera* camera) { m_CurrentCamera = camera; }

    const RenderWindowRect& GetWindowRect() const { return m_WindowRect; }
    // Stores the rectangle and tells every camera the window size changed.
    void SetWindowRect(const RenderWindowRect& rect);

    // The behaviours with OnRenderObject, called in joining order; one
    // leaves by unlinking its node, also while the list is being called.
    void AddOnRenderObject(ListNode<MonoBehaviour>& node) { m_OnRenderObject.push_back(node); }
    List<MonoBehaviour>& GetOnRenderObjectList() { return m_OnRenderObject; }
    // Calls each listed behaviour through the call the scripting layer
    // installs; nothing without one. One added during the pass is called
    // from the next pass on.
    void CallOnRenderObject();
    using RenderObjectCall = void (*)(MonoBehaviour& behaviour);
    static void SetRenderObjectCall(RenderObjectCall call);

private:
    RenderWindowRect m_WindowRect;
    Camera* m_CurrentCamera = nullptr;
    CameraList m_Onscreen;
    CameraList m_Offscreen;
    List<MonoBehaviour> m_OnRenderObject;
};

RenderManager& GetRenderManager();
