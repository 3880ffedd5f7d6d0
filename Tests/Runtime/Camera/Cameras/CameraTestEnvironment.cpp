// Starts the object model once for the camera tests, with the real camera
// class (its field rename, message handler and keywords), the light and
// the render settings (the light manager), the skybox, halo and lens
// flare components, the flare asset and the flare layer, the halo manager, the reflection probe, the GUI layer
// and its screen elements, and the probe that lets a test act inside a camera's messages.
#include <gtest/gtest.h>

#include "CameraFixture.h"
#include "Runtime/Camera/GUILayer.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/ReflectionProbe.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/RenderSettings/Flare.h"
#include "Runtime/RenderSettings/Halo.h"
#include "Runtime/RenderSettings/HaloManager.h"
#include "Runtime/RenderSettings/LensFlare.h"
#include "Runtime/RenderSettings/RenderSettings.h"

namespace
{
class CameraEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RegisterObjectModelClasses();
        RegisterClassCallbacksOf<Camera>(&Camera::InitializeClass);
        RegisterClassCallbacksOf<CameraProbe>(&CameraProbe::InitializeClass);
        RegisterClassCallbacksOf<Light>(&Light::InitializeClass);
        RegisterClassCallbacksOf<Skybox>();
        RegisterClassCallbacksOf<Halo>(&Halo::InitializeClass);
        RegisterClassCallbacksOf<HaloManager>();
        RegisterClassCallbacksOf<LensFlare>(&LensFlare::InitializeClass);
        RegisterClassCallbacksOf<Flare>();
        RegisterClassCallbacksOf<FlareLayer>();
        RegisterClassCallbacksOf<ReflectionProbe>();
        RegisterClassCallbacksOf<GUILayer>(&GUILayer::InitializeClass, nullptr, &GUILayer::CleanupClass);
        RegisterClassCallbacksOf<GUIElement>();
        RegisterClassCallbacksOf<GUITexture>();
        RegisterClassCallbacksOf<RenderSettings>(&RenderSettings::InitializeClass, nullptr,
                                                 &RenderSettings::CleanupClass);
        StartObjectModel();
    }

    void TearDown() override { StopObjectModel(); }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new CameraEnvironment);
}  // namespace
