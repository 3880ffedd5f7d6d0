// Starts the object model once for the GI tests, with the light and the
// render settings (whose class owns the light manager the GI lights come
// from) and the lightmap settings (which keep the GI mode).
#include <gtest/gtest.h>

#include "Runtime/Lighting/Light.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/RenderSettings/RenderSettings.h"
#include "Runtime/Renderers/LightmapSettings.h"

namespace
{
class GIObjectModelEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RegisterObjectModelClasses();
        RegisterClassCallbacksOf<Light>(&Light::InitializeClass);
        RegisterClassCallbacksOf<RenderSettings>(&RenderSettings::InitializeClass, nullptr,
                                                 &RenderSettings::CleanupClass);
        RegisterClassCallbacksOf<LightmapSettings>(&LightmapSettings::InitializeClass, nullptr,
                                                   &LightmapSettings::CleanupClass);
        StartObjectModel();
    }

    void TearDown() override { StopObjectModel(); }
};

testing::Environment* const s_GIObjectModelEnvironment =
    testing::AddGlobalTestEnvironment(new GIObjectModelEnvironment);
}  // namespace
