// The camera module's classes: cameras, the GUI layer, the skybox, and
// occlusion with the scene's occlusion settings.
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GUILayer.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/Camera/OcclusionArea.h"
#include "Runtime/Camera/OcclusionPortal.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/Camera/UmbraModule.h"
#include "Runtime/Modules/ClassListMacros.h"

namespace
{
// Lists the camera module's classes for registration, and the module definition hands the table
// over together with the Umbra installer. An entry gives a class and up to three functions, with
// nullptr where the class supplies none. Camera and GUILayer supply an initializer, and GUILayer
// alone also fills the last slot, with its cleanup.
const ClassListEntry kCameraClasses[] = {
    MOXEL_BUILT_CLASS(Camera, &Camera::InitializeClass, nullptr, nullptr),
    MOXEL_BUILT_CLASS(OcclusionPortal, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(Skybox, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(GUILayer, &GUILayer::InitializeClass, nullptr, &GUILayer::CleanupClass),
    MOXEL_BUILT_CLASS(GUITexture, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(GUIElement, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(OcclusionArea, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(SceneSettings, nullptr, nullptr, nullptr),
};
}  // namespace

MOXEL_MODULE(moxel_camera, kCameraClasses, &InstallUmbraModule);
