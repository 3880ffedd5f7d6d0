// The render settings module's classes: the scene's render settings and the
// light effects they scale, halos and lens flares.
#include "Runtime/Modules/ClassListMacros.h"
#include "Runtime/RenderSettings/Flare.h"
#include "Runtime/RenderSettings/Halo.h"
#include "Runtime/RenderSettings/HaloManager.h"
#include "Runtime/RenderSettings/LensFlare.h"
#include "Runtime/RenderSettings/RenderSettings.h"

namespace
{
const ClassListEntry kRenderSettingsClasses[] = {
    MOXEL_BUILT_CLASS(RenderSettings, &RenderSettings::InitializeClass, nullptr, &RenderSettings::CleanupClass),
    MOXEL_BUILT_CLASS(Flare, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(Halo, &Halo::InitializeClass, nullptr, nullptr),
    MOXEL_BUILT_CLASS(LensFlare, &LensFlare::InitializeClass, nullptr, nullptr),
    MOXEL_BUILT_CLASS(FlareLayer, nullptr, nullptr, nullptr),
    MOXEL_BEHAVIOUR(HaloLayer, 125, 8),
    MOXEL_BUILT_CLASS(HaloManager, nullptr, nullptr, nullptr),
};
}  // namespace

MOXEL_MODULE(moxel_rendersettings, kRenderSettingsClasses, nullptr);
