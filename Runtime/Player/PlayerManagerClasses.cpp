// The player managers' class callback records.
#include "Runtime/Player/PlayerManagerClasses.h"

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/Loading/ResourceManager.h"
#include "Runtime/Player/RuntimeInitializeOnLoadManager.h"
#include "Runtime/Player/TimeManager.h"

// TimeManager alone names its own callbacks, InitializeClass and CleanupClass, with null for the
// middle one. The other four classes pass no arguments and so take whatever defaults the
// registration template supplies for the type.
void RegisterPlayerManagerClasses()
{
    RegisterClassCallbacksOf<TimeManager>(&TimeManager::InitializeClass, nullptr, &TimeManager::CleanupClass);
    RegisterClassCallbacksOf<BuildSettings>();
    RegisterClassCallbacksOf<PlayerSettings>();
    RegisterClassCallbacksOf<ResourceManager>();
    RegisterClassCallbacksOf<RuntimeInitializeOnLoadManager>();
}
