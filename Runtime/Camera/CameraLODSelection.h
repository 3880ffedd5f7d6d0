// CameraLODSelection: the LOD selection one camera culls with: the masks
// and fades of every LOD group manager, by manager ID, as the camera's
// update left them. The LOD test shows a scene node whose LOD mask is 0,
// and any other node only when its mask meets the selected mask of its
// group; each node shown hands its fade to the device.
#pragma once

#include "Runtime/LOD/LODGroupManager.h"
#include "Runtime/Memory/DynamicArray.h"

class Camera;
class GfxDevice;
class RendererScene;
struct RendererSceneNode;

class CameraLODSelection
{
public:
    // Collects the managers, lets each update its selection for the camera
    // and drop stale camera records.
    void Update(Camera& camera, const CameraLODParameters& parameters, float deltaTime);

    bool IsNodeInLOD(const RendererSceneNode& node) const;
    float GetNodeLODFade(const RendererSceneNode& node) const;
    void SetNodeLODFade(GfxDevice& device, const RendererSceneNode& node) const;
    // The handles of the scene's nodes that pass the LOD test, in scene order.
    void CullSceneByLOD(const RendererScene& scene, DynamicArray<int>& outShown) const;

    const CameraLODData::Arrays* GetSelection(int managerID) const;

private:
    DynamicArray<LODGroupManager*> m_Managers{kMemRendererId};
    DynamicArray<CameraLODData::Arrays> m_Selections{kMemRendererId};
};
