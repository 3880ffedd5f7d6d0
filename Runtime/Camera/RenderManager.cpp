#include "Runtime/Camera/RenderManager.h"

#include <algorithm>

#include "Runtime/Camera/Camera.h"

namespace
{
RenderManager::RenderObjectCall g_RenderObjectCall = nullptr;
RenderManager::CameraRenderCall g_CameraRenderCall = nullptr;
}  // namespace

void RenderManager::SetCameraRenderCall(CameraRenderCall call) { g_CameraRenderCall = call; }

void RenderManager::RenderCameras()
{
    std::vector<Camera*> cameras;
    for (CameraTargets* targets : m_Onscreen)
    {
        if (Camera* camera = Camera::FromTargets(*targets))
            cameras.push_back(camera);
    }
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->GetDepth() < b->GetDepth(); });
    for (Camera* camera : cameras)
    {
        SetCurrentCamera(camera);
        if (g_CameraRenderCall != nullptr)
            g_CameraRenderCall(*camera);
    }
    SetCurrentCamera(nullptr);
}

void RenderManager::AddCamera(CameraTargets* camera, bool offscreen)
{
    RemoveCamera(camera);
    (offscreen ? m_Offscreen : m_Onscreen).push_back(camera);
}

void RenderManager::RemoveCamera(CameraTargets* camera)
{
    for (CameraList* list : {&m_Onscreen, &m_Offscreen})
        list->erase(std::remove(list->begin(), list->end(), camera), list->end());
}

void RenderManager::SetWindowRect(const RenderWindowRect& rect)
{
    m_WindowRect = rect;
    for (const CameraList* list : {&m_Onscreen, &m_Offscreen})
        for (CameraTargets* camera : *list)
            ++camera->windowSizeChanges;
}

void RenderManager::SetRenderObjectCall(RenderObjectCall call) { g_RenderObjectCall = call; }

// Each member goes back to the list just before it is called, so one removed
// earlier in the pass is skipped.
void RenderManager::CallOnRenderObject()
{
    if (g_RenderObjectCall == nullptr)
        return;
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
