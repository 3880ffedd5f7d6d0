// The input module's classes.
#include "Runtime/Input/InputManager.h"
#include "Runtime/Modules/ClassListMacros.h"

namespace
{
// Lists the input manager with the callbacks that create and destroy the key-name maps around its
// use.
const ClassListEntry kInputClasses[] = {
    MOXEL_BUILT_CLASS(InputManager, &InputManager::InitializeClass, nullptr, &InputManager::CleanupClass),
};
}  // namespace

MOXEL_MODULE(moxel_input, kInputClasses, nullptr);
