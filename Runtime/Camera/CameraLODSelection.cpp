// One camera's LOD update over every manager and the LOD test of scene nodes.
#include "Runtime/Camera/CameraLODSelection.h"

#include "Runtime/Camera/RendererScene.h"
#include "Runtime/GfxDevice/GfxDevice.h"

// Builds one camera's selection table and answers node queries from it. Update must run first for
// the camera: it fills a table indexed by manager ID with the mask and fade arrays the managers
// return. The LOD test, the fade lookup and the scene cull then only read that table, so their
// answers stay those of the last Update.
void CameraLODSelection::Update(Camera& camera, const CameraLODParameters& parameters, float deltaTime)
{
    CollectLODGroupManagers(&camera, m_Managers, 0);
    m_Selections.resize_initialized(0);
    // Emptying the table first makes this resize fill every slot with null arrays, so a null
    // manager's slot cannot keep the previous update's pointers.
    m_Selections.resize_initialized(m_Managers.size(), CameraLODData::Arrays{nullptr, nullptr, 0});
    for (size_t id = 0; id < m_Managers.size(); ++id)
    {
        LODGroupManager* manager = m_Managers[id];
        if (manager == nullptr)
            continue;
        m_Selections[id] = manager->UpdateCameraLODs(parameters, &camera, deltaTime);
        manager->GarbageCollectCameraLODData();
    }
}

const CameraLODData::Arrays* CameraLODSelection::GetSelection(int managerID) const
{
    if (managerID < 0 || static_cast<size_t>(managerID) >= m_Selections.size())
        return nullptr;
    const CameraLODData::Arrays& selection = m_Selections[static_cast<size_t>(managerID)];
    // Null arrays mean the manager slot was empty or its update gave no masks; callers see that
    // the same way as an ID out of range.
    return selection.lodStates != nullptr ? &selection : nullptr;
}

bool CameraLODSelection::IsNodeInLOD(const RendererSceneNode& node) const
{
    if (node.lodMask == 0)
        return true;
    const CameraLODData::Arrays* selection = GetSelection(node.lodGroupManager);
    // A group whose manager made no selection for this camera shows nothing
    // of it; a group added after the camera prepared its selection is shown
    // rather than looked up past the selection's end.
    if (selection == nullptr)
        return false;
    if (node.lodGroupIndex >= selection->size)
        return true;
    // One shared bit is enough: a node with mask 3 shows while its group's state is 2, since 2 & 3
    // is 2, but not while it is 4.
    return (selection->lodStates[node.lodGroupIndex] & node.lodMask) != 0;
}

float CameraLODSelection::GetNodeLODFade(const RendererSceneNode& node) const
{
    const CameraLODData::Arrays* selection = GetSelection(node.lodGroupManager);
    // Checked before the arrays are indexed. It also gives fade 0 to nodes that IsNodeInLOD shows
    // without a selected mask.
    if (node.lodMask == 0 || selection == nullptr || node.lodGroupIndex >= selection->size)
        return 0.0f;
    return ComputeRendererLODFade(node.lodGroupIndex, node.lodMask, selection->lodStates, selection->fadeValues);
}

void CameraLODSelection::SetNodeLODFade(GfxDevice& device, const RendererSceneNode& node) const
{
    device.SetLODFade(GetNodeLODFade(node));
}

void CameraLODSelection::CullSceneByLOD(const RendererScene& scene, DynamicArray<int>& outShown) const
{
    outShown.resize_initialized(0);
    for (int handle = 0; handle < scene.GetNodeCount(); ++handle)
    {
        const RendererSceneNode& node = scene.GetNode(handle);
        if (node.renderer != nullptr && IsNodeInLOD(node))
            outShown.push_back(handle);
    }
}
