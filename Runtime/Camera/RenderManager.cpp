/*
 * Keeps camera IDs in an on-screen and an off-screen list sorted by depth, and walks each list to
 * cull and render its cameras. IDs are resolved again at each use, so a camera that is gone gives
 * null and is passed over. While either walk runs, m_InsideRenderLoop sends additions and removals
 * to pending lists, and these are replayed once the flag is cleared. The current camera is set
 * before each render, so code called from it can ask for it.
 */
#include "Runtime/Camera/RenderManager.h"

#include <algorithm>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Interfaces/DisplayManagerAccess.h"

namespace
{
constexpr float kInitialWindowSize = 128.0f;

RenderManager::RenderObjectCall g_RenderObjectCall = nullptr;
RenderManager::FrameHook g_AfterOffscreenCameras = nullptr;

// dynamic_cast: the lists also serve code that runs without the class registry.
// Without the shell's display manager only display 0 shows anything.
bool IsDisplayActive(int display)
{
    const DisplayManagerAccess* access = GetDisplayManagerAccess();
    // A missing access object and a missing function are treated alike: display 0 gives true,
    // display 1 false.
    if (access == nullptr || access->isDisplayActive == nullptr)
        return display == 0;
    return access->isDisplayActive(display);
}

Camera* ResolveCamera(int32_t cameraID) { return dynamic_cast<Camera*>(Object::IDToPointer(cameraID)); }
}  // namespace

RenderManager::RenderManager()
{
    m_WindowRect = RenderWindowRect{0.0f, 0.0f, kInitialWindowSize, kInitialWindowSize};
    m_CurrentViewport = RectInt{0, 0, static_cast<int>(kInitialWindowSize), static_cast<int>(kInitialWindowSize)};
}

void RenderManager::Erase(CameraList& list, int32_t cameraID)
{
    // Removes each occurrence and keeps the order of the rest; an ID that is not listed changes
    // nothing.
    list.erase(std::remove(list.begin(), list.end(), cameraID), list.end());
}

void RenderManager::AddCamera(int32_t cameraID)
{
    if (m_InsideRenderLoop)
    {
        // The latest request wins, so a queued removal of the same camera is cancelled. Queuing an
        // ID twice does no harm, as the replay erases it before inserting it again.
        Erase(m_PendingRemove, cameraID);
        m_PendingAdd.push_back(cameraID);
        return;
    }
    // Erasing first makes adding a listed camera a re-sort, which picks up a changed depth or
    // target texture. An ID that no longer resolves ends up in no list.
    for (CameraList* list : {&m_PendingAdd, &m_PendingRemove, &m_Onscreen, &m_Offscreen})
        Erase(*list, cameraID);
    Camera* camera = ResolveCamera(cameraID);
    if (camera == nullptr)
        return;
    CameraList& list = camera->GetTargetTexture() != 0 ? m_Offscreen : m_Onscreen;
    // Before the first deeper camera that still exists: equal depths keep
    // their adding order.
    const float depth = camera->GetDepth();
    // With listed depths 0, 1, 1, 2, a new camera of depth 1 goes in at index 3, before the 2.
    // Entries that no longer resolve are stepped over.
    auto position = std::find_if(list.begin(), list.end(), [depth](int32_t id) {
        const Camera* other = ResolveCamera(id);
        return other != nullptr && other->GetDepth() > depth;
    });
    list.insert(position, cameraID);
}

void RenderManager::RemoveCamera(int32_t cameraID)
{
    Erase(m_PendingAdd, cameraID);
    Erase(m_PendingRemove, cameraID);
    if (m_InsideRenderLoop)
    {
        m_PendingRemove.push_back(cameraID);
    }
    else
    {
        Erase(m_Onscreen, cameraID);
        Erase(m_Offscreen, cameraID);
    }
    if (m_CurrentCamera == cameraID)
        m_CurrentCamera = m_Onscreen.empty() ? 0 : m_Onscreen.front();
}

void RenderManager::ApplyPendingCameraChanges()
{
    // Swapped into a local list because RemoveCamera and AddCamera erase from the pending lists,
    // which would invalidate a loop over them. The render flag must already be false, or the calls
    // would only queue the changes again.
    CameraList removals;
    removals.swap(m_PendingRemove);
    for (int32_t cameraID : removals)
        RemoveCamera(cameraID);
    CameraList additions;
    additions.swap(m_PendingAdd);
    for (int32_t cameraID : additions)
        AddCamera(cameraID);
}

void RenderManager::CollectCameras(std::vector<Camera*>& outCameras) const
{
    for (const CameraList* list : {&m_Onscreen, &m_Offscreen})
        for (int32_t cameraID : *list)
            if (Camera* camera = ResolveCamera(cameraID))
                outCameras.push_back(camera);
}

Camera* RenderManager::GetCurrentCamera() const
{
    return m_CurrentCamera != 0 ? ResolveCamera(m_CurrentCamera) : nullptr;
}

void RenderManager::SetCurrentCamera(const Camera* camera)
{
    m_CurrentCamera = camera != nullptr ? camera->GetInstanceID() : 0;
}

void RenderManager::CullAndRender(int32_t cameraID)
{
    Camera* camera = ResolveCamera(cameraID);
    // A camera that is gone sets the current ID to 0 instead of leaving the previous camera's.
    m_CurrentCamera = camera != nullptr ? cameraID : 0;
    if (camera != nullptr)
        CullAndRenderFromManager(*camera);
}

void RenderManager::RenderOffscreenCameras()
{
    m_InsideRenderLoop = true;
    const RectInt viewport = m_CurrentViewport;
    // The list does not change while it renders: changes are pending.
    for (int32_t cameraID : m_Offscreen)
        CullAndRender(cameraID);
    // Runs with the flag still set, so camera changes made by the hook are queued too, and before
    // the viewport is restored, so the hook may change that.
    if (g_AfterOffscreenCameras != nullptr)
        g_AfterOffscreenCameras();
    m_CurrentViewport = viewport;
    m_InsideRenderLoop = false;
    ApplyPendingCameraChanges();
}

void RenderManager::RenderCameras()
{
    m_InsideRenderLoop = true;
    for (int32_t cameraID : m_Onscreen)
    {
        Camera* camera = ResolveCamera(cameraID);
        if (camera == nullptr || !IsDisplayActive(camera->GetTargetDisplay()))
            continue;
        RendererScene& scene = GetRendererScene();
        // Returns at once unless the occlusion data changed; then it lays out the static nodes
        // again, which must happen before culling reads them.
        scene.PrepareForCulling();
        m_CurrentCamera = cameraID;
        if (camera->GetEnabled() && camera->UsesStereoRendering())
            camera->RenderStereo(kRenderFlagSetTarget);
        else
            CullAndRenderFromManager(*camera);
        // Renderers removed while the scene was locked left empty nodes behind; they go here,
        // before the next camera culls. The scene must be unlocked by now.
        scene.ApplyPendingRemovals();
    }
    m_InsideRenderLoop = false;
    ApplyPendingCameraChanges();
}

void RenderManager::SetWindowRect(const RenderWindowRect& rect)
{
    m_WindowRect = rect;
    for (int32_t cameraID : m_Onscreen)
    {
        Camera* camera = ResolveCamera(cameraID);
        if (camera == nullptr)
            continue;
        // Counted for each on-screen camera that resolves, also those with an explicit aspect,
        // which keep it.
        ++camera->GetTargets().windowSizeChanges;
        if (camera->IsAspectImplicit())
            camera->ResetAspect();
    }
}

void RenderManager::RemoveCameraRenderable(Object* renderable)
{
    // The map is keyed by queue, so finding an object takes a full scan. It is removed from each
    // queue it was added to, and erase returns the next valid iterator.
    for (auto it = m_Renderables.begin(); it != m_Renderables.end();)
        it = it->second == renderable ? m_Renderables.erase(it) : std::next(it);
}

void RenderManager::SetRenderObjectCall(RenderObjectCall call) { g_RenderObjectCall = call; }

void RenderManager::SetAfterOffscreenCamerasHook(FrameHook hook) { g_AfterOffscreenCameras = hook; }

// Each member goes back to the list just before it is called, so one removed
// earlier in the pass is skipped.
void RenderManager::CallOnRenderObject()
{
    if (g_RenderObjectCall == nullptr)
        return;
    // Taking the whole list first bounds the pass: a behaviour added by a call joins
    // m_OnRenderObject, not this list, so the loop ends.
    List<MonoBehaviour> pass;
    pass.SpliceToBack(m_OnRenderObject);
    while (!pass.empty())
    {
        ListNode<MonoBehaviour>& node = pass.front();
        m_OnRenderObject.push_back(node);
        g_RenderObjectCall(*node.GetOwner());
    }
}

RenderManager& GetRenderManager()
{
    static RenderManager s_RenderManager;
    return s_RenderManager;
}
