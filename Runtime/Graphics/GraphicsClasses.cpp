// The graphics module's classes, and the camera's internal calls.
#include "Runtime/Graphics/CameraBindings.h"
#include "Runtime/Graphics/Projector.h"
#include "Runtime/Modules/ClassListMacros.h"

namespace
{
const ClassListEntry kGraphicsClasses[] = {
    MOXEL_BUILT_CLASS(Projector, &Projector::InitializeClass, nullptr, nullptr),
};
}  // namespace

MOXEL_MODULE(moxel_graphics, kGraphicsClasses, nullptr, &RegisterCameraBindings);
