// The flare records, the cameras' visibility lists and the upkeep of lights' flares.
#include "Runtime/RenderSettings/FlareManager.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Camera/DeviceMatrices.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/RenderSettings/Flare.h"
#include "Runtime/RenderSettings/HaloManager.h"
#include "Runtime/RenderSettings/LensFlare.h"
#include "Runtime/RenderSettings/RenderSettings.h"
#include "Runtime/Support/FastPropertyName.h"

namespace
{
// Lights' flares ignore layers 1 and 2, as a new LensFlare does.
constexpr uint32_t kLightFlareIgnoreLayers = 6;

// A directional source is tested for occlusion this far along its direction.
constexpr float kDirectionalRayLength = 10000.0f;

// Null until GetFlareManager first runs and again after ReleaseFlareManager.
// UpdateLightHaloAndFlare reads it directly, to find out whether a manager exists without making
// one.
FlareManager* g_FlareManager = nullptr;

// Whether a physics collider on the mask's layers lies on the segment; none
// without the raycast service.
bool IsSegmentBlocked(const Vector3f& start, const Vector3f& direction, float length, uint32_t layerMask)
{
    IRaycast* raycast = GetIRaycast();
    if (raycast == nullptr)
        return false;
    const Vector3f end = start + direction * length;
    const BatchedSegment segment{0.0f, {start.x, start.y, start.z}, {end.x, end.y, end.z}};
    BatchedHit hit{};
    return raycast->BatchIntersect(&segment, 1, &hit, layerMask, false) > 0;
}

// Gives the value a source's visibility is heading for, either 0 or 1; UpdateVisibility does the
// gradual part. The cheap depth and screen tests come first, so a ray is cast only for sources on
// screen.
float TargetVisibility(const FlareRecord& record, const Camera& camera)
{
    const Vector3f eye = camera.GetPosition();
    // A directional source lies against its direction, where its ray goes
    // and where it is drawn: a light's flare is where its light comes from.
    const Vector3f viewport = camera.WorldToViewportPoint(record.directional ? eye - record.position : record.position);
    // Directional sources have no distance and skip the far test. The negated comparisons here and
    // below also turn away a NaN coordinate.
    if (!record.directional && !(viewport.z < camera.GetFar()))
        return 0.0f;
    // Behind the camera the projection mirrors a source onto the screen.
    if (!(viewport.z > 0.0f))
        return 0.0f;
    if (!(viewport.x > 0.0f && viewport.x < 1.0f && viewport.y > 0.0f && viewport.y < 1.0f))
        return 0.0f;
    // A set bit in ignoreLayers takes that layer out of the ray test: 6 clears bits 1 and 2 and
    // leaves 0xFFFFFFF9.
    const uint32_t layerMask = ~record.ignoreLayers;
    if (record.directional)
        return IsSegmentBlocked(eye, -record.position, kDirectionalRayLength, layerMask) ? 0.0f : 1.0f;
    const Vector3f offset = record.position - eye;
    const float distance = Magnitude(offset);
    // A source at the eye has no direction to cast along, and dividing by the distance would fail.
    if (distance <= 0.0f)
        return 1.0f;
    return IsSegmentBlocked(eye, offset / distance, distance, layerMask) ? 0.0f : 1.0f;
}
}  // namespace

// Reuses the lowest unused index before growing: with records 0, 1 and 2 and record 1 deleted, it
// returns 1. A reused record keeps its old values until UpdateFlare overwrites them, so callers
// follow up with that call.
int FlareManager::AddFlare()
{
    for (size_t i = 0; i < m_Flares.size(); ++i)
    {
        if (m_Flares[i].used)
            continue;
        m_Flares[i].used = true;
        // The index may still hold the previous owner's visibility. From 0 the new source fades in
        // instead of appearing at once.
        for (auto& [camera, visibilities] : m_Visibilities)
            visibilities[i] = 0.0f;
        return static_cast<int>(i);
    }
    m_Flares.push_back(FlareRecord());
    // Every list grows together with the records, because the update and the drawing index both
    // with the same i.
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

// The record and its visibilities stay in place, so other handles keep their meaning. The owner
// must forget the handle, since a later AddFlare may give the same index to another source.
void FlareManager::DeleteFlare(int handle)
{
    MOXEL_ASSERT_MSG(handle >= 0 && static_cast<size_t>(handle) < m_Flares.size(), "a flare handle from AddFlare");
    m_Flares[static_cast<size_t>(handle)].used = false;
}

// Adding a camera that already has a list restarts all its fades from 0.
void FlareManager::AddCamera(int32_t camera) { m_Visibilities[camera].assign(m_Flares.size(), 0.0f); }

void FlareManager::RemoveCamera(int32_t camera) { m_Visibilities.erase(camera); }

// The pointer leads into the map's own storage and holds until that camera is removed. Its entries
// line up with GetFlares by index, unused records included.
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
    // A light without a transform keeps the zero vector. A directional light stores its world
    // forward axis here, which TargetVisibility and RenderFlares negate to find where the light
    // comes from.
    Vector3f position(0.0f, 0.0f, 0.0f);
    if (const Transform* transform = light.GetGameObject().QueryTransform())
        position = directional ? transform->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f)) : transform->GetPosition();
    const ColorRGBAf& color = light.GetColor();
    const float intensity = light.GetIntensity();
    // Intensity scales the colour, alpha included, while the flare strength goes in separately as
    // brightness. Without render settings the strength is 1 and the fade speed 3.
    UpdateFlare(handle, light.GetFlare(), position, directional,
                ColorRGBAf{color.r * intensity, color.g * intensity, color.b * intensity, color.a * intensity},
                kLightFlareIgnoreLayers, settings != nullptr ? settings->GetFlareStrength() : 1.0f,
                settings != nullptr ? settings->GetFlareFadeSpeed() : 3.0f);
}

void FlareManager::UpdateVisibility(const Camera& camera, float deltaTime)
{
    const auto found = m_Visibilities.find(camera.GetInstanceID());
    if (found == m_Visibilities.end())
        return;
    std::vector<float>& visibilities = found->second;
    for (size_t i = 0; i < m_Flares.size(); ++i)
    {
        const FlareRecord& record = m_Flares[i];
        if (!record.used)
            continue;
        // With fade speed 3 and a delta of 0.02 the step is 0.06: a source fades in over 17 frames
        // and, at 0.03 a frame, out over 34. The clamps make it land exactly on 1 or 0.
        const float step = record.fadeSpeed * deltaTime;
        const float target = TargetVisibility(record, camera);
        float& current = visibilities[i];
        if (target > current)
            current = std::min(current + step, 1.0f);
        else if (target < current)
            current = std::max(current - step * 0.5f, 0.0f);
    }
}

// Advances the fades and then draws from the updated list, so each call moves the current camera's
// visibilities by one step. A camera without a list leaves before any device state is touched.
void FlareManager::RenderFlares()
{
    const Camera* camera = GetRenderManager().GetCurrentCamera();
    const CameraServices& services = GetCameraServices();
    if (camera == nullptr || services.setEffectShaderPass == nullptr)
        return;
    // Without the time manager's frame delta a step is the fade speed itself.
    UpdateVisibility(*camera, services.frameDeltaTime != nullptr ? services.frameDeltaTime() : 1.0f);
    const std::vector<float>* visibilities = GetVisibilities(camera->GetInstanceID());
    if (visibilities == nullptr)
        return;
    static const int s_FlareTexture = GetPropertyNameIndex("_FlareTexture");
    GfxDevice& device = GetGfxDevice();
    // Vertices are written in camera space.
    DeviceMatrixScope savedMatrices;
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetViewMatrix(identity);
    const Matrix4x4f& worldToCamera = camera->GetWorldToCameraMatrix();
    const float nearClip = camera->GetNear();
    ShaderPassContext& context = GetDefaultPassContext();
    // Flares with texture 0 are skipped below, so the first one drawn always differs from this 0.
    // That guarantees the pass is set and channels is not null before Render uses it.
    int32_t lastTexture = 0;
    const VertexChannelMap* channels = nullptr;
    for (size_t i = 0; i < m_Flares.size(); ++i)
    {
        const FlareRecord& record = m_Flares[i];
        const float visibility = (*visibilities)[i];
        // The record holds only an instance ID, looked up again on each draw; an ID that yields no
        // Flare is skipped.
        Flare* flare =
            record.used && visibility > 0.0f ? DynamicObjectCast<Flare>(Object::IDToPointer(record.flare)) : nullptr;
        if (flare == nullptr || flare->GetTexture() == 0)
            continue;
        // A directional source has only a direction, so it is put opposite its forward axis at
        // twice the near distance, 0.6 units for a near plane of 0.3. It is transformed as a
        // vector, so the camera's position does not shift it.
        const Vector3f p = record.directional ? worldToCamera.MultiplyVector3(record.position * (-2.0f * nearClip))
                                              : worldToCamera.MultiplyPoint3(record.position);
        if (flare->GetTexture() != lastTexture)
        {
            // Neighbouring records with the same texture share one pass. The texture goes into the
            // context before the pass is set from that context.
            lastTexture = flare->GetTexture();
            if (services.bindTexture != nullptr)
                services.bindTexture(context, s_FlareTexture, lastTexture);
            channels = services.setEffectShaderPass("Hidden/Internal-Flare", context);
            // The shader is the same for every flare, so without a pass none of the remaining ones
            // could be drawn either.
            if (channels == nullptr)
                break;
        }
        flare->Render(p, record.color, *channels, visibility * record.brightness);
    }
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
    // Cleared so that a later GetFlareManager makes a new manager instead of returning the freed
    // one.
    g_FlareManager = nullptr;
}

void RenderCameraFlares(Camera& camera)
{
    const FlareLayer* layer = camera.GetGameObject().QueryComponent<FlareLayer>();
    if (layer != nullptr && layer->GetEnabled())
        GetFlareManager().RenderFlares();
}

void UpdateLightHaloAndFlare(Light& light, bool activeAndEnabled)
{
    // The halo manager can be absent, and the flare part runs regardless.
    if (HaloManager* halos = GetHaloManager())
        halos->UpdateLightHalo(light, activeAndEnabled);
    // The manager is made only for a light that has a flare to show.
    if ((activeAndEnabled && light.GetFlare() != 0) || g_FlareManager != nullptr)
        GetFlareManager().UpdateLightFlare(light, activeAndEnabled);
}
