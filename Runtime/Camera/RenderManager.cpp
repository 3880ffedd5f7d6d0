#include "Runtime/Camera/RenderManager.h"

#include <algorithm>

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

RenderManager& GetRenderManager()
{
    static RenderManager s_RenderManager;
    return s_RenderManager;
}
