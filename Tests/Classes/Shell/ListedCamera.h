// A camera listed with the render manager for as long as it lives, with its
// targets set as a test gives them. The render manager finds cameras by
// instance ID, so the engine's statics (the instance-ID map) are started.
#pragma once

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/StaticInitCleanup.h"
#include "Runtime/Camera/RenderManager.h"

class ListedCamera
{
public:
    ListedCamera(RenderSurfaceBase* color, RenderSurfaceBase* depth, int targetTexture, int targetDisplay)
    {
        Object::AllocateAndAssignInstanceID(&m_Camera);
        CameraTargets& targets = m_Camera.GetTargets();
        targets.targetColorSurface = color;
        targets.targetDepthSurface = depth;
        targets.targetTexture = targetTexture;
        targets.targetDisplay = targetDisplay;
        GetRenderManager().AddCamera(m_Camera.GetInstanceID());
    }
    ~ListedCamera()
    {
        GetRenderManager().RemoveCamera(m_Camera.GetInstanceID());
        // Out of the instance-ID map before the member goes.
        Object::PrepareForDestroy(&m_Camera);
    }
    ListedCamera(const ListedCamera&) = delete;
    ListedCamera& operator=(const ListedCamera&) = delete;

    const CameraTargets& targets() const { return m_Camera.GetTargets(); }

private:
    struct StartedStatics
    {
        StartedStatics() { ExecuteStaticInitializations(); }
    };
    StartedStatics m_Statics;
    Camera m_Camera{kMemBaseObjectId, kCreateAndRegister};
};
