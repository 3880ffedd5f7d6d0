// The flare records, the cameras' visibility lists and the upkeep of lights' flares.
#include "Runtime/Camera/FlareManager.h"

#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

namespace
{
// Lights' flares ignore layers 1 and 2, as a new LensFlare does.
constexpr uint32_t kLightFlareIgnoreLayers = 6;

FlareManager* g_FlareManager = nullptr;
}  // namespace

// A handle is an index into m_Flares, and each camera's visibility list has its entry at the same
// index. The first free slot is reused before the array grows: with only slot 1 of three free the
// result is 1, with none free it is 3.
int FlareManager::AddFlare()
{
    for (size_t i = 0; i < m_Flares.size(); ++i)
    {
        if (m_Flares[i].used)
            continue;
        m_Flares[i].used = true;
        // The slot still holds the visibility of the flare that had it before, so it is zeroed for
        // each camera.
        for (auto& [camera, visibilities] : m_Visibilities)
            visibilities[i] = 0.0f;
        return static_cast<int>(i);
    }
    m_Flares.push_back(FlareRecord());
    for (auto& [camera, visibilities] : m_Visibilities)
        visibilities.push_back(0.0f);
    return static_cast<int>(m_Flares.size() - 1);
}

void FlareManager::UpdateFlare(int handle, int32_t flare, const Vector3f& position, bool directional,
                               const ColorRGBAf& color, uint32_t ignoreLayers, float brightness, float fadeSpeed)
{
    MOXEL_ASSERT_MSG(handle >= 0 && static_cast<size_t>(handle) < m_Flares.size(), "a flare handle from AddFlare");
    FlareRecord& record = m_Flares[static_cast<size_t>(handle)];
    record.flare = flare;
    record.position = position;
    record.directional = directional;
    record.color = color;
    record.ignoreLayers = ignoreLayers;
    record.brightness = brightness;
    record.fadeSpeed = fadeSpeed;
}

// The slot is only marked free; erasing it would shift the later records and break handles already
// given out.
void FlareManager::DeleteFlare(int handle)
{
    MOXEL_ASSERT_MSG(handle >= 0 && static_cast<size_t>(handle) < m_Flares.size(), "a flare handle from AddFlare");
    m_Flares[static_cast<size_t>(handle)].used = false;
}

// Sized to the current records so that AddFlare can index the list by handle. Adding a camera
// again resets its visibilities to zero.
void FlareManager::AddCamera(int32_t camera) { m_Visibilities[camera].assign(m_Flares.size(), 0.0f); }

void FlareManager::RemoveCamera(int32_t camera) { m_Visibilities.erase(camera); }

// Hands out the manager's own list, not a copy, so the pointer must not be kept past RemoveCamera.
const std::vector<float>* FlareManager::GetVisibilities(int32_t camera) const
{
    const auto found = m_Visibilities.find(camera);
    return found != m_Visibilities.end() ? &found->second : nullptr;
}

void FlareManager::UpdateLightFlare(Light& light, bool activeAndEnabled)
{
    if (!activeAndEnabled || light.GetFlare() == 0)
    {
        m_LightHandles.Release(light.GetInstanceID(), [this](int handle) { DeleteFlare(handle); });
        return;
    }
    const int handle = m_LightHandles.Acquire(light.GetInstanceID(), [this] { return AddFlare(); });
    const RenderSettings* settings = GetRenderSettings();
    const bool directional = light.GetType() == kLightDirectional;
    Vector3f position(0.0f, 0.0f, 0.0f);
    // For a directional light the position carries the world direction of its local z axis instead
    // of a point; without a transform it stays zero.
    if (const Transform* transform = light.GetGameObject().QueryTransform())
        position = directional ? transform->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f)) : transform->GetPosition();
    const ColorRGBAf& color = light.GetColor();
    const float intensity = light.GetIntensity();
    // Must follow AddFlare, since a reused record keeps its former values until this call.
    // Intensity scales alpha too: alpha 0.5 at intensity 2 gives 1.
    UpdateFlare(handle, light.GetFlare(), position, directional,
                ColorRGBAf{color.r * intensity, color.g * intensity, color.b * intensity, color.a * intensity},
                kLightFlareIgnoreLayers, settings != nullptr ? settings->GetFlareStrength() : 1.0f,
                settings != nullptr ? settings->GetFlareFadeSpeed() : 3.0f);
}

FlareManager& GetFlareManager()
{
    if (g_FlareManager == nullptr)
        g_FlareManager = LabelNewObject<FlareManager>(kMemRendererId);
    return *g_FlareManager;
}

void ReleaseFlareManager()
{
    LabelDeleteObject(g_FlareManager, kMemRendererId);
    // Cleared so that a later GetFlareManager makes a new manager rather than returning the
    // deleted one.
    g_FlareManager = nullptr;
}

// An existing manager is also told about lights that are off or have lost their flare, so that
// UpdateLightFlare can release their handles.
void UpdateLightHaloAndFlare(Light& light, bool activeAndEnabled)
{
    if (HaloManager* halos = GetHaloManager())
        halos->UpdateLightHalo(light, activeAndEnabled);
    // The manager is made only for a light that has a flare to show.
    if ((activeAndEnabled && light.GetFlare() != 0) || g_FlareManager != nullptr)
        GetFlareManager().UpdateLightFlare(light, activeAndEnabled);
}
