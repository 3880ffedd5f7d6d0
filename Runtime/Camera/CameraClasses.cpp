// The camera module's classes: cameras, lights, reflection probes, flares,
// halos, the GUI layer, the skybox, occlusion and the scene's settings.
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/GUILayer.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/Camera/Halo.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/LensFlare.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/OcclusionArea.h"
#include "Runtime/Camera/OcclusionPortal.h"
#include "Runtime/Camera/ReflectionProbe.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/Camera/UmbraModule.h"
#include "Runtime/Modules/ClassListMacros.h"

namespace
{
const ClassListEntry kCameraClasses[] = {
    MOXEL_BUILT_CLASS(Camera, &Camera::InitializeClass, nullptr, nullptr),
    MOXEL_BUILT_CLASS(OcclusionPortal, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(Skybox, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(GUILayer, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(Light, &Light::InitializeClass, nullptr, nullptr),
    MOXEL_BUILT_CLASS(Flare, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(Halo, &Halo::InitializeClass, nullptr, nullptr),
    MOXEL_BUILT_CLASS(LensFlare, &LensFlare::InitializeClass, nullptr, nullptr),
    MOXEL_BUILT_CLASS(FlareLayer, nullptr, nullptr, nullptr),
    MOXEL_BEHAVIOUR(HaloLayer, 125, 8),
    MOXEL_BUILT_CLASS(HaloManager, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(RenderSettings, &RenderSettings::InitializeClass, nullptr, &RenderSettings::CleanupClass),
    MOXEL_BUILT_CLASS(GUITexture, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(GUIElement, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(OcclusionArea, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(ReflectionProbe, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(SceneSettings, nullptr, nullptr, nullptr),
};
}  // namespace

MOXEL_MODULE(moxel_camera, kCameraClasses, &InstallUmbraModule);
