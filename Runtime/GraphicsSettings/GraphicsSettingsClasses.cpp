// The graphics settings module's classes.
#include "Runtime/GraphicsSettings/GraphicsSettings.h"
#include "Runtime/GraphicsSettings/QualitySettings.h"
#include "Runtime/Modules/ClassListMacros.h"

namespace
{
// Lists the two settings managers, with none of the three optional entries filled in for either,
// in the table handed to the module registration.
const ClassListEntry kGraphicsSettingsClasses[] = {
    MOXEL_BUILT_CLASS(QualitySettings, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(GraphicsSettings, nullptr, nullptr, nullptr),
};
}  // namespace

MOXEL_MODULE(moxel_graphicssettings, kGraphicsSettingsClasses, nullptr);
