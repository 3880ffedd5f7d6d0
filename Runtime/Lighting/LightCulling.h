// Per-camera light culling: which lights of the light manager a camera can
// use, the directional lights with the brightest first, and the spot and
// point lights sorted into on-screen lights (with their screen rectangles
// and plane-crossing flags) and off-screen lights near the view that fade.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Camera/CullResults.h"

class Light;
class LightManager;

// The camera light filter over the camera's culling mask.
bool IsLightActiveForCamera(const Light& light, uint32_t cullingMask);

struct CameraLights
{
    std::vector<Light*> directional;
    std::vector<Light*> local;
    std::vector<Sphere> spheres;
    std::vector<int32_t> shadowFlags;
};

void CollectCameraLights(LightManager& manager, uint32_t cullingMask, CameraLights& out);
void AddDirectionalVisibleLights(Light* const* lights, int count, VisibleLightSet& set);
void InitDirectionalVisibleLight(Light& light, VisibleLight& out);

// The local lights' visibility against the planes: `visible` gets the
// indices whose sphere reaches into the view, `offScreen` and `fades` those
// within one radius outside it, `rects` and `rectValid` the screen
// rectangles of the visible ones.
struct LightVisibility
{
    std::vector<int> visible;
    std::vector<int> offScreen;
    std::vector<float> fades;
    std::vector<float> rects;
    std::vector<uint8_t> rectValid;
};
// Schedules the visibility jobs over blocks of local lights, after the
// dependency, and their combine step; nothing without local lights. With
// the cull's results, the occlusion module drops the visible lights its
// occlusion query hides. The inputs and `out` must stay alive and unchanged
// until the fence is synced.
void ScheduleLightVisibilityJobs(JobFence& fence, const JobFence& dependency, const SceneCullingParameters& parameters,
                                 const ShadowCullInfo& camera, const CameraLights& lights, LightVisibility& out,
                                 const CullResults* occlusionResults = nullptr);

// The light's volume projected into the camera's viewport (x, y, width,
// height in 0..1), clipped at a near plane pushed slightly forward. False
// when nothing of it is in front of the camera.
bool ComputeLightScreenRect(const ShadowCullInfo& camera, const Light& light, const Matrix4x4f& lightToWorld,
                            float rect[4]);

void AddLocalVisibleLights(const ShadowCullInfo& camera, const CameraLights& lights, const LightVisibility& visibility,
                           VisibleLightSet& set);
void InitLocalVisibleLight(const ShadowCullInfo& camera, Light& light, const Sphere& sphere, bool onScreen, int index,
                           const float rect[4], float fade, VisibleLight& out);

// The light half of a camera cull, into the results' light set and shadow
// entries: the filter, the directional lights and their shadow entries, the
// visibility jobs (the shadow casters of the entries so far culled while
// they run), the local lights and, with shadows on in the quality level and
// a path other than vertex-lit, the on-screen local lights' shadow entries
// and their casters.
void CullCameraLights(CullResults& results);

// The visible lights of a scene cull and their shadow entries: the camera's
// lights (above), none and a cleared light summary without a light manager.
void CullLightsAndShadowCasters(const SceneCullingParameters& parameters, CullResults& results);
// For each light in [first, end) whose two leading flags are set and whose
// shadow type casts shadows: a zeroed shadow entry holding its index, linked
// from the light; the others link none.
void AddShadowEntries(VisibleLightSet& lights, DynamicArray<ShadowEntry>& shadowEntries, int first, int end);
// Puts the light culling into the camera's scene hooks (CameraServices.h);
// the light class does so when it is initialized.
void InstallCameraLightCulling();
