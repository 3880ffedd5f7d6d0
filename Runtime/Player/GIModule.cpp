// Starts realtime GI with the engine: its frame hook takes the player loop's
// GI entry, after the particle update and before rendering.
#include "Runtime/Core/StaticInitCleanup.h"
#include "Runtime/GI/Enlighten/EnlightenRuntimeManager.h"
#include "Runtime/GI/Enlighten/GILightInputs.h"
#include "Runtime/Player/ActiveColorSpace.h"
#include "Runtime/Player/PlayerLoopCallbacks.h"

namespace
{
void StartGIModule(void*)
{
    SetGIColorSpaceQuery(&GetActiveColorSpace);
    StartEnlightenRuntime(&GetPlayerLoopCallbacks().GlobalIlluminationUpdate);
}

void StopGIModule(void*)
{
    GetPlayerLoopCallbacks().GlobalIlluminationUpdate = nullptr;
    StopEnlightenRuntime();
    SetGIColorSpaceQuery(nullptr);
}

StaticInitCleanupEntry s_GIModuleEntry(&StartGIModule, &StopGIModule, 0);
}  // namespace
