// RenderManager: which cameras render in a frame and in which order. The
// enabled cameras are kept by instance ID in two lists ordered by depth, the
// off-screen ones (with a target texture) rendered before the on-screen
// ones; list changes made while a list renders wait until it is done. It
// also holds the window rectangle, the current camera and viewport, the
// camera renderables and the behaviours with "OnRenderObject".
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Objects/LinkedList.h"

class Camera;
class MonoBehaviour;
class Object;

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
    using CameraList = std::vector<int32_t, stl_allocator<int32_t, kMemRendererId>>;

    RenderManager();

    // The cameras that render into a target texture, then the reflection
    // probes' update; the current viewport is the one before the call.
    void RenderOffscreenCameras();
    // The on-screen cameras of display 0, each culled and rendered.
    void RenderCameras();

    // By instance ID. While a list renders the change waits until it is done.
    void AddCamera(int32_t cameraID);
    void RemoveCamera(int32_t cameraID);
    const CameraList& GetOnscreenCameras() const { return m_Onscreen; }
    const CameraList& GetOffscreenCameras() const { return m_Offscreen; }
    // The listed cameras that still exist, on-screen first.
    void CollectCameras(std::vector<Camera*>& outCameras) const;

    // The camera being set up or rendered; null (0) when there is none.
    Camera* GetCurrentCamera() const;
    int32_t GetCurrentCameraID() const { return m_CurrentCamera; }
    void SetCurrentCameraID(int32_t cameraID) { m_CurrentCamera = cameraID; }
    // Null for none.
    void SetCurrentCamera(const Camera* camera);
    const RectInt& GetCurrentViewport() const { return m_CurrentViewport; }
    void SetCurrentViewport(const RectInt& viewport) { m_CurrentViewport = viewport; }

    const RenderWindowRect& GetWindowRect() const { return m_WindowRect; }
    // Stores the rectangle; on-screen cameras with an implicit aspect take
    // the new one.
    void SetWindowRect(const RenderWindowRect& rect);

    // Objects drawn at their render-queue position inside every camera's
    // render loop, in ascending queue order, equal queues in adding order.
    using CameraRenderables =
        std::multimap<int, Object*, std::less<int>, stl_allocator<std::pair<const int, Object*>, kMemRendererId>>;
    void AddCameraRenderable(Object* renderable, int queue) { m_Renderables.emplace(queue, renderable); }
    void RemoveCameraRenderable(Object* renderable);
    const CameraRenderables& GetCameraRenderables() const { return m_Renderables; }

    // The behaviours with OnRenderObject, called in joining order; one
    // leaves by unlinking its node, also while the list is being called.
    void AddOnRenderObject(ListNode<MonoBehaviour>& node) { m_OnRenderObject.push_back(node); }
    List<MonoBehaviour>& GetOnRenderObjectList() { return m_OnRenderObject; }
    // Calls each listed behaviour through the call the scripting layer
    // installs; nothing without one. One added during the pass is called
    // from the next pass on.
    void CallOnRenderObject();
    void InvokeOnRenderObjectCallbacks() { CallOnRenderObject(); }
    using RenderObjectCall = void (*)(MonoBehaviour& behaviour);
    static void SetRenderObjectCall(RenderObjectCall call);

    // Runs between the two camera lists (the reflection probes' update).
    using FrameHook = void (*)();
    static void SetAfterOffscreenCamerasHook(FrameHook hook);

private:
    static void Erase(CameraList& list, int32_t cameraID);
    void ApplyPendingCameraChanges();
    // The current camera becomes the entry's; it culls and renders when enabled.
    void CullAndRender(int32_t cameraID);

    int32_t m_CurrentCamera = 0;
    CameraList m_Onscreen;
    CameraList m_Offscreen;
    CameraList m_PendingAdd;
    CameraList m_PendingRemove;
    bool m_InsideRenderLoop = false;
    RenderWindowRect m_WindowRect;
    RectInt m_CurrentViewport;
    CameraRenderables m_Renderables;
    List<MonoBehaviour> m_OnRenderObject;
};

RenderManager& GetRenderManager();
