// The light list and its queries.
#include "Runtime/Lighting/LightManager.h"

#include "Runtime/Core/Assert.h"
#include "Runtime/Lighting/Light.h"

namespace
{
LightManager* s_LightManager = nullptr;
}  // namespace

void LightManager::AddLight(Light& light)
{
    light.GetListNode().RemoveFromList();
    m_Lights.push_back(light.GetListNode());
}

void LightManager::RemoveLight(Light& light) { light.GetListNode().RemoveFromList(); }

std::vector<Light*> LightManager::GetLightsOfTypeInLayer(int type, int layer)
{
    std::vector<Light*> lights;
    // A layer outside 0..31 gives an empty mask, so no light matches it and the shift never goes
    // past the width where it is defined. Layer 3 gives the mask 8.
    const uint32_t layerBit = layer >= 0 && layer < 32 ? 1u << layer : 0u;
    for (Lights::Node* node = m_Lights.begin(); node != m_Lights.end(); node = node->GetNext())
    {
        Light* light = node->GetOwner();
        if (light->GetType() == type && (light->GetCullingMask() & layerBit) != 0)
            lights.push_back(light);
    }
    return lights;
}

void CreateLightManager()
{
    MOXEL_ASSERT_MSG(s_LightManager == nullptr, "the light manager is created once per start-up");
    s_LightManager = new LightManager();
}

void DestroyLightManager()
{
    // Clearing the pointer after the delete makes GetLightManager return null again and lets a
    // later CreateLightManager pass its assert.
    delete s_LightManager;
    s_LightManager = nullptr;
}

LightManager* GetLightManager() { return s_LightManager; }
